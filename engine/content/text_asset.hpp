#pragma once
/// `TextAsset`: a plain-text resource, the content of a `.txt` file under
/// `<content>/resources/` (see resources.hpp), loaded once per world.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::vector<uint8_t> bytes);

  /// The file name without extension.
  std::string name;
  /// The content as UTF-8 text, without a leading byte-order mark.
  [[nodiscard]] const std::string& text() const { return _text; }
  /// The file's bytes, exactly.
  [[nodiscard]] std::span<const uint8_t> bytes() const { return _bytes; }

 private:
  std::vector<uint8_t> _bytes;
  std::string _text;
};

}  // namespace engine
