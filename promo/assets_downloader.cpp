/*
 * Runs the promotion's downloads as routines that claim a URL, fetch it, compare versions with the
 * cached copy, and report through events. The main manifest comes first: it yields the bundle list
 * that callers then pass back when requesting each bundle. The two kinds of routine share
 * currDown, which keeps a URL from being processed twice at once, and _pendingMain, which holds a
 * newer main manifest in memory until its last bundle has arrived. Awake has to run before any
 * request, because it turns the cache path into an absolute one.
 */
#include "promo/assets_downloader.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/app/application.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/net/http.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "promo/cache_files.hpp"
#include "promo/promo_bundle.hpp"
#include "promo/promo_request.hpp"
#include "toolkit/persistence/file_handler.hpp"

namespace Oskavel::TumboPub {

namespace fs = std::filesystem;

TUMBO_COMPONENT(AssetsDownloader, "Oskavel.TumboPub.AssetsDownloader");

namespace {

// Everything up to and including the last slash, with backslashes turned into slashes:
// "L/N.manifest" gives "L/". Appending a bundle name then gives the address next to its manifest.
std::string Folder(const std::string& url) {
  std::string g = url;
  std::replace(g.begin(), g.end(), '\\', '/');
  const size_t slash = g.find_last_of('/');
  return (slash == std::string::npos ? std::string() : g.substr(0, slash)) + "/";
}

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  Tools::FileHandler::WriteFile(file.string(), bytes);
}

}  // namespace

void AssetsDownloader::Describe(engine::Fields<AssetsDownloader>& f) {
  f.Add("assetsCachePath", &AssetsDownloader::assetsCachePath)
      .Add("dirCache", &AssetsDownloader::dirCache)
      .Add("cacheCleanTime", &AssetsDownloader::cacheCleanTime);
}

void AssetsDownloader::Awake() {
  std::string root = engine::Application::persistentDataPath();
  std::replace(root.begin(), root.end(), '\\', '/');
  // With a data directory of "/data", "Assets" becomes "/data/Assets/". GetCachePath adds dirCache
  // and another "/", so an empty dirCache leaves a double slash, which CachePathFor normalizes
  // away.
  assetsCachePath = root + "/" + assetsCachePath + "/";
  std::error_code ec;
  fs::create_directories(assetsCachePath, ec);
  if (ec) engine::Log::Error("Couldn't make the cache folder " + assetsCachePath + ": " + ec.message());
  // Cleaning waits for a connection, since a copy deleted while offline could not be fetched
  // again.
  if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
    CacheClean(GetCachePath());
  }
}

void AssetsDownloader::Init() {
  if (engine::World* world = engine::World::Current()) world->DontDestroyOnLoad(gameObject());
}

void AssetsDownloader::CacheClean(const std::string& basePath) const {
  // The namespace is spelled out because the member of the same name hides the free function.
  TumboPub::CacheClean(basePath, cacheCleanTime, NowSeconds());
}

// Gives -1 for a missing file and also for one whose reading throws, so either counts as older
// than a version of 0 or more. The touch makes a version check count as use, which postpones the
// age-based cleaning.
int AssetsDownloader::GetVersionFile(const std::string& manifestPath) const {
  if (!fs::is_regular_file(manifestPath)) return -1;
  TouchCachedFile(manifestPath);
  try {
    return GetVersionText(Tools::FileHandler::ReadFile(manifestPath));
  } catch (const engine::Error& e) {
    engine::Log::Error(e.what());
    return -1;
  }
}

bool AssetsDownloader::DownManifestNewer(const std::string& textNewFile, const std::string& filename) const {
  const std::optional<fs::path> cached = CachePathFor(GetCachePath(), filename);
  const int old = cached ? GetVersionFile(cached->string()) : -1;
  // Strictly older: cached 3 against new 4 is true, 4 against 4 is false, and no cached copy (-1)
  // against 0 is true.
  return old < GetVersionText(textNewFile);
}

AssetsDownloader::DownloadDatas AssetsDownloader::CachedManifest(const std::string& filename) const {
  const std::optional<fs::path> cached = CachePathFor(GetCachePath(), filename);
  // A refused name, a missing file or a failed read yields default data rather than an error, so
  // on a first run the cleanup of dropped bundles has nothing to go through.
  if (!cached || !fs::is_regular_file(*cached)) return {};
  try {
    TouchCachedFile(*cached);
    return LoadManifest(Tools::FileHandler::ReadFile(cached->string()));
  } catch (const engine::Error& e) {
    engine::Log::Error(e.what());
    return {};
  }
}

void AssetsDownloader::DownloadListManifest(const std::string& pathMainManifest,
                                            std::shared_ptr<DownloadDatas> datas) {
  StartCoroutine(DownloadMainManifest(pathMainManifest, std::move(datas)));
}

void AssetsDownloader::DownloadBundleManifest(const std::string& pathManifest,
                                              std::shared_ptr<DownloadDatas> datas) {
  StartCoroutine(DownloadAssetBundle(pathManifest, std::move(datas)));
}

