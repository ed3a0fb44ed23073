#pragma once
/// `PlayLoop`: one frame of a played world, as `tumbo` plays it, windowed
/// or headless, so that tests drive the same loop with synthetic SDL events.
///
/// A frame (`Frame`), step by step:
///  1. in a window, every pending SDL event: input to the live source,
///     size changes to the display, a close request ends the loop;
///  2. the world's frame;
///  3. with `watch`, the scene watcher's poll (a reload happens here,
///     between frames);
///  4. overlays over the finished frame: the "REC" mark while recording, the
///     watcher's load error while there is one;
///  5. in a window, the frame is shown and, with `pace`, the loop sleeps to
///     hold `Application::targetFrameRate` (60 when unset).
///
/// Frame time: headless, every frame is `dt`. In a window it is the wall
/// time since the last frame (at most 0.1 s; the first frame is `dt`),
/// except while recording: then every frame is `dt` whatever the wall time,
/// so that the recording replayed headless with the same `dt` steps the
/// world exactly as the window did and ends with the same world hash. A slow
/// machine then plays a recording session slower than real time rather than
/// differently. A watched reload is not in a recording: replayed, it plays
/// on the files as they are then.

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/app/scene_watcher.hpp"

namespace engine {

class Display;
class InputRecorder;
class SdlInputSource;
class World;

struct PlayLoopOptions {
  /// Seconds per frame headless and while recording.
  float dt = 1.0f / 60.0f;
  /// In a window: feed the world's input system from the window's events
  /// (off when another source, such as a replayed recording, is installed).
  bool liveInput = true;
  /// In a window with live input: every input event is recorded with its
  /// frame and written here by `Finish` (the recording format, with the
  /// screen size in pixels). Empty: no recording.
  std::filesystem::path recordTo{};
  /// Reload the active scene when its files change (`SceneWatcher`).
  bool watch = false;
  /// In a window: sleep to hold the target frame rate.
  bool pace = true;
};

class PlayLoop {
 public:
  /// Plays `world` into `display` (null or headless: no window). With a
  /// window and `liveInput`, installs an `SdlInputSource` of the display's
  /// size on the world's input system, wrapped in an `InputRecorder` when
  /// recording; call it before the first scene loads, as a replay installs
  /// its source. Recording without a window or without live input throws
  /// `Error`: there would be nothing to record.
  PlayLoop(World& world, Display* display, PlayLoopOptions options);
  ~PlayLoop();
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  /// Runs one frame (see above). Returns false, without running it, once the
  /// window was asked to close.
  bool Frame();
  /// Writes the recording, if any, and logs where; throws `Error` when the
  /// file cannot be written. A loop destroyed without it (a run ended by an
  /// error) writes the recording then, logging a write error instead.
  void Finish();

  [[nodiscard]] bool windowed() const { return _windowed; }
  [[nodiscard]] bool recording() const { return _recorder != nullptr; }
  /// The watcher with `watch`, else null.
  [[nodiscard]] SceneWatcher* watcher() const { return _watcher.get(); }

 private:
  World& _world;
  Display* _display;
  PlayLoopOptions _options;
  bool _windowed = false;
  SdlInputSource* _live = nullptr;
  InputRecorder* _recorder = nullptr;
  std::unique_ptr<SceneWatcher> _watcher;
  int _frames = 0;
  bool _finished = false;
  /// When the last frame started.
  std::chrono::steady_clock::time_point _previous{};
};

}  // namespace engine
