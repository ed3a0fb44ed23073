#pragma once
/// The promotion cache on disk: which names from a server may become cache
/// paths, the cache's age rule and its cleaning.
///
/// Names. A file name of the cache is not empty, at most `kMaxNameLength`
/// bytes, has no "/", "\", ":" or control character and does not start with
/// "." (so it is neither "." nor ".." nor a hidden or scratch file). A bundle
/// name is such a name that stays one with ".manifest" added; a resource
/// name is a relative path of such names joined by "/". Every
/// cache path is also resolved against the cache folder and must stay inside
/// it (`CachePathFor`); anything else is refused.
///
/// Age. A cached file's age is measured from the later of its last access
/// and last modification times, so a file the game read (`TouchCachedFile`
/// sets its access time to now whatever the mount's access-time policy)
/// survives an old modification time.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Oskavel::TumboPub {

constexpr size_t kMaxNameLength = 128;

[[nodiscard]] bool IsSafeBundleName(std::string_view name);
[[nodiscard]] bool IsSafeResourceName(std::string_view name);

/// The text after the URL's last "/".
[[nodiscard]] std::string FileNameOf(const std::string& url);
/// That file name without its extension: the bundle a manifest URL names.
[[nodiscard]] std::string BundleNameOf(const std::string& url);

/// `folder` / `name` when `name` is a safe resource name (bundle names are
/// safe resource names) and the lexically normal result lies inside the
/// normal `folder`; none otherwise.
[[nodiscard]] std::optional<std::filesystem::path> CachePathFor(const std::filesystem::path& folder,
                                                                std::string_view name);

/// Sets the file's access time to now and leaves its modification time; a
/// missing file is ignored.
void TouchCachedFile(const std::filesystem::path& file);

/// Seconds since the epoch of the later of the file's access and
/// modification times; none when it cannot be read.
[[nodiscard]] std::optional<double> LastUseTime(const std::filesystem::path& file);

/// Deletes every regular file under `basePath` (sub-folders first, depth
/// first) whose age is more than `days`, fractional days, against `now`
/// (seconds since the epoch). Folders are never deleted, symbolic links are
/// neither followed nor deleted. Errors are logged with the file's name and
/// the walk goes on; returns the number of deleted files.
int CacheClean(const std::filesystem::path& basePath, double days, double now);

/// Now, in seconds since the epoch.
[[nodiscard]] double NowSeconds();

}  // namespace Oskavel::TumboPub
