#pragma once
/// The promotion tests' pieces: a site folder laid out as the promotion
/// server serves it, the real server (scripts/promo_server.py) on a free
/// loopback port, and a world whose persistent data lives in a temporary
/// folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/content/bundle_format.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "promo/ads_assets_loader.hpp"
#include "promo/assets_downloader.hpp"
#include "promo/promo_settings.hpp"
#include "support/world_fixture.hpp"

extern char** environ;

namespace promo_test {

namespace fs = std::filesystem;

/// A manifest text whose first line carries `version`.
inline std::string BundleManifest(int version) {
  return "ManifestFileVersion: " + std::to_string(version) + "\nCRC: 1\nAssets:\n- Item\n";
}

struct SiteBundle {
  std::string name;
  int value = 0;
  int version = 1;
  /// The bundle file's text.
  std::string body;
};

inline std::string MainManifest(int version, const std::vector<SiteBundle>& bundles) {
  std::ostringstream s;
  s << "ManifestFileVersion: " << version << "\nCRC: 0\nAssetBundleManifest:\n  AssetBundleInfos:\n";
  for (size_t i = 0; i < bundles.size(); ++i) {
    s << "    Info_" << i << ":\n      Name: " << bundles[i].name
      << "\n      Dependencies: {}\n      Value: " << bundles[i].value << "\n";
  }
  return s.str();
}

/// The bytes of a bundle holding one entry (an object template when `asset`
/// ends with ".prefab").
inline std::string Bundle(const std::string& asset, const std::string& object) {
  const std::vector<uint8_t> bytes =
      engine::WriteBundle({{asset, std::vector<uint8_t>(object.begin(), object.end())}});
  return {bytes.begin(), bytes.end()};
}

inline std::string MainFrameBundle() {
  return Bundle("Assets/MainFrame.prefab", R"({"name": "MainFrame", "components": [{"type": "RectTransform",
      "sizeDelta": [400, 300]}], "children": [
      {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "ReturnHome"}]},
      {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [300, 0]},
        {"type": "VerticalLayoutGroup", "spacing": 4}, {"type": "VerticalLayoutExpand"}]}]})");
}

inline std::string StampBundle() {
  return Bundle("Assets/Stamp.prefab", R"({"name": "Stamp", "components": [{"type": "RectTransform",
      "sizeDelta": [80, 80]}, {"type": "Image"}, {"type": "Button"}, {"type": "StampAds"}]})");
}

/// An item with a store link and, when `files` is not empty, resource files.
inline std::string ItemBundle(const std::string& url, const std::vector<std::string>& files = {}) {
  std::string resources;
  if (!files.empty()) {
    resources = R"(, {"type": "AssetsResources", "files": [)";
    for (size_t i = 0; i < files.size(); ++i) resources += (i ? ", \"" : "\"") + files[i] + "\"";
    resources += "]}";
  }
  return Bundle("Assets/Item.prefab", R"({"name": "Item", "components": [{"type": "RectTransform",
      "sizeDelta": [300, 60]}, {"type": "Button"}, {"type": "AdsLink", "urlGoogle": ")" +
                                          url + "\"}" + resources + "]}");
}

/// The standard set: the main frame, the stamp and items "item1" to "item3"
/// with values 3, 1 and 2.
inline std::vector<SiteBundle> StandardBundles() {
  return {{"mainframe", 0, 1, MainFrameBundle()},
          {"timbre", 0, 1, StampBundle()},
          {"item1", 3, 1, ItemBundle("market://item1")},
          {"item2", 1, 1, ItemBundle("market://item2")},
          {"item3", 2, 1, ItemBundle("market://item3")}};
}

