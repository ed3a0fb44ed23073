#pragma once
/// Content files in JSON: one reading and one error form for every loader
/// (scenes, templates, resources, materials, clips).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

/// Parses `text`, the bytes of `file`. Malformed JSON throws a
/// `ContentError` naming the file and the byte: "malformed JSON at byte N: ...".
[[nodiscard]] nlohmann::json ParseContentJson(const std::filesystem::path& file, const std::string& text);

/// Reads and parses `file`; none when the file cannot be opened (the caller
/// decides whether a missing file is an error). Malformed JSON throws as
/// `ParseContentJson` does.
[[nodiscard]] std::optional<nlohmann::json> ReadContentJson(const std::filesystem::path& file);

}  // namespace engine
