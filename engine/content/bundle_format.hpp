#pragma once
/// The asset-bundle file (docs/asset_bundles.md): a header, an index of
/// entry names with their offsets and sizes, then the entries' bytes.
/// Everything here is about bytes only; `AssetBundle` (bundle.hpp) turns
/// entries into assets.
///
/// Layout, integers little-endian:
///     "TUMBOBDL"                 8 bytes
///     format version             u32, 1
///     entry count                u32, at most kMaxBundleEntries
///     per entry: name length u32 (1..kMaxBundleNameLength), name bytes,
///                offset u64, size u64
///     entry bytes                anywhere after the index
/// Reading checks everything before use: a truncated header or index, an
/// absurd count or name length, an entry that starts inside the index or
/// ends past the file, a name that `IsBundleEntryName` refuses, or a name
/// given twice throws `ContentError` naming the bundle and the entry (or
/// "/" for the header). Entries may share or overlap bytes; each is only
/// read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr uint32_t kBundleFormatVersion = 1;
inline constexpr uint32_t kMaxBundleEntries = 65536;
inline constexpr uint32_t kMaxBundleNameLength = 255;

/// A name an entry may have: a relative path of "/"-separated segments, each
/// non-empty, not starting with ".", free of "\", ":", control characters;
/// at most kMaxBundleNameLength bytes. "templates/Item.prefab" is one; "",
/// "/a", "a//b", "../a", "a/./b", ".hidden", "c:x" are not.
[[nodiscard]] bool IsBundleEntryName(std::string_view name);

struct BundleEntry {
  std::string name;
  uint64_t offset = 0;
  uint64_t size = 0;
};

/// The index of a bundle held in `bytes`, in file order. `bundle` names it
/// in errors.
[[nodiscard]] std::vector<BundleEntry> ReadBundleIndex(std::span<const uint8_t> bytes,
                                                       const std::string& bundle);

/// One file to put in a bundle.
struct BundleInput {
  std::string name;
  std::vector<uint8_t> bytes;
};

/// The bytes of a bundle holding `inputs` in the order given; throws `Error`
/// for a name that `IsBundleEntryName` refuses, a name given twice or more
/// than kMaxBundleEntries entries.
[[nodiscard]] std::vector<uint8_t> WriteBundle(const std::vector<BundleInput>& inputs);

}  // namespace engine
