/*
 * Fetches a list of plain files into the promotion cache and tells listeners when the attempt is
 * over. Enabling the object or calling Redownload leads to StartDownload, which runs the Download
 * routine; that routine works through the files one at a time and ends in Load. The flag
 * mustRedownload records that work remains, while started marks a run in progress, and together
 * they keep overlapping starts from fetching twice.
 */
#include "promo/assets_resources.hpp"

#include <filesystem>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/url_escape.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "promo/assets_downloader.hpp"
#include "promo/cache_files.hpp"
#include "promo/promo_request.hpp"
#include "toolkit/persistence/file_handler.hpp"

namespace Oskavel::TumboPub {

namespace fs = std::filesystem;

TUMBO_COMPONENT(AssetsResources, "Oskavel.TumboPub.AssetsResources");

std::string DecodeUrl(const std::string& url) {
  std::string out;
  for (size_t i = 0; i < url.size(); ++i) {
    // Both hex digits must exist: in "a%20" the index test is 3 < 4 and the escape decodes to a
    // space, while in "a%2" it is 3 < 3 and the text is kept. The casts matter because isxdigit is
    // undefined for negative char values.
    if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += url[i];
    }
  }
  return out;
}

namespace {

/// Each "/"-separated segment percent-encoded, so a name with spaces or "#"
/// stays one path.
std::string EscapePath(const std::string& name) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    out += engine::EscapeUrl(name.substr(start, slash == std::string::npos ? slash : slash - start));
    if (slash == std::string::npos) return out;
    out += '/';
    start = slash + 1;
  }
}

}  // namespace

void AssetsResources::Describe(engine::Fields<AssetsResources>& f) {
  f.Add("files", &AssetsResources::files)
      .Add("link", &AssetsResources::link)
      .Add("onReload", &AssetsResources::onReload)
      .Add("onLoad", &AssetsResources::onLoad)
      .Add("loaded", &AssetsResources::loaded)
      .Add("mustRedownload", &AssetsResources::mustRedownload);
  f.Operation<&AssetsResources::Redownload>("Redownload");
  f.Operation<&AssetsResources::Load>("Load");
}

std::string AssetsResources::CachePath() {
  AssetsDownloader* downloader = AssetsDownloader::Instance();
  return downloader != nullptr ? downloader->GetCachePath() : std::string();
}

void AssetsResources::SetVersionDifference(bool difference) {
  mustRedownload = difference;
  if (difference) {
    Redownload();
  } else {
    Load();
  }
}

void AssetsResources::OnEnable() {
  if (mustRedownload) StartDownload();
}

void AssetsResources::OnDisable() {
  // Switching off only the component leaves the object active and the routine running, so the flag
  // is cleared only when the object itself is inactive.
  if (!gameObject().activeInHierarchy()) started = false;
}

void AssetsResources::StartDownload() {
  if (!started) StartCoroutine(Download());
}

engine::Routine AssetsResources::Download() {
  if (started) co_return;
  co_await engine::NextFrame{};
  // Two starts within one frame both get past the first check, because started is set only after
  // the wait. The first to resume sets it, and the second stops here.
  if (started || !mustRedownload) co_return;
  started = true;
  const std::string cache = CachePath();
  bool missing = false;
  for (const std::string& file : files) {
    const std::optional<fs::path> target = CachePathFor(cache, file);
    if (!target) {
      engine::Log::Error("Refused file name \"" + file + "\" in " + gameObject().name);
      missing = true;
      continue;
    }
    PromoRequest request(link + EscapePath(file));
    co_await request.Wait();
    if (request.error().empty()) {
      try {
        fs::create_directories(target->parent_path());
        Tools::FileHandler::WriteFile(target->string(), request.data());
        // Skips the line at the end of the loop that marks the file as missing; every other
        // outcome reaches it.
        continue;
      } catch (const engine::Error& e) {
        engine::Log::Error(e.what());
      }
    } else {
      engine::Log::Error("Couldn't load file " + DecodeUrl(request.url()) + ": " + request.error());
    }
    missing = true;
  }
  // One failure out of three files keeps this true, and the next enable goes through all three
  // again. Both flags are settled before Load, because its listeners may call back into this
  // component. Load runs even after failures, so loaded does not prove that every file is there.
  mustRedownload = missing;
  started = false;
  Load();
}

void AssetsResources::Redownload() {
  loaded = false;
  mustRedownload = true;
  onReload.Invoke();
  const std::string cache = CachePath();
  for (const std::string& file : files) {
    if (const std::optional<fs::path> target = CachePathFor(cache, file)) {
      // The error is ignored on purpose: a file that was never cached needs no deleting.
      std::error_code ec;
      fs::remove(*target, ec);
    }
  }
  // On an inactive object the files are gone but nothing starts; mustRedownload stays set and
  // OnEnable picks the work up.
  if (gameObject().activeInHierarchy()) StartDownload();
}

void AssetsResources::Load() {
  loaded = true;
  onLoad.Invoke();
}

}  // namespace Oskavel::TumboPub
