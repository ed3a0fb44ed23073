#pragma once
/// Whole-file reads and durable whole-file writes. Every failure throws
/// `engine::Error` with a message that names the file and the reason.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace engine {

/// The file's bytes. A missing or unreadable file throws.
[[nodiscard]] std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file);
/// The same for a file of at most `maxBytes`: a larger one throws
/// `engine::ContentError` naming its size, without reading it.
[[nodiscard]] std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes);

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

/// Writes a new file so that `file` appears whole or not at all: the bytes go
/// to `scratch` (in the same directory), which is created
/// exclusively, then the scratch file is renamed to `file` and both are
/// flushed to disk with the directory. Returns false, having changed nothing,
/// when `scratch` exists. When `file` exists it is replaced as by
/// `WriteWholeFile` (flushed before the rename). A failed write throws and
/// leaves neither the scratch file nor a new `file`. An interruption leaves
/// at most the scratch file or, when the machine stops before the flush,
/// `file` with part of its bytes. The directory must exist.
[[nodiscard]] bool WriteNewFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                const std::filesystem::path& scratch);

/// Adds the bytes at the end of the file (created if missing) and flushes it.
/// Not atomic: an interruption may leave part of the bytes appended.
void AppendToFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

/// Makes `ReadWholeFile` fail as the system would with the error number that
/// `failure` returns for a file (0: no failure), until called again with an
/// empty function. Tests use it for faults a file system will not produce on
/// demand (an I/O error, a refused open that root would be granted).
using ReadFailure = std::function<int(const std::filesystem::path&)>;
void SetReadFailureForTests(ReadFailure failure);

/// Makes the creations, renames and removals done in the directory durable.
void FlushDirectory(const std::filesystem::path& directory);

}  // namespace engine
