// The asset-bundle index reader: any bytes either read as an index or are
// refused with engine::ContentError. An index that reads names only entries
// with plain names that lie inside the bytes, and writing those entries
// again gives a bundle that reads as the same entries.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/content/bundle_format.hpp"
#include "engine/core/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::vector<engine::BundleEntry> entries;
  try {
    entries = engine::ReadBundleIndex(bytes, "fuzz");
  } catch (const engine::ContentError&) {
    return 0;
  }
  std::vector<engine::BundleInput> inputs;
  for (const engine::BundleEntry& e : entries) {
    if (!engine::IsBundleEntryName(e.name) || e.offset > size || e.size > size - e.offset) std::abort();
    const auto part = bytes.subspan(e.offset, e.size);
    inputs.push_back({e.name, {part.begin(), part.end()}});
  }
  const std::vector<uint8_t> again = engine::WriteBundle(inputs);
  const std::vector<engine::BundleEntry> read = engine::ReadBundleIndex(again, "again");
  if (read.size() != entries.size()) std::abort();
  for (size_t i = 0; i < read.size(); ++i) {
    const auto part = std::span<const uint8_t>(again).subspan(read[i].offset, read[i].size);
    if (read[i].name != inputs[i].name ||
        !std::equal(part.begin(), part.end(), inputs[i].bytes.begin(), inputs[i].bytes.end())) {
      std::abort();
    }
  }
  return 0;
}