/// Writes a site: <root>/ANDROID/0/ANDROID.manifest, N.manifest, N and files.
inline void WriteSite(const fs::path& root, int version, const std::vector<SiteBundle>& bundles,
                      const std::map<std::string, std::string>& files = {}) {
  const fs::path folder = root / "ANDROID" / "0";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "ANDROID.manifest", std::ios::binary) << MainManifest(version, bundles);
  for (const SiteBundle& b : bundles) {
    std::ofstream(folder / (b.name + ".manifest"), std::ios::binary) << BundleManifest(b.version);
    std::ofstream(folder / b.name, std::ios::binary) << b.body;
  }
  for (const auto& [name, text] : files) {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
  }
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// scripts/promo_server.py serving `root` on a free loopback port, stopped
/// when this ends.
class PromoServer {
 public:
  explicit PromoServer(const fs::path& root, std::vector<std::string> extra = {}) : _dir(root.parent_path()) {
    const fs::path portFile = _dir / ("port-" + std::to_string(++_count));
    _log = _dir / ("requests-" + std::to_string(_count));
    std::vector<std::string> args = {
        "python3",     (engine::SourceDir() / "scripts/promo_server.py").string(),
        "--root",      root.string(),
        "--port",      "0",
        "--port-file", portFile.string(),
        "--log",       _log.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&_pid, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start the promotion server");
    }
    for (int i = 0; i < 2000 && !fs::exists(portFile); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string port = ReadText(portFile);
    if (port.empty()) throw std::runtime_error("the promotion server did not start");
    _url = "http://127.0.0.1:" + port.substr(0, port.find('\n')) + "/";
  }
  ~PromoServer() { Stop(); }
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  void Stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = 0;
  }
  /// Base URL, ending with "/".
  [[nodiscard]] const std::string& url() const { return _url; }
  /// The requested paths so far, in order.
  [[nodiscard]] std::vector<std::string> Requests() const {
    std::vector<std::string> paths;
    std::istringstream in(ReadText(_log));
    std::string get, path, status;
    while (in >> get >> path >> status) paths.push_back(path);
    return paths;
  }
  /// The requests for bundles (files without the ".manifest" extension).
  [[nodiscard]] std::vector<std::string> BundleRequests() const {
    std::vector<std::string> out;
    for (const std::string& p : Requests()) {
      if (!p.ends_with(".manifest")) out.push_back(p);
    }
    return out;
  }

 private:
  fs::path _dir;
  fs::path _log;
  std::string _url;
  pid_t _pid = 0;
  static inline int _count = 0;
};

/// Every regular file under `root` with its bytes.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadText(entry.path());
  }
  return files;
}

class PromoTest : public tumbo_test::WorldTest {
 protected:
  PromoTest() {
    engine::Application::SetPersistentDataPath(data());
    engine::Application::SetRecordUrls(true);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Restart();
  }
  ~PromoTest() override {
    Restart();
    engine::Application::SetRecordUrls(false);
    engine::Application::ResetForTests();
    Oskavel::TumboPub::PromoSettings::requestTimeoutSeconds = _timeout;
    Oskavel::TumboPub::PromoSettings::maxRequestBytes = _maxBytes;
    Oskavel::TumboPub::AssetsDownloader::maxTries = _maxTries;
    Oskavel::TumboPub::AssetsDownloader::delayTries = _delayTries;
  }

  [[nodiscard]] fs::path data() const { return temp.path() / "data"; }
  [[nodiscard]] fs::path site() const { return temp.path() / "site"; }
  [[nodiscard]] fs::path cache() const { return data() / "Assets" / "0"; }

  /// A scene with a canvas, the stamp's place, an optional parental gate and
  /// the loader reading `url`.
  void LoadPromoScene(const std::string& url, const std::string& extra = "") {
    content.Write("scenes/PromoTest.json", R"({"objects": [)" + extra + (extra.empty() ? "" : ",") +
                                               R"({"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectTransform", "sizeDelta": [800, 600]}], "children": [
        {"name": "StampPlace", "id": "place", "components": [{"type": "RectTransform"}]},
        {"name": "Promo", "components": [{"type": "RectTransform"},
          {"type": "AdsAssetsLoader", "link": ")" +
                                               url + R"(", "timbrePlace": "place"}]}]}]})");
    world().scenes().LoadSceneNow("PromoTest");
  }

  Oskavel::TumboPub::AdsAssetsLoader& loader() {
    return *world().FindObjectOfType<Oskavel::TumboPub::AdsAssetsLoader>(true);
  }

  /// Runs frames until `done` holds or a generous real-time bound passes;
  /// returns whether it held.
  template <class F>
  bool RunUntil(F done, int maxMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < end) {
      Step(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  /// Runs until the view shows the main frame, the stamp and `items` items,
  /// and no download is running.
  bool RunUntilShown(size_t items) {
    return RunUntil([&] {
      auto* downloader = Oskavel::TumboPub::AssetsDownloader::Instance();
      return loader().IsReady() && loader().content.size() == items && downloader->currDown.empty();
    });
  }
  /// Runs a few more frames so late work would show.
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  /// The item names under the main frame's list in sibling order.
  std::vector<std::string> ListOrder() {
    std::vector<std::string> names;
    engine::Transform& list = loader().comp->transform();
    for (int i = 0; i < list.childCount(); ++i) names.push_back(list.GetChild(i)->gameObject().name);
    return names;
  }

  tumbo_test::TempDir temp;

 private:
  double _timeout = Oskavel::TumboPub::PromoSettings::requestTimeoutSeconds;
  size_t _maxBytes = Oskavel::TumboPub::PromoSettings::maxRequestBytes;
  int _maxTries = Oskavel::TumboPub::AssetsDownloader::maxTries;
  int _delayTries = Oskavel::TumboPub::AssetsDownloader::delayTries;
};

}  // namespace promo_test
