/*
 * Converts between a bundle's bytes and its list of entries. `ReadBundleIndex` walks the header
 * and index with a bounds-checked cursor, and tests the entries' ranges only after the last one is
 * read, since the end of the index is not known sooner. `WriteBundle` adds up the index size
 * first, so that it can write each offset before any entry bytes exist in the output. Both apply
 * `IsBundleEntryName` and refuse duplicate names.
 */
#include "engine/content/bundle_format.hpp"

#include <cstring>
#include <set>

#include "engine/core/error.hpp"

namespace engine {

namespace {

constexpr char kMagic[8] = {'T', 'U', 'M', 'B', 'O', 'B', 'D', 'L'};
// 8 bytes of magic, 4 of version and 4 of entry count.
constexpr size_t kHeaderSize = 16;

class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, const std::string& bundle) : _bytes(bytes), _bundle(bundle) {}

  // Lowest byte first, whatever the host's byte order: 01 02 00 00 reads as 1 + 2 × 256 = 513.
  uint64_t Int(int width, const std::string& place) {
    Need(static_cast<size_t>(width), place);
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(_bytes[_at + i]) << (8 * i);
    _at += static_cast<size_t>(width);
    return v;
  }
  std::string Text(size_t length, const std::string& place) {
    Need(length, place);
    std::string s(reinterpret_cast<const char*>(_bytes.data() + _at), length);
    _at += length;
    return s;
  }
  void Need(size_t n, const std::string& place) const {
    // `_at` moves only after this check, so it never passes the size and the subtraction cannot
    // wrap, as `_at + n` could for a huge `n`.
    if (_bytes.size() - _at < n) Fail(place, "truncated: the file ends inside the index");
  }
  [[noreturn]] void Fail(const std::string& place, const std::string& problem) const {
    throw ContentError(_bundle, place, problem);
  }
  [[nodiscard]] size_t at() const { return _at; }

 private:
  std::span<const uint8_t> _bytes;
  // A reference: the caller's string must outlive the reader.
  const std::string& _bundle;
  size_t _at = 0;
};

void PutInt(std::vector<uint8_t>& out, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool IsBundleEntryName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBundleNameLength) return false;
  size_t start = 0;
  // `<=` gives a trailing slash one more round: for "a/", `start` reaches 2, the size, and the
  // empty last segment is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view segment = name.substr(start, end - start);
    if (segment.empty() || segment.front() == '.') return false;
    // Unsigned, so bytes from 0x80 up (UTF-8 text) pass; as negative chars they would count as
    // below 0x20.
    for (unsigned char c : segment) {
      if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    }
    start = end + 1;
  }
  return true;
}

std::vector<BundleEntry> ReadBundleIndex(std::span<const uint8_t> bytes, const std::string& bundle) {
  Reader r(bytes, bundle);
  // The size is tested first, so the comparison never reads past a short buffer.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    r.Fail("", "not an asset bundle (no TUMBOBDL header)");
  }
  r.Text(sizeof kMagic, "");
  const uint64_t version = r.Int(4, "");
  if (version != kBundleFormatVersion) r.Fail("", "unsupported bundle format " + std::to_string(version));
  const uint64_t count = r.Int(4, "");
  if (count > kMaxBundleEntries) {
    r.Fail("", std::to_string(count) + " entries; at most " + std::to_string(kMaxBundleEntries));
  }
  // Each entry takes at least 21 bytes of index: a count the file cannot hold fails before any allocation.
  if (count * 21 > bytes.size() - r.at())
    r.Fail("", "truncated: the index of " + std::to_string(count) + " entries does not fit");
  std::vector<BundleEntry> entries;
  entries.reserve(count);
  // Holds views of the names in `entries`, so it is filled only once that vector has stopped
  // changing.
  std::set<std::string_view> seen;
  for (uint64_t i = 0; i < count; ++i) {
    const std::string place = "entry " + std::to_string(i);
    const uint64_t length = r.Int(4, place);
    if (length == 0 || length > kMaxBundleNameLength) r.Fail(place, "name length " + std::to_string(length));
    BundleEntry e;
    e.name = r.Text(length, place);
    if (!IsBundleEntryName(e.name)) r.Fail(place, "refused entry name \"" + e.name + "\"");
    // The name is known from here on, so errors give it instead of the entry's number.
    e.offset = r.Int(8, e.name);
    e.size = r.Int(8, e.name);
    entries.push_back(std::move(e));
  }
  const uint64_t indexEnd = r.at();
  for (const BundleEntry& e : entries) {
    if (!seen.insert(e.name).second) r.Fail(e.name, "entry given twice");
    if (e.offset < indexEnd) r.Fail(e.name, "offset " + std::to_string(e.offset) + " lies inside the index");
    // The first test keeps the subtraction from wrapping. In a 100-byte file an entry at 90 may
    // have size 10 but not 11; an empty entry may sit at 100.
    if (e.offset > bytes.size() || e.size > bytes.size() - e.offset) {
      r.Fail(e.name, "bytes " + std::to_string(e.offset) + "+" + std::to_string(e.size) +
                         " run past the end (" + std::to_string(bytes.size()) + " bytes)");
    }
  }
  return entries;
}

std::vector<uint8_t> WriteBundle(const std::vector<BundleInput>& inputs) {
  if (inputs.size() > kMaxBundleEntries)
    throw Error("a bundle holds at most " + std::to_string(kMaxBundleEntries) + " entries");
  std::set<std::string_view> seen;
  size_t indexSize = kHeaderSize;
  for (const BundleInput& in : inputs) {
    if (!IsBundleEntryName(in.name)) throw Error("refused entry name \"" + in.name + "\"");
    if (!seen.insert(in.name).second) throw Error("entry \"" + in.name + "\" given twice");
    // Must match what is written per entry below. A single entry "a.txt" makes 16 + 4 + 5 + 16 =
    // 41, which is also its offset.
    indexSize += 4 + in.name.size() + 16;
  }
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  PutInt(out, kBundleFormatVersion, 4);
  PutInt(out, inputs.size(), 4);
  uint64_t offset = indexSize;
  for (const BundleInput& in : inputs) {
    PutInt(out, in.name.size(), 4);
    out.insert(out.end(), in.name.begin(), in.name.end());
    PutInt(out, offset, 8);
    PutInt(out, in.bytes.size(), 8);
    offset += in.bytes.size();
  }
  // Same order as the loop above, with no padding; otherwise the offsets already written would be
  // wrong.
  for (const BundleInput& in : inputs) out.insert(out.end(), in.bytes.begin(), in.bytes.end());
  return out;
}

}  // namespace engine
