#pragma once
/// Promotion manifests: small texts that carry a version and, for the main
/// manifest, the list of bundles.
///
/// Lines are separated by "\n". The version of any manifest is on its first
/// line: the characters from index 21 to the end, a signed decimal 32-bit
/// integer with white space around it allowed; the first 21 characters are a
/// label that is not read. A first line that is empty, shorter than 22
/// characters or not a number there gives -1.
///
/// A main manifest has 4 header lines (the version line, then 3 not read) and
/// then blocks of 4 lines per bundle: a line not read, "label: name", a line
/// not read, "label: value". The text after the first ":" (up to a second
/// ":", if any), trimmed of white space, is the name or the integer value.
/// Blocks are read while the block's first line index is below the line
/// count minus 2; the bundle list has (line count - 4) / 4 entries, rounded
/// down. Any failure (a bad version, a line without ":", a value that is not
/// a number, a block running past the lines) rejects the whole manifest:
/// version -1 and no bundles. Names are taken as written; whether one may
/// become a cache path is decided by cache_names.hpp.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Oskavel::TumboPub {

class PromoBundle;

/// One bundle of a main manifest and its download state.
struct BundleDatas {
  /// Network attempts made for this bundle.
  int tries = 0;
  std::string name;
  /// The bundle is loaded.
  bool isDone = false;
  /// The version before this run's update (equal to `version` from cache).
  int oldVersion = 0;
  /// The version of the bundle's cached manifest once the bundle is loaded.
  int version = 0;
  /// The bundle must come from the server rather than the cache.
  bool shouldUpdate = false;
  /// The first asset whose name contains ".prefab".
  std::string mainAssetPrefab;
  /// The number from the block's fourth line (the display order).
  int value = 0;
  std::shared_ptr<PromoBundle> bundle;
};

/// A parsed main manifest and its download state. Shared: the downloader
/// and the views update the same one.
struct DownloadDatas {
  int version = -1;
  /// The server's main manifest is newer than the cached one.
  bool shouldUpdate = false;
  std::vector<std::shared_ptr<BundleDatas>> datas;
  /// Failed attempts at the main manifest.
  int tries = 0;
};

constexpr int kManifestHeader = 4;
constexpr int kBundleInfosSize = 4;

/// The version of a manifest text, -1 when its first line has none.
[[nodiscard]] int GetVersionText(std::string_view manifestText);
/// The main manifest; a rejected text gives version -1 and no bundles.
[[nodiscard]] DownloadDatas LoadManifest(std::string_view manifestText);

}  // namespace Oskavel::TumboPub
