/*
 * Turns finished downloads into objects in the scene. Awake subscribes to the downloader, derives
 * the addresses and asks for the main manifest; after that the work runs from the downloader's
 * events. CompletPart is the single entry for arrived data, be it a completed download, a cached
 * list or the list carried by a failure, and it replaces downDatas, the list that FindBundle
 * searches and OnDisable unloads. Items go through LoadAsset, which needs the main frame's list,
 * so early ones wait in queue until mainReady lets WaitQueue drain it. Failed schedules the
 * retries.
 */
#include "promo/ads_assets_loader.hpp"

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "promo/ads_views.hpp"
#include "promo/assets_downloader.hpp"
#include "promo/assets_resources.hpp"
#include "promo/cache_files.hpp"
#include "promo/promo_bundle.hpp"
#include "promo/promo_settings.hpp"
#include "promo/version_pub.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/core/game_actions.hpp"
#include "toolkit/core/platform_identifier.hpp"

namespace Oskavel::TumboPub {

namespace fs = std::filesystem;

TUMBO_COMPONENT(AdsAssetsLoader, "Oskavel.TumboPub.AdsAssetsLoader");

namespace {

// Reads the sort value back from the name LoadAsset gave the object. std::stoi takes leading
// digits, so "12" gives 12; a name with no number, or one out of int range, throws and counts as
// 0.
int NumberInName(const engine::GameObject& object) {
  try {
    return std::stoi(object.name);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

AdsAssetsLoader::AdsAssetsLoader() : link(PromoSettings::serverUrl) {}

void AdsAssetsLoader::Describe(engine::Fields<AdsAssetsLoader>& f) {
  f.Add("link", &AdsAssetsLoader::link)
      .Add("mainBundleName", &AdsAssetsLoader::mainBundleName)
      .Add("timbreName", &AdsAssetsLoader::timbreName)
      .Add("timbrePlace", &AdsAssetsLoader::timbrePlace);
}

void AdsAssetsLoader::Awake() {
  content.clear();
  queue = {};
  mainReady = false;
  stampReady = false;
  AssetsDownloader* downloader = AssetsDownloader::Instance();
  if (downloader == nullptr) return;
  // The callbacks capture a handle, not this, so an event that arrives after the component is gone
  // finds null and does nothing. The returned ids are what OnDisable needs to unsubscribe.
  const engine::Handle<AdsAssetsLoader> self(this);
  _completedId = downloader->downloadPartCompleted.Add([self](const std::string& path, const auto& datas) {
    if (AdsAssetsLoader* s = self.Get()) s->CompletPart(path, datas);
  });
  _failedId = downloader->downloadFailed.Add([self](const std::string& path, const auto& datas) {
    if (AdsAssetsLoader* s = self.Get()) s->Failed(path, datas);
  });
  StartCoroutine(WaitQueue());
  const std::string platform = Tools::ToString(Tools::PlatformIdentifier::platform);
  const std::string version = std::to_string(VersionPub::version);
  // Must be read before the next statement, which makes link non-empty even when no server is set.
  const bool noServer = link.empty();
  // With link "L", platform "ANDROID" and version 7, link and _folder become "L/ANDROID/7" and
  // mainManifest "L/ANDROID/7/ANDROID.manifest".
  link = link + "/" + platform + "/" + version;
  _folder = link;
  mainManifest = link + "/" + platform + ".manifest";
  downloader->SetDirectoryCache(version);
  std::error_code ec;
  // With an error_code, a failure to create the folder does not throw, and start-up goes on.
  fs::create_directories(downloader->GetCachePath(), ec);
  if (noServer) {
    // No server to ask: the cached promotion, if any, shows as it is.
    engine::Log::Info("No promotion server: the cached promotion shows");
    auto cached = std::make_shared<DownloadDatas>(downloader->CachedManifest(platform + ".manifest"));
    // Passing mainManifest as the path makes CompletPart take its manifest branch, though nothing
    // was downloaded. An empty cached list shows nothing.
    if (!cached->datas.empty()) CompletPart(mainManifest, cached);
    return;
  }
  downloader->DownloadListManifest(mainManifest, downDatas);
}

void AdsAssetsLoader::OnDisable() {
  // downDatas starts as an empty list and CompletPart ignores null, so it can be followed without
  // a check. Entries whose bundle has not arrived hold null.
  for (const auto& bundle : downDatas->datas) {
    if (bundle->bundle != nullptr) bundle->bundle->Unload(true);
    bundle->bundle.reset();
  }
  if (AssetsDownloader* downloader = AssetsDownloader::Instance()) {
    downloader->downloadPartCompleted.Remove(_completedId);
    downloader->downloadFailed.Remove(_failedId);
  }
}

std::string AdsAssetsLoader::BundleManifestUrl(const std::string& name) const {
  return _folder + "/" + name + ".manifest";
}

// Looks in the current downDatas, so a path is matched against the latest list received. Null
// means that the path names no listed bundle.
std::shared_ptr<BundleDatas> AdsAssetsLoader::FindBundle(const std::string& path) const {
  const std::string name = BundleNameOf(path);
  for (const auto& b : downDatas->datas) {
    if (b->name == name) return b;
  }
  return nullptr;
}

void AdsAssetsLoader::CompletPart(const std::string& path, const std::shared_ptr<DownloadDatas>& datas) {
  if (datas == nullptr) return;
  // Has to come before FindBundle below, which searches this list.
  downDatas = datas;
  AssetsDownloader* downloader = AssetsDownloader::Instance();
  if (path == mainManifest) {
    for (const auto& bundle : datas->datas) {
      if (!IsSafeBundleName(bundle->name)) {
        engine::Log::Error("Refused bundle name \"" + bundle->name + "\" in " + mainManifest);
        continue;
      }
      // insert reports false for a name already requested. The manifest can complete several
      // times, for instance first from a failure's cached list and then from a successful retry,
      // and this keeps each bundle from being requested again.
      if (!_requested.insert(bundle->name).second || downloader == nullptr) continue;
      downloader->DownloadBundleManifest(BundleManifestUrl(bundle->name), datas);
    }
  } else if (const std::shared_ptr<BundleDatas> bundle = FindBundle(path)) {
    // A success clears the count, so the limit in Failed applies to failures in a row.
    _failures.erase(bundle->name);
    PromoBundle* loaded = bundle->bundle.get();
    if (bundle->name == mainBundleName || bundle->name == timbreName) {
      const bool isMain = bundle->name == mainBundleName;
      engine::Transform* parent = isMain                         ? &transform()
                                  : timbrePlace.Get() != nullptr ? &timbrePlace->transform()
                                                                 : nullptr;
      engine::GameObject* made = loaded != nullptr && !bundle->mainAssetPrefab.empty()
                                     ? loaded->Instantiate(bundle->mainAssetPrefab, parent)
                                     : nullptr;
      if (made == nullptr) {
        engine::Log::Error("No object template in bundle " + bundle->name);
      } else if (isMain) {
        made->SetActive(false);
        main = made;
        if (auto* home = made->GetComponentInChildren<ReturnHome>(true)) home->root = made;
        comp = made->GetComponentInChildren<Tools::VerticalLayoutExpand>(true);
        // Releases WaitQueue; comp is set by now, so LoadAsset can find the list.
        mainReady = true;
      } else {
        StampAds* s = made->GetComponent<StampAds>();
        if (s == nullptr) s = made->AddComponent<StampAds>();
        stamp = s;
        made->SetActive(true);
        stampReady = true;
      }
    } else if (mainReady) {
      LoadAsset(*bundle);
    } else {
      queue.push(bundle);
    }
  }
  // The main frame and the stamp may arrive in either order, so the link is tried after each part.
  // A mainFrame already set is kept.
  if (mainReady && stampReady && stamp.Get() != nullptr && stamp->mainFrame.Get() == nullptr) {
    stamp->mainFrame = main.Get();
  }
}

engine::Routine AdsAssetsLoader::WaitQueue() {
  co_await engine::WaitUntil{[this] { return mainReady; }};
  while (!queue.empty()) {
    // Copies the shared pointer before pop destroys the queue's own, so the bundle stays alive
    // during LoadAsset.
    const std::shared_ptr<BundleDatas> bundle = queue.front();
    queue.pop();
    LoadAsset(*bundle);
  }
}

void AdsAssetsLoader::LoadAsset(BundleDatas& bundle) {
  engine::Transform* list = comp.Get() != nullptr ? &comp->transform() : nullptr;
  engine::GameObject* made = bundle.bundle != nullptr && !bundle.mainAssetPrefab.empty()
                                 ? bundle.bundle->Instantiate(bundle.mainAssetPrefab, list)
                                 : nullptr;
  if (made == nullptr) {
    engine::Log::Error("No object template in bundle " + bundle.name);
    return;
  }
  // The name carries the value for later calls, which read it through NumberInName; comparing
  // numbers puts 9 before 10, which text order would not.
  made->name = std::to_string(bundle.value);
  made->SetActive(true);
  if (auto* resources = made->GetComponentInChildren<AssetsResources>(true)) {
    resources->SetLink(_folder + "/");
    resources->SetVersionDifference(bundle.oldVersion != bundle.version);
  }
  content.emplace_back(made);
  engine::Transform& n = made->transform();
  // Places the new item by value, whatever the order of arrival. With 10 and 30 in the list and 20
  // added at the end, 10 stays put, then 30 is found ahead of 20 and the new item takes its index,
  // giving 10, 20, 30. Equal values trigger no move.
  for (const auto& handle : content) {
    engine::GameObject* g = handle.Get();
    if (g == nullptr || g == made) continue;
    const int value = NumberInName(*g);
    engine::Transform& gt = g->transform();
    if (bundle.value < value && gt.GetSiblingIndex() < n.GetSiblingIndex()) {
      n.SetSiblingIndex(gt.GetSiblingIndex());
    } else if (value < bundle.value && n.GetSiblingIndex() < gt.GetSiblingIndex()) {
      gt.SetSiblingIndex(n.GetSiblingIndex());
    }
  }
}

void AdsAssetsLoader::Failed(const std::string& path, const std::shared_ptr<DownloadDatas>& datas) {
  const int maxTries = AssetsDownloader::maxTries;
  const auto delay = static_cast<float>(AssetsDownloader::delayTries);
  const engine::Handle<AdsAssetsLoader> self(this);
  if (const std::shared_ptr<BundleDatas> bundle = FindBundle(path)) {
    bundle->shouldUpdate = true;
    const int failures = ++_failures[bundle->name];
    // With maxTries 3, the first and second failures schedule another try, the third logs, and
    // later ones return silently.
    if (failures >= maxTries) {
      if (failures == maxTries) {
        engine::Log::Error("Giving up on bundle " + bundle->name + " after " + std::to_string(maxTries) +
                           " tries");
      }
      return;
    }
    // Keeps the list alive through the delay, even if downDatas is replaced meanwhile.
    const std::shared_ptr<DownloadDatas> current = downDatas;
    Tools::CoroutineHolder::HoldCoroutine(
        Tools::GameActions::Timer(delay,
                                  [self, path, current] {
                                    AssetsDownloader* downloader = AssetsDownloader::Instance();
                                    if (self.Get() != nullptr && downloader != nullptr)
                                      downloader->DownloadBundleManifest(path, current);
                                  }),
        self);
    return;
  }
  if (path != mainManifest || datas == nullptr) return;
  // The count for the main manifest travels in datas->tries and is only read here, unlike the
  // per-name counts in _failures.
  if (datas->tries < maxTries) {
    const std::shared_ptr<DownloadDatas> current = datas;
    Tools::CoroutineHolder::HoldCoroutine(
        Tools::GameActions::Timer(delay,
                                  [self, current] {
                                    AssetsDownloader* downloader = AssetsDownloader::Instance();
                                    if (AdsAssetsLoader* s = self.Get();
                                        s != nullptr && downloader != nullptr) {
                                      downloader->DownloadListManifest(s->mainManifest, current);
                                    }
                                  }),
        self);
  } else if (datas->tries == maxTries) {
    engine::Log::Error("Giving up on " + mainManifest + " after " + std::to_string(maxTries) + " tries");
  }
  // Runs whether or not a retry was scheduled, so a carried list shows without waiting for it.
  if (!datas->datas.empty()) CompletPart(path, datas);
}

}  // namespace Oskavel::TumboPub
