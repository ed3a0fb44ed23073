/*
 * Remembers the time and size of scene and asset files and reloads the active scene when one
 * differs. `Frame` counts calls and at every `kPollFrames`th runs `Poll`, which compares the known
 * files, adds new ones and then reloads at most once. A reload that throws puts the asset paths
 * back and keeps its message; one that succeeds clears the message and searches for asset files
 * again.
 */
#include "engine/app/scene_watcher.hpp"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

namespace engine {

SceneWatcher::SceneWatcher(World& world) : _world(world) { Discover(); }

bool SceneWatcher::Frame() { return ++_frames % kPollFrames == 0 && Poll(); }

bool SceneWatcher::Poll() {
  const bool changed = Changed();
  // Runs even when nothing changed, so that assets loaded since the last poll become watched.
  Discover();
  if (!changed) return false;
  const int before = _reloads;
  Reload();
  return _reloads != before;
}

std::vector<std::filesystem::path> SceneWatcher::files() const {
  std::vector<std::filesystem::path> out;
  for (const auto& [file, stamp] : _stamps) out.push_back(file);
  return out;
}

// A file that is missing, not regular or cannot be queried gets `exists` false; the error codes
// keep these cases from throwing.
SceneWatcher::Stamp SceneWatcher::StampOf(const std::filesystem::path& file) {
  std::error_code error;
  Stamp stamp;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error || !std::filesystem::is_regular_file(status)) return stamp;
  stamp.time = std::filesystem::last_write_time(file, error);
  if (error) return stamp;
  stamp.size = std::filesystem::file_size(file, error);
  stamp.exists = !error;
  return stamp;
}

void SceneWatcher::Discover() {
  auto watch = [this](const std::filesystem::path& file) {
    // A known file keeps its old stamp, so an edit made while a reload was running still shows at
    // the next poll.
    if (!_stamps.contains(file)) _stamps[file] = StampOf(file);
  };
  SceneDirector& scenes = _world.scenes();
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    if (const Scene* scene = scenes.GetSceneAt(i); scene != nullptr && !scene->path.empty())
      watch(scene->path);
  }
  for (const std::string& path : _world.assets().paths()) {
    // Resources load once per world (see the header).
    if (path.starts_with("resources/") || std::binary_search(_assetPaths.begin(), _assetPaths.end(), path)) {
      continue;
    }
    _assetPaths.insert(std::upper_bound(_assetPaths.begin(), _assetPaths.end(), path), path);
    const std::filesystem::path stem = _world.contentRoot() / path;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(stem.parent_path(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
      // For the asset "ui/button", both button.json and button.png in the folder ui match.
      if (it->path().stem() == stem.filename()) watch(it->path());
    }
  }
}

bool SceneWatcher::Changed() {
  bool changed = false;
  // Goes through the whole map without stopping at the first difference, so files found changed
  // together cause one reload and not one per poll.
  for (auto& [file, stamp] : _stamps) {
    const Stamp now = StampOf(file);
    if (now == stamp) continue;
    stamp = now;
    changed = true;
  }
  return changed;
}

void SceneWatcher::Reload() {
  const Scene* active = _world.scenes().GetActiveScene();
  if (active == nullptr) return;
  // Copied because the load can destroy the scene `active` points to, and the name is needed
  // afterwards.
  const std::string name = active->name;
  AssetStore& assets = _world.assets();
  auto kept = assets.ForgetPaths();
  try {
    _world.scenes().LoadSceneNow(name);
  } catch (const std::exception& e) {
    assets.RestorePaths(std::move(kept));
    _error = "Reload of " + name + " failed: " + e.what();
    Log::Error(_error);
    return;
  }
  _error.clear();
  ++_reloads;
  // The rebuilt scene may use other assets than before.
  _assetPaths.clear();
  Discover();
  Log::Info("Reloaded " + name);
}

}  // namespace engine
