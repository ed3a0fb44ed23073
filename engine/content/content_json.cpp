/*
 * Turns the bytes of a content file into a JSON value, so that every caller sees malformed text as
 * the same ContentError.
 */
#include "engine/content/content_json.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/error.hpp"

namespace engine {

nlohmann::json ParseContentJson(const std::filesystem::path& file, const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Text that failed to parse has no JSON place, so the pointer is empty and shows as "/".
    throw ContentError(file.string(), "",
                       std::string("malformed JSON at byte ") + std::to_string(e.byte) + ": " + e.what());
  }
}

std::optional<nlohmann::json> ReadContentJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return ParseContentJson(file, text.str());
}

}  // namespace engine
