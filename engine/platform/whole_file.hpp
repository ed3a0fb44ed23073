#pragma once
/// Whole-file reads and durable whole-file writes. Every failure throws
/// `engine::Error` with a message that names the file and the reason.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

/// The file's bytes. A missing or unreadable file throws.
[[nodiscard]] std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file);

/// Replaces the file's content so that an interruption at any moment leaves
/// either the old file whole or the new one: the bytes go to `scratch` (which
/// must lie in the same directory and is truncated first), are flushed to
/// disk, the scratch file is renamed over `file`, and the directory is
/// flushed. A failed write removes the scratch file and leaves `file` as it
/// was. The directory must exist.
void WriteWholeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                    const std::filesystem::path& scratch);
/// The same with the scratch file `file` + ".tmp".
void WriteWholeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

/// Adds the bytes at the end of the file (created if missing) and flushes it.
/// Not atomic: an interruption may leave part of the bytes appended.
void AppendToFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

/// Makes the creations, renames and removals done in the directory durable.
void FlushDirectory(const std::filesystem::path& directory);

}  // namespace engine
