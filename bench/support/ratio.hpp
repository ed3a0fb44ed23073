#pragma once
/// Ratios between benchmarks of the same run. A program declares
///   TUMBO_RATIO(frame_update, "BM_FrameUpdate", "BM_VirtualLoop", "<=", 1.5);
/// and, after all benchmarks ran, prints one line per ratio:
///   ratio frame_update 1.12 (target <= 1.5)
/// The ratio is the numerator's real time per iteration over the
/// denominator's (medians when the benchmarks ran several times). A ratio
/// whose benchmarks did not both run prints
///   ratio frame_update missing (target <= 1.5)
/// `TUMBO_COUNTER_RATIO` divides the values of a user counter of the two
/// benchmarks instead (`state.counters["drawCalls"]`, a count that does not
/// depend on the machine). `TUMBO_NOTE_RATIO` divides times like
/// `TUMBO_RATIO` but has no target and prints after the ratio lines, as
///   note boxes_vs_clear 19.3
/// (`note boxes_vs_clear missing` when it cannot be computed). `main` comes
/// from ratio.cpp.

#include <string>

namespace bench {

struct RatioRegistrar {
  /// With an empty `counter` the ratio divides real times; with an empty
  /// `op` it is a note.
  RatioRegistrar(std::string name, std::string numerator, std::string denominator, std::string op,
                 double target, std::string counter = {});
};

/// Extra text printed after the ratio lines; it starts with "note".
void Note(std::string line);

}  // namespace bench

#define TUMBO_RATIO(id, numerator, denominator, op, target) \
  static ::bench::RatioRegistrar tumbo_ratio_##id(#id, numerator, denominator, op, target)
#define TUMBO_COUNTER_RATIO(id, numerator, denominator, counter, op, target) \
  static ::bench::RatioRegistrar tumbo_ratio_##id(#id, numerator, denominator, op, target, counter)
#define TUMBO_NOTE_RATIO(id, numerator, denominator) \
  static ::bench::RatioRegistrar tumbo_ratio_##id(#id, numerator, denominator, "", 0)
