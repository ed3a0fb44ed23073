#pragma once
/// `AdsAssetsLoader`: builds the promotion view from the downloaded bundles:
/// the bundle `mainBundleName` ("mainframe") holds the main frame, a panel
/// with a vertical list; `timbreName` ("timbre") the stamp, a button placed
/// under `timbrePlace` that opens the main frame; every other bundle one
/// item added to the list, ordered by its `value` from the main manifest.
///
/// - Creation: subscribes to the downloader (made if needed), starts the
///   queue routine, turns `link` into the content folder L = link + "/" + P +
///   "/" + V (P "ANDROID", V `VersionPub::version`), sets the cache folder
///   to V and starts the main-manifest download of L + "/" + P + ".manifest".
///   With no server (`link` empty) nothing is requested: the cached main
///   manifest, when there is one, is shown as if it had just arrived.
/// - A completed main manifest starts the download of each listed bundle
///   once per bundle name for the component's life (a name that may not be
///   a cache path is logged and skipped). A completed bundle makes the main
///   frame (inactive, under this object), the stamp or an item; items that
///   arrive before the main frame wait in the queue. A bundle without an
///   object template is logged and leaves the view without that part.
/// - Failures: a failed bundle is marked for download and tried again after
///   `delayTries` seconds, at most `maxTries` times (one line when giving
///   up); a failed main manifest is tried again the same way, and the bundle
///   list the failure carries (the cached main manifest when offline) is
///   shown as usual. A path that names no bundle is ignored.
/// - Disabling unloads every loaded bundle and its objects and unsubscribes.

#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/rect_transform.hpp"
#include "promo/ads_views.hpp"
#include "promo/manifest.hpp"
#include "toolkit/shell/layout_expander.hpp"

namespace Oskavel::TumboPub {

class AdsAssetsLoader : public engine::MonoBehaviour {
 public:
  AdsAssetsLoader();

  std::string link;
  std::string mainBundleName = "mainframe";
  std::string timbreName = "timbre";
  engine::Handle<engine::RectTransform> timbrePlace;
  engine::Handle<engine::GameObject> main;
  engine::Handle<Tools::VerticalLayoutExpand> comp;
  std::vector<engine::Handle<engine::GameObject>> content;
  std::queue<std::shared_ptr<BundleDatas>> queue;
  engine::Handle<StampAds> stamp;
  std::shared_ptr<DownloadDatas> downDatas = std::make_shared<DownloadDatas>();
  std::string mainManifest;
  bool mainReady = false;
  bool stampReady = false;

  [[nodiscard]] bool IsReady() const { return mainReady && stampReady; }

  void CompletPart(const std::string& path, const std::shared_ptr<DownloadDatas>& datas);
  void Failed(const std::string& path, const std::shared_ptr<DownloadDatas>& datas);

  void Awake() override;
  void OnDisable() override;

  static void Describe(engine::Fields<AdsAssetsLoader>& f);

 private:
  engine::Routine WaitQueue();
  void LoadAsset(BundleDatas& bundle);
  [[nodiscard]] std::string BundleManifestUrl(const std::string& name) const;
  std::shared_ptr<BundleDatas> FindBundle(const std::string& path) const;

  std::string _folder;
  int _completedId = 0;
  int _failedId = 0;
  std::set<std::string> _requested;
  std::map<std::string, int> _failures;
};

}  // namespace Oskavel::TumboPub
