#pragma once
/// Replacing a file in a folder that other files share, never touching a file
/// this call did not make. Every failure throws `engine::Error` with a message
/// that names the file and the reason.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

/// Replaces the file's content so that an interruption at any moment leaves
/// either the old file whole or the new one. The bytes go to a scratch file
/// beside it, `.<name>.<16 hex digits>`, that this call creates exclusively
/// (a name that exists is never opened; another random name is drawn, from
/// `RandomBytes`), readable by the owner only; it is flushed to disk, renamed
/// over `file` and the directory is flushed. A failed write removes the
/// scratch file and leaves `file` as it was. The directory must exist. An
/// interruption may leave a scratch file behind, which nothing reads.
void ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

/// Moves `file` to a name beside it that no file has: `file` + `suffix`, else
/// that + "-2", "-3", ...; returns the new path. Never replaces a file.
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& suffix);

}  // namespace engine
