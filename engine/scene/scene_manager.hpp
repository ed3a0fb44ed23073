#pragma once
/// Scene management. `SceneDirector` is the world's instance; `SceneManager`
/// is the static facade game code calls (it reads the current world).
///
/// Scenes are JSON files `<content>/scenes/<name>.json`. The build list is
/// `<content>/build.json` (`{"scenes": ["Menu", "Level1"]}`), else every
/// scene file sorted by name. Loads requested during a frame happen at its
/// end: a single load destroys every object not kept across loads, then the
/// new scene's objects are built, their fields set, and then they wake (Awake
/// and OnEnable), before the next frame's starts. Reloading the loaded scene
/// works. A scene file with an error loads nothing: the error is logged with
/// the file, the JSON pointer and the problem, and the current scenes stay.
/// An asynchronous load reports progress over `kAsyncFrames` frames, then
/// loads at the end of the frame in which it is done and allowed to activate.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.hpp"

namespace engine {

class World;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  /// In [0, 0.9] while loading, 0.9 while waiting for activation, 1 when done.
  [[nodiscard]] float progress() const { return _progress; }
  [[nodiscard]] bool isDone() const { return _done; }
  bool allowSceneActivation = true;

 private:
  friend class SceneDirector;
  float _progress = 0;
  bool _done = false;
  int _framesLeft = 0;
};

class SceneDirector {
 public:
  static constexpr int kAsyncFrames = 3;

  explicit SceneDirector(World& world);

  [[nodiscard]] const std::vector<std::string>& buildList();
  void SetBuildList(std::vector<std::string> scenes);
  [[nodiscard]] int sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }

  /// At the end of this frame. Unknown names and indexes are logged and ignored.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads an additive scene at the end of this frame.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  /// Loads now and wakes the scene; throws ContentError on a bad file.
  Scene& LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  [[nodiscard]] Scene* GetActiveScene();
  bool SetActiveScene(const Scene& scene);
  [[nodiscard]] int sceneCount() const { return static_cast<int>(_loaded.size()); }
  /// Loaded scenes in load order; null outside the range.
  [[nodiscard]] Scene* GetSceneAt(int index);
  [[nodiscard]] Scene* GetSceneByName(const std::string& name);
  [[nodiscard]] Scene* GetSceneByHandle(int handle);
  /// The scene of objects kept across loads.
  [[nodiscard]] Scene& keptScene() { return _kept; }
  /// The scene new objects go to when there is no loaded scene yet.
  Scene& EnsureActiveScene();

  /// Called with each scene after it woke.
  std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;

  /// End-of-frame work (the world calls it).
  void ProcessPending();

 private:
  struct Pending {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    std::shared_ptr<AsyncOperation> op;
  };
  [[nodiscard]] bool Known(const std::string& name);
  [[nodiscard]] std::string NameAt(int buildIndex);
  void Unload(int handle);

  World& _world;
  std::vector<std::string> _buildList;
  bool _buildListRead = false;
  std::vector<std::unique_ptr<Scene>> _loaded;
  Scene _kept;
  int _activeHandle = 0;
  int _nextHandle = 2;
  std::vector<Pending> _pending;
};

/// The static facade over the current world's scenes.
struct SceneManager {
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  [[nodiscard]] static Scene GetActiveScene();
  [[nodiscard]] static int sceneCount();
  [[nodiscard]] static int sceneCountInBuildSettings();
  [[nodiscard]] static Scene GetSceneAt(int index);
};

}  // namespace engine
