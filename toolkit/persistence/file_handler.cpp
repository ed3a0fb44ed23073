/*
 * Passes whole-file writes to the engine and turns file bytes into UTF-8 text on reading.
 * `ReadFile` takes its bytes from `ReadBytes`, matches their start against the byte-order marks
 * and has `Units` assemble code units for the engine's converters. No state is kept between calls.
 */
#include "toolkit/persistence/file_handler.hpp"

#include <filesystem>

#include "engine/platform/whole_file.hpp"
#include "engine/text/unicode.hpp"

namespace Oskavel::Tools {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The size test comes first so that `std::equal` never reads past the end of a shorter file.
bool StartsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> mark) {
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// Joins the bytes from `skip` on into code units, most significant byte first: FF FE 41 00 with
// `skip` 2, little-endian, takes 00 then 41 and gives 0x0041. Trailing bytes too few for a unit
// are dropped.
template <typename Unit>
std::basic_string<Unit> Units(const std::vector<uint8_t>& bytes, size_t skip, bool bigEndian) {
  std::basic_string<Unit> units;
  constexpr size_t kSize = sizeof(Unit);
  for (size_t i = skip; i + kSize <= bytes.size(); i += kSize) {
    uint32_t value = 0;
    for (size_t k = 0; k < kSize; ++k) {
      const uint32_t b = bytes[i + (bigEndian ? k : kSize - 1 - k)];
      value = value << 8 | b;
    }
    units += static_cast<Unit>(value);
  }
  return units;
}

}  // namespace

void FileHandler::WriteFile(const std::string& file, std::string_view text, bool append) {
  if (append) {
    engine::AppendToFile(file, Bytes(text));
  } else {
    engine::WriteWholeFile(file, Bytes(text));
  }
}

void FileHandler::WriteFile(const std::string& file, std::span<const uint8_t> datas) {
  engine::WriteWholeFile(file, datas);
}

std::string FileHandler::ReadFile(const std::string& file) {
  const std::vector<uint8_t> bytes = ReadBytes(file);
  // UTF-32 little-endian starts like UTF-16 little-endian: test it first.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
    return engine::Utf32ToUtf8(Units<char32_t>(bytes, 4, false));
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
    return engine::Utf32ToUtf8(Units<char32_t>(bytes, 4, true));
  if (StartsWith(bytes, {0xFF, 0xFE})) return engine::Utf16ToUtf8(Units<char16_t>(bytes, 2, false));
  if (StartsWith(bytes, {0xFE, 0xFF})) return engine::Utf16ToUtf8(Units<char16_t>(bytes, 2, true));
  // Empty bytes match no mark, so a missing file gets here and yields "".
  const size_t skip = StartsWith(bytes, {0xEF, 0xBB, 0xBF}) ? 3 : 0;
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
}

std::vector<uint8_t> FileHandler::ReadBytes(const std::string& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  return engine::ReadWholeFile(file);
}

}  // namespace Oskavel::Tools
