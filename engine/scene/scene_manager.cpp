/*
 * Queues requests to load and unload scenes and carries them out in ProcessPending, with
 * LoadSceneNow doing each load. `_loaded` owns the scenes, and objects belong to a scene through
 * its handle, as does the choice of the active one. A new scene is built completely before the old
 * ones are removed, so a bad file leaves them in place. The static facade forwards to the current
 * world's director and answers null, zero or an invalid Scene when there is no world.
 */
#include "engine/scene/scene_manager.hpp"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// Handle 1 is reserved for the kept scene; loaded scenes count up from 2. The kept scene is not in
// `_loaded`, so counts and lookups by index leave it out.
SceneDirector::SceneDirector(World& world) : _world(world) {
  _kept.handle = 1;
  _kept.name = "DontDestroyOnLoad";
  _kept.isLoaded = true;
}

const std::vector<std::string>& SceneDirector::buildList() {
  if (_buildListRead) return _buildList;
  // Set before reading, so a broken build.json is reported once and not read again on each call.
  _buildListRead = true;
  const std::filesystem::path root = _world.contentRoot();
  const std::filesystem::path build = root / "build.json";
  if (std::filesystem::exists(build)) {
    try {
      std::ifstream in(build);
      const nlohmann::json j = nlohmann::json::parse(in);
      for (const auto& name : j.at("scenes")) _buildList.push_back(name.get<std::string>());
      return _buildList;
    } catch (const std::exception& e) {
      Log::Error(build.string() + " /scenes: " + e.what());
      // Drops names read before the error, so the folder scan below starts from an empty list.
      _buildList.clear();
    }
  }
  // With the error code, a missing folder gives an empty list instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root / "scenes", ec)) {
    if (entry.path().extension() == ".json") _buildList.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps build indexes the same from run to run.
  std::sort(_buildList.begin(), _buildList.end());
  return _buildList;
}

void SceneDirector::SetBuildList(std::vector<std::string> scenes) {
  _buildList = std::move(scenes);
  // Keeps buildList from reading the files and adding to this list.
  _buildListRead = true;
}

// The name becomes part of a path, so a slash or ".." is refused before the disk is consulted.
bool SceneDirector::Known(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
  return std::filesystem::exists(_world.contentRoot() / "scenes" / (name + ".json"));
}

// An empty string means the index is out of range; callers test for it.
std::string SceneDirector::NameAt(int buildIndex) {
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
  return list[static_cast<size_t>(buildIndex)];
}

void SceneDirector::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!Known(name)) {
    Log::Error("LoadScene: no scene \"" + name + "\"");
    return;
  }
  // Without an operation there is no countdown, so the next ProcessPending loads it.
  _pending.push_back({name, mode, false, nullptr});
}