// A routine that gets true here owns the URL and has to call Release before it ends; otherwise
// later requests for that URL would be dropped without an event.
bool AssetsDownloader::Claim(const std::string& url) {
  if (std::find(currDown.begin(), currDown.end(), url) != currDown.end()) return false;
  currDown.push_back(url);
  return true;
}

void AssetsDownloader::Release(const std::string& url) { std::erase(currDown, url); }

void AssetsDownloader::Fail(const std::string& path, const std::shared_ptr<DownloadDatas>& datas,
                            const std::string& line) {
  engine::Log::Error(line);
  // Released before the event, so a handler can request the same path again straight away.
  Release(path);
  downloadFailed.Invoke(path, datas);
}

// The parameters are taken by value because the routine continues after the caller has returned,
// when references to the caller's arguments may no longer be valid.
engine::Routine AssetsDownloader::DownloadMainManifest(std::string url,
                                                       std::shared_ptr<DownloadDatas> downDatas) {
  if (!Claim(url)) co_return;
  auto request = std::make_unique<PromoRequest>(url);
  co_await request->Wait();
  const std::string file = FileNameOf(url);
  const std::string text = request->text();
  // The checks form a chain in which the first problem found stops the later ones, so the log
  // names the earliest cause.
  std::string problem = request->error();
  if (problem.empty() && text.empty()) problem = "empty manifest";
  if (problem.empty() && GetVersionText(text) < 0) problem = "malformed manifest";
  if (problem.empty() && !CachePathFor(GetCachePath(), file)) problem = "refused manifest name";
  if (problem.empty()) {
    auto datas = std::make_shared<DownloadDatas>(LoadManifest(text));
    if (datas->version < 0) problem = "malformed manifest";
    if (problem.empty()) {
      datas->shouldUpdate = DownManifestNewer(text, file);
      if (datas->shouldUpdate) {
        // The cached manifest is still the old one here, which is what makes the comparison
        // possible. If it lists A and B and the new one lists B and C, A and A.manifest are
        // deleted, B stays, and B and C become outstanding.
        for (const auto& old : CachedManifest(file).datas) {
          const bool kept = std::any_of(datas->datas.begin(), datas->datas.end(),
                                        [&](const auto& b) { return b->name == old->name; });
          if (kept) continue;
          for (const std::string& gone : {old->name + ".manifest", old->name}) {
            // This check must come before the dereference below: a name that passes it has a cache
            // path both alone and with ".manifest" added.
            if (!IsSafeBundleName(old->name)) break;
            std::error_code ec;
            fs::remove(*CachePathFor(GetCachePath(), gone), ec);
          }
        }
        // Replaces a manifest still pending from an earlier request, so only the latest one can be
        // written.
        _pendingMain = std::make_unique<PendingMain>();
        _pendingMain->file = file;
        _pendingMain->bytes = request->data();
        for (const auto& b : datas->datas) _pendingMain->outstanding.insert(b->name);
        // Covers a manifest that lists no bundles: nothing is outstanding, so it is written at
        // once.
        WritePendingMain();
      }
      request.reset();
      Release(url);
      downloadPartCompleted.Invoke(url, datas);
      co_return;
    }
  }
  engine::Log::Error(problem + " " + url);
  Release(url);
  std::shared_ptr<DownloadDatas> data = downDatas;
  if (data == nullptr || data->datas.empty()) {
    // Without a bundle list of its own the cached promotion shows.
    data = std::make_shared<DownloadDatas>(CachedManifest(file));
    data->tries = downDatas != nullptr ? downDatas->tries : 0;
  }
  // Data that came with a bundle list is counted up in place, so the caller's own object goes from
  // 3 tries to 4; the cached substitute first takes over the caller's count.
  ++data->tries;
  downloadFailed.Invoke(url, data);
}

// Called for bundles read from the cache as well as for downloaded ones, since both are current;
// counting only downloads would leave the main manifest pending forever.
void AssetsDownloader::BundleUpToDate(const std::string& name) {
  if (_pendingMain == nullptr) return;
  _pendingMain->outstanding.erase(name);
  WritePendingMain();
}

void AssetsDownloader::WritePendingMain() {
  if (_pendingMain == nullptr || !_pendingMain->outstanding.empty()) return;
  // Taken out of the member first, so a write that throws is logged once and not repeated by later
  // calls.
  const std::unique_ptr<PendingMain> pending = std::move(_pendingMain);
  try {
    Write(*CachePathFor(GetCachePath(), pending->file), pending->bytes);
  } catch (const engine::Error& e) {
    engine::Log::Error(e.what());
  }
}

