#pragma once
/// `AssetsDownloader`: fetches the promotion's main manifest and bundles,
/// keeps copies in a cache under the persistent data directory, decides from
/// the manifests' versions (manifest.hpp) whether the cached copies are
/// current, and loads bundles from the cache when they are. It lives across
/// scene loads; everything runs in routines on its object.
///
/// Remote layout, with L the content folder (ads_assets_loader.hpp): the main
/// manifest at L/P.manifest (P the platform word, "ANDROID"), each bundle N's
/// manifest at L/N.manifest and the bundle at L/N. Cache layout, C =
/// `GetCachePath()`: C + P.manifest, C + N.manifest, C + N.
///
/// - Creation: the cache root becomes the persistent data directory + "/" +
///   `assetsCachePath` + "/" and is made; with any internet reachability the
///   whole cache root is cleaned (cache_files.hpp: files unused for more than
///   `cacheCleanTime` days go).
/// - `DownloadListManifest(url, datas)`: a second request for a URL being
///   processed (`currDown`) is dropped silently. A non-empty, well-formed
///   answer replaces the data and raises `downloadPartCompleted`; when it is
///   newer than the cached main manifest, the cached files of bundles it no
///   longer lists are deleted, and the new main manifest is written only once
///   every bundle it lists was brought up to date in this run. A failure, or
///   a manifest whose version does not read, logs one line naming the URL and
///   raises `downloadFailed` with the data (tries + 1), or, when the data
///   holds no bundle list, with the cached main manifest (tries + 1).
/// - `DownloadBundleManifest(url, datas)`: the bundle whose name is the URL's
///   file name without extension; none, or a name that may not be a cache
///   path, is logged and raises `downloadFailed`. When neither the data nor
///   the bundle must update, or the server's bundle manifest is not newer,
///   the bundle is read from the cache ("file://" + C + N, touched);
///   otherwise the bundle comes from the server, is loaded, then written,
///   then its manifest is written (a bundle that does not load writes
///   nothing). Every failure logs one line naming the URL or the bundle and
///   raises `downloadFailed`; the cached files stay as they were.
/// - Events get (path first requested, data); `downloadCompleted` is never
///   raised.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/routines/routine.hpp"
#include "promo/manifest.hpp"
#include "toolkit/core/mono_singleton.hpp"

namespace Oskavel::TumboPub {

/// An event of the downloads: handlers by id, called in the order added.
class DownloadEvent {
 public:
  using Handler = std::function<void(const std::string& path, const std::shared_ptr<DownloadDatas>& datas)>;
  int Add(Handler handler) {
    _handlers.emplace_back(++_next, std::move(handler));
    return _next;
  }
  void Remove(int id) {
    std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
  }
  void Invoke(const std::string& path, const std::shared_ptr<DownloadDatas>& datas) const {
    const auto handlers = _handlers;
    for (const auto& [id, handler] : handlers) handler(path, datas);
  }
  [[nodiscard]] size_t size() const { return _handlers.size(); }

 private:
  std::vector<std::pair<int, Handler>> _handlers;
  int _next = 0;
};

class AssetsDownloader : public Tools::MonoSingleton<AssetsDownloader> {
 public:
  using BundleDatas = TumboPub::BundleDatas;
  using DownloadDatas = TumboPub::DownloadDatas;

  static inline int maxTries = 20;
  /// Seconds.
  static inline int delayTries = 2;
  static inline int manifestHeader = kManifestHeader;
  static inline int bundleInfosSize = kBundleInfosSize;

  std::string assetsCachePath = "Assets";
  std::string dirCache;
  /// Days.
  int cacheCleanTime = 7;
  DownloadEvent downloadCompleted;
  DownloadEvent downloadPartCompleted;
  DownloadEvent downloadFailed;
  std::vector<std::string> currDown;

  [[nodiscard]] std::string GetCachePath() const { return assetsCachePath + dirCache + "/"; }
  void SetDirectoryCache(std::string directory) { dirCache = std::move(directory); }

  void DownloadListManifest(const std::string& pathMainManifest, std::shared_ptr<DownloadDatas> datas);
  void DownloadBundleManifest(const std::string& pathManifest, std::shared_ptr<DownloadDatas> datas);

  /// -1 when the file does not exist, else its version; a read file is touched.
  [[nodiscard]] int GetVersionFile(const std::string& manifestPath) const;
  /// The cached copy C + `filename` is older than `textNewFile`.
  [[nodiscard]] bool DownManifestNewer(const std::string& textNewFile, const std::string& filename) const;
  /// The parsed cached main manifest C + `filename`.
  [[nodiscard]] DownloadDatas CachedManifest(const std::string& filename) const;
  void CacheClean(const std::string& basePath) const;

  void Awake() override;

  static void Describe(engine::Fields<AssetsDownloader>& f);

 protected:
  void Init() override;

 private:
  struct PendingMain {
    std::string file;
    std::vector<uint8_t> bytes;
    std::set<std::string> outstanding;
  };
  engine::Routine DownloadMainManifest(std::string url, std::shared_ptr<DownloadDatas> downDatas);
  engine::Routine DownloadAssetBundle(std::string manifestPath, std::shared_ptr<DownloadDatas> downDatas);
  bool Claim(const std::string& url);
  void Release(const std::string& url);
  void BundleUpToDate(const std::string& name);
  void WritePendingMain();
  void Fail(const std::string& path, const std::shared_ptr<DownloadDatas>& datas, const std::string& line);

  std::unique_ptr<PendingMain> _pendingMain;
};

}  // namespace Oskavel::TumboPub
