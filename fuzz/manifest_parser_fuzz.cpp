// The promotion manifest reader and the cache-name check: any text reads as
// a manifest or as the rejected one (version -1, no bundles), never crashes,
// and no name it yields becomes a cache path outside the cache folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "promo/cache_files.hpp"
#include "promo/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Oskavel::TumboPub::DownloadDatas datas = Oskavel::TumboPub::LoadManifest(text);
  if (!datas.datas.empty() && datas.version != Oskavel::TumboPub::GetVersionText(text)) std::abort();
  const std::filesystem::path folder = "/cache/Assets/0";
  for (const auto& bundle : datas.datas) {
    if (bundle == nullptr || bundle->name.find(':') != std::string::npos) std::abort();
    for (const std::string& name : {bundle->name, bundle->name + ".manifest"}) {
      const auto path = Oskavel::TumboPub::CachePathFor(folder, name);
      // A bundle name the downloader accepts is one file directly in the folder.
      if (Oskavel::TumboPub::IsSafeBundleName(bundle->name) && (!path || path->parent_path() != folder))
        std::abort();
      if (path && *path->lexically_relative(folder).begin() == "..") std::abort();
    }
  }
  // Resource names may hold folders, but stay inside.
  const auto resource = Oskavel::TumboPub::CachePathFor(folder, text);
  if (resource && resource->lexically_relative(folder).begin()->string() == "..") std::abort();
  return 0;
}