engine::Routine AssetsDownloader::DownloadAssetBundle(std::string manifestPath,
                                                      std::shared_ptr<DownloadDatas> downDatas) {
  if (!Claim(manifestPath)) co_return;
  const std::string name = BundleNameOf(manifestPath);
  std::shared_ptr<BundleDatas> bundle;
  if (downDatas != nullptr) {
    for (const auto& b : downDatas->datas) {
      if (b->name == name) {
        bundle = b;
        break;
      }
    }
  }
  // Missing data also ends here, as no bundle was looked up; the code below can therefore use
  // downDatas without a null check.
  if (bundle == nullptr) {
    Fail(manifestPath, downDatas, "No bundle named \"" + name + "\" in the main manifest: " + manifestPath);
    co_return;
  }
  // Must precede the cache paths below, which are dereferenced without a check.
  if (!IsSafeBundleName(name)) {
    Fail(manifestPath, downDatas, "Refused bundle name \"" + name + "\": " + manifestPath);
    co_return;
  }
  const std::string cache = GetCachePath();
  const fs::path bundleFile = *CachePathFor(cache, name);
  const fs::path manifestFile = *CachePathFor(cache, name + ".manifest");
  engine::World* world = engine::World::Current();

  // Loads the bundle's bytes; false (logged, nothing kept) when they do not load.
  auto setDataBundle = [&](const std::vector<uint8_t>& bytes) {
    // The result is the error text, empty on success; the caller logs it together with the URL.
    try {
      bundle->bundle = PromoBundle::Load(*world, bytes, name);
    } catch (const engine::Error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  auto finish = [&] {
    bundle->isDone = true;
    // Reads the version back from the cached manifest, so on the server route this must run after
    // the files are written. It also touches that manifest.
    bundle->version = GetVersionFile(manifestFile.string());
    bundle->mainAssetPrefab.clear();
    // The first asset whose name contains ".prefab" becomes the main one; without such an asset
    // the name stays empty.
    for (const std::string& asset : bundle->bundle->GetAllAssetNames()) {
      if (asset.find(".prefab") != std::string::npos) {
        bundle->mainAssetPrefab = asset;
        break;
      }
    }
  };

  bool fromServer = downDatas->shouldUpdate || bundle->shouldUpdate;
  if (fromServer) {
    ++bundle->tries;
    auto request = std::make_unique<PromoRequest>(manifestPath);
    co_await request->Wait();
    if (!request->error().empty()) {
      Fail(manifestPath, downDatas, manifestPath + " " + request->error());
      co_return;
    }
    // Copied because the request object is replaced by the bundle's own request before these bytes
    // are written.
    const std::vector<uint8_t> manifestBytes = request->data();
    // A newer main manifest does not force every bundle down: one whose own manifest is not newer
    // falls through to the cache. A flag already set skips the comparison, so a retry with the
    // same data after a failed bundle download goes on to fetch the bundle again.
    if (!bundle->shouldUpdate) {
      bundle->shouldUpdate = DownManifestNewer(request->text(), name + ".manifest");
      fromServer = bundle->shouldUpdate;
    }
    if (fromServer) {
      // Has to be read before the new manifest overwrites the file.
      if (fs::is_regular_file(manifestFile)) bundle->oldVersion = GetVersionFile(manifestFile.string());
      const std::string bundleUrl = Folder(manifestPath) + name;
      request = std::make_unique<PromoRequest>(bundleUrl);
      co_await request->Wait();
      if (!request->error().empty()) {
        Fail(manifestPath, downDatas, bundleUrl + " " + request->error());
        co_return;
      }
      if (const std::string problem = setDataBundle(request->data()); !problem.empty()) {
        Fail(manifestPath, downDatas, bundleUrl + " " + problem);
        co_return;
      }
      try {
        // The data first, then the manifest that vouches for it.
        Write(bundleFile, request->data());
        // If the run stops between the two writes, the old manifest remains, so the next
        // comparison still finds the server's version newer and fetches the bundle again.
        Write(manifestFile, manifestBytes);
      } catch (const engine::Error& e) {
        // Lets go of the bundle that did load, so data reported as failed does not carry one.
        bundle->bundle.reset();
        Fail(manifestPath, downDatas, bundleUrl + " " + e.what());
        co_return;
      }
      finish();
      request.reset();
      Release(manifestPath);
      BundleUpToDate(name);
      downloadPartCompleted.Invoke(manifestPath, downDatas);
      co_return;
    }
  }

  auto request = std::make_unique<PromoRequest>(engine::FileUrl(bundleFile));
  co_await request->Wait();
  if (!request->error().empty()) {
    Fail(manifestPath, downDatas, manifestPath + " " + request->error());
    co_return;
  }
  if (const std::string problem = setDataBundle(request->data()); !problem.empty()) {
    Fail(manifestPath, downDatas, manifestPath + " " + problem);
    co_return;
  }
  // finish touches the manifest through GetVersionFile; touching the bundle here keeps the pair
  // ageing together in the cache.
  TouchCachedFile(bundleFile);
  finish();
  // Equal old and new versions mark a bundle that came unchanged from the cache.
  bundle->oldVersion = bundle->version;
  BundleUpToDate(name);
  downloadPartCompleted.Invoke(manifestPath, downDatas);
  Release(manifestPath);
}

}  // namespace Oskavel::TumboPub
