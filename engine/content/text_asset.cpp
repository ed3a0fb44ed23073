/*
 * Keeps a text file's exact bytes and a string built from them, so `_bytes` must be declared
 * before `_text`.
 */
#include "engine/content/text_asset.hpp"

#include <string_view>

namespace engine {

TextAsset::TextAsset(std::string name, std::vector<uint8_t> bytes)
    : name(std::move(name)), _bytes(std::move(bytes)), _text(_bytes.begin(), _bytes.end()) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (_text.starts_with(kByteOrderMark)) _text.erase(0, kByteOrderMark.size());
}

}  // namespace engine
