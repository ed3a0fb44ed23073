#pragma once
/// Whole-file reads and writes for the save store and the download cache.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Oskavel::Tools {

class FileHandler {
 public:
  FileHandler() = delete;

  /// Writes the text as UTF-8 without a byte-order mark, creating the file if
  /// needed. With `append` false the file is replaced durably (a scratch file
  /// beside it is flushed and renamed over it, so an interruption leaves the
  /// old content whole); with `append` true the text is added at its end.
  /// The directory must exist. Failures throw `engine::Error` naming the file.
  static void WriteFile(const std::string& file, std::string_view text, bool append);

  /// Replaces the file durably, as above, so that it holds exactly `datas`.
  static void WriteFile(const std::string& file, std::span<const uint8_t> datas);

  /// The whole file as UTF-8 text, "" if it does not exist. A byte-order mark
  /// (UTF-8, UTF-16 or UTF-32, either byte order) selects the encoding and is
  /// dropped; without one the bytes are taken as UTF-8. A file that exists but
  /// cannot be read throws `engine::Error`.
  [[nodiscard]] static std::string ReadFile(const std::string& file);

  /// The whole file's bytes, empty if it does not exist; throws as above.
  [[nodiscard]] static std::vector<uint8_t> ReadBytes(const std::string& file);
};

}  // namespace Oskavel::Tools