void SceneDirector::LoadScene(int buildIndex, LoadSceneMode mode) {
  const std::string name = NameAt(buildIndex);
  if (name.empty()) {
    Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!Known(name)) {
    Log::Error("LoadSceneAsync: no scene \"" + name + "\"");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->_framesLeft = kAsyncFrames;
  _pending.push_back({name, mode, false, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const std::string name = NameAt(buildIndex);
  if (name.empty()) {
    Log::Error("LoadSceneAsync: no scene at build index " + std::to_string(buildIndex));
    return nullptr;
  }
  return LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneDirector::UnloadSceneAsync(const std::string& name) {
  if (GetSceneByName(name) == nullptr) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // The mode is not read for an unload.
  _pending.push_back({name, LoadSceneMode::Additive, true, op});
  return op;
}

Scene& SceneDirector::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  if (!Known(name)) throw ContentError(_world.contentRoot().string() + "/scenes/" + name + ".json", "",
                                       "no such scene");
  const std::filesystem::path file = _world.contentRoot() / "scenes" / (name + ".json");
  auto scene = std::make_unique<Scene>();
  // Each attempt takes a fresh handle, even one that fails. When a scene is reloaded, this keeps
  // its new objects apart from the old ones, which are removed by the old handle.
  scene->handle = _nextHandle++;
  scene->name = name;
  scene->path = file.string();
  const auto& list = buildList();
  const auto at = std::find(list.begin(), list.end(), name);
  // -1 marks a scene that exists but is not in the build list.
  scene->buildIndex = at == list.end() ? -1 : static_cast<int>(at - list.begin());
  // A single load replaces every scene once the new file is known to be good:
  // build first (nothing wakes while building), then drop the old scenes.
  _world.BeginBuild();
  std::vector<GameObject*> roots;
  try {
    // LoadSceneFile begins and ends a build of its own inside the one opened above, which stays
    // open until the old scenes are gone.
    roots = LoadSceneFile(_world, file, scene->handle);
  } catch (...) {
    _world.EndBuild({});
    throw;
  }
  if (mode == LoadSceneMode::Single) {
    // Moved to a local first, so `_loaded` is already empty while the old objects are removed.
    // Pointers to the old scenes end with this block.
    const std::vector<std::unique_ptr<Scene>> old = std::move(_loaded);
    _loaded.clear();
    for (const auto& s : old) _world.RemoveSceneObjects(s->handle);
  }
  scene->isLoaded = true;
  _loaded.push_back(std::move(scene));
  Scene& loaded = *_loaded.back();
  // An additive load becomes active when no scene was. This is set before EndBuild, so waking
  // objects already see the right active scene.
  if (mode == LoadSceneMode::Single || _activeHandle == 0) _activeHandle = loaded.handle;
  _world.EndBuild(roots);
  // Walks a copy, so a listener may add or remove listeners.
  for (const auto& listener : std::vector(sceneLoaded)) listener(loaded, mode);
  Log::Info("Scene loaded: " + name);
  return loaded;
}

// Takes the handle by value, since the Scene it came from is destroyed here. If that scene was
// active, the oldest one left takes over, or 0 when none is.
void SceneDirector::Unload(int handle) {
  _world.RemoveSceneObjects(handle);
  std::erase_if(_loaded, [handle](const auto& s) { return s->handle == handle; });
  if (_activeHandle == handle) _activeHandle = _loaded.empty() ? 0 : _loaded.front()->handle;
}

void SceneDirector::ProcessPending() {
  if (_pending.empty()) return;
  std::vector<Pending> work;
  // Requests made while this batch runs go into the emptied queue and wait for the next call.
  work.swap(_pending);
  for (Pending& p : work) {
    if (p.op && !p.unload) {
      if (p.op->_framesLeft > 0) {
        --p.op->_framesLeft;
        // With three frames, successive calls give 0.3, 0.6 and 0.9.
        p.op->_progress = 0.9f * static_cast<float>(kAsyncFrames - p.op->_framesLeft) / kAsyncFrames;
      }
      // A finished countdown that may not activate yet is queued again and stays at 0.9.
      if (p.op->_framesLeft > 0 || !p.op->allowSceneActivation) {
        _pending.push_back(p);
        continue;
      }
    }
    if (p.unload) {
      // Looked up again, as the scene may have gone since the request.
      if (Scene* s = GetSceneByName(p.name)) Unload(s->handle);
    } else {
      try {
        LoadSceneNow(p.name, p.mode);
      } catch (const std::exception& e) {
        // A failed load is logged here, so the rest of the batch still runs.
        Log::Error(e.what());
      }
    }
    if (p.op) {
      // Reached after a failed load too: done means handled, not loaded.
      p.op->_progress = 1.0f;
      p.op->_done = true;
    }
  }
}

Scene* SceneDirector::GetActiveScene() { return GetSceneByHandle(_activeHandle); }

// The kept scene can be found by handle but cannot be made active.
bool SceneDirector::SetActiveScene(const Scene& scene) {
  if (GetSceneByHandle(scene.handle) == nullptr || scene.handle == _kept.handle) return false;
  _activeHandle = scene.handle;
  return true;
}

Scene* SceneDirector::GetSceneAt(int index) {
  if (index < 0 || index >= static_cast<int>(_loaded.size())) return nullptr;
  return _loaded[static_cast<size_t>(index)].get();
}

// If a scene is loaded twice, the earlier one is returned.
Scene* SceneDirector::GetSceneByName(const std::string& name) {
  for (auto& s : _loaded) {
    if (s->name == name) return s.get();
  }
  return nullptr;
}

// 0 matches no scene, so having no active scene gives null.
Scene* SceneDirector::GetSceneByHandle(int handle) {
  if (handle == _kept.handle) return &_kept;
  for (auto& s : _loaded) {
    if (s->handle == handle) return s.get();
  }
  return nullptr;
}

// Creates an empty scene without a file when none is active; a later single load replaces it like
// any other.
Scene& SceneDirector::EnsureActiveScene() {
  if (Scene* s = GetActiveScene()) return *s;
  auto scene = std::make_unique<Scene>();
  scene->handle = _nextHandle++;
  scene->name = "Untitled";
  scene->isLoaded = true;
  _loaded.push_back(std::move(scene));
  _activeHandle = _loaded.back()->handle;
  return *_loaded.back();
}

namespace {
SceneDirector* Director() {
  World* w = World::Current();
  return w ? &w->scenes() : nullptr;
}
}  // namespace

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (SceneDirector* d = Director()) d->LoadScene(name, mode);
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (SceneDirector* d = Director()) d->LoadScene(buildIndex, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  SceneDirector* d = Director();
  return d ? d->LoadSceneAsync(name, mode) : nullptr;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  SceneDirector* d = Director();
  return d ? d->LoadSceneAsync(buildIndex, mode) : nullptr;
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  SceneDirector* d = Director();
  return d ? d->UnloadSceneAsync(name) : nullptr;
}
// Returns a copy, so changing it does not affect the loaded scene. Without an active scene,
// IsValid is false.
Scene SceneManager::GetActiveScene() {
  SceneDirector* d = Director();
  Scene* s = d ? d->GetActiveScene() : nullptr;
  return s ? *s : Scene{};
}
int SceneManager::sceneCount() {
  SceneDirector* d = Director();
  return d ? d->sceneCount() : 0;
}
int SceneManager::sceneCountInBuildSettings() {
  SceneDirector* d = Director();
  return d ? d->sceneCountInBuildSettings() : 0;
}
Scene SceneManager::GetSceneAt(int index) {
  SceneDirector* d = Director();
  Scene* s = d ? d->GetSceneAt(index) : nullptr;
  return s ? *s : Scene{};
}

}  // namespace engine
