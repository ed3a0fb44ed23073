#pragma once
/// `AssetsResources`: a component inside downloaded content that fetches
/// plain files (videos, pictures) from `link` + F (each segment of F
/// percent-encoded) into the cache folder
/// (`AssetsDownloader::GetCachePath()` + F) and reports when they are ready.
///
/// - Each enable with `mustRedownload` set starts the download routine. The
///   routine waits one frame, then stops when another run is going or when
///   nothing needs fetching any more; else it fetches each file in order:
///   a fetched file is written whole (a failed fetch leaves the cached copy
///   as it was), a failed one logs "Couldn't load file " with the decoded
///   URL, a name that may not be a cache path (cache_files.hpp) logs
///   "Refused file name " with the name. `mustRedownload` ends false only
///   when every file arrived, so the next enable retries the others. After
///   the last file it runs `Load()`.
/// - `Redownload()`: not loaded, must re-download, raises `onReload`,
///   deletes the cached files and starts the routine when the object is
///   active in the scene. `Load()`: loaded, raises `onLoad`.
/// - `SetVersionDifference(true)` runs `Redownload()`, false `Load()`.

#include <string>
#include <vector>

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/event.hpp"

namespace Oskavel::TumboPub {

class AssetsResources : public engine::MonoBehaviour {
 public:
  std::vector<std::string> files;
  std::string link;
  engine::Event<> onReload;
  engine::Event<> onLoad;
  bool loaded = false;
  bool mustRedownload = true;
  bool started = false;

  [[nodiscard]] const std::vector<std::string>& Files() const { return files; }
  void SetLink(std::string value) { link = std::move(value); }
  void SetVersionDifference(bool difference);

  virtual void Redownload();
  virtual void Load();

  void OnEnable() override;
  /// Deactivation ends a running download routine, so none is running then.
  void OnDisable() override;

  static void Describe(engine::Fields<AssetsResources>& f);

 protected:
  /// The cache folder of the promotion content.
  [[nodiscard]] static std::string CachePath();
  void StartDownload();

 private:
  engine::Routine Download();
};

/// Percent escapes decoded ("%20" → " "); a malformed escape stays as written.
[[nodiscard]] std::string DecodeUrl(const std::string& url);

}  // namespace Oskavel::TumboPub
