#pragma once
/// Ratios between benchmarks of the same run. A program declares
///   TUMBO_RATIO(frame_update, "BM_FrameUpdate", "BM_VirtualLoop", "<=", 1.5);
/// and, after all benchmarks ran, prints one line per ratio:
///   ratio frame_update 1.12 (target <= 1.5)
/// The ratio is the numerator's mean real time per iteration over the
/// denominator's. `main` comes from ratio.cpp.

#include <string>

namespace bench {

struct RatioRegistrar {
  RatioRegistrar(std::string name, std::string numerator, std::string denominator, std::string op,
                 double target);
};

/// Extra text printed after the ratio lines (frame time per box, ...).
void Note(std::string line);

}  // namespace bench

#define TUMBO_RATIO(id, numerator, denominator, op, target) \
  static ::bench::RatioRegistrar tumbo_ratio_##id(#id, numerator, denominator, op, target)
