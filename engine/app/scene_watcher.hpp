#pragma once
/// `SceneWatcher`: reloads the active scene while it plays when a file it
/// was built from changes on disk (`tumbo --watch`).
///
/// What is watched: the file of every loaded scene and the file of every
/// asset the world's `AssetStore` found (templates, materials, textures,
/// shaders, meshes, clips, audio): the asset "folder/name" is every file
/// `<content>/folder/name.*`. Files under resources/ (read through
/// `Resources`, or named "resources/..." in a scene) and data assets found by
/// type load once per world and are not watched.
///
/// How changes are found: every `kPollFrames` frames `Poll` compares each
/// watched file's modification time and size with what it saw before; a
/// watched file that goes away or comes back counts as changed too. A file
/// seen for the first time (an asset loaded since the last poll, or the
/// files of a scene the game switched to) only starts being watched. Polling
/// is portable and costs a few `stat` calls every half second at 60 frames a
/// second.
///
/// What a change does: the asset store forgets its paths and the active
/// scene loads again from its file as a single load (`LoadSceneNow`): its
/// objects are built anew from the files as they are now (the pastry at its
/// start), other loaded scenes go, objects kept across loads stay. When the
/// files do not load, the asset store gets its paths back, the running scene
/// stays as it was, and the error (file, JSON pointer and problem) goes to
/// the log as an error line and stays in `error()` until a later change
/// loads; a broken file is not tried again until it changes, and mending it
/// reloads.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class World;

class SceneWatcher {
 public:
  static constexpr int kPollFrames = 30;

  /// Watches the scenes loaded in `world` from now on.
  explicit SceneWatcher(World& world);

  /// Call once after every frame; every `kPollFrames` calls it looks for
  /// changes (see above). Returns true when it reloaded the scene.
  bool Frame();
  /// Looks for changes now. Returns true when it reloaded the scene.
  bool Poll();

  /// The last reload's error as the log has it ("Reload of Level1 failed:
  /// <file> <JSON pointer>: <problem>"); empty once a reload succeeded.
  [[nodiscard]] const std::string& error() const { return _error; }
  /// Reloads that succeeded.
  [[nodiscard]] int reloads() const { return _reloads; }
  /// The files watched, sorted.
  [[nodiscard]] std::vector<std::filesystem::path> files() const;

 private:
  struct Stamp {
    bool exists = false;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  [[nodiscard]] static Stamp StampOf(const std::filesystem::path& file);
  /// Adds the files of the loaded scenes and of newly found assets.
  void Discover();
  /// Re-reads every stamp; true when one differs from the last seen.
  bool Changed();
  void Reload();

  World& _world;
  int _frames = 0;
  int _reloads = 0;
  std::string _error;
  std::map<std::filesystem::path, Stamp> _stamps;
  /// Asset paths whose files are already in `_stamps`.
  std::vector<std::string> _assetPaths;
};

}  // namespace engine
