/*
 * Ties a world to its window, input and scene watcher and steps them together. The constructor
 * decides once whether the run is windowed and, with live input, installs the input source;
 * `Frame` then pumps events, steps the world and presents the result. `Finish` saves a recording,
 * and the destructor does so if `Finish` never ran. `_live` and `_recorder` point into the source
 * handed to the input system, so that source must outlive the loop's use of it.
 */
#include "engine/app/play_loop.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/application.hpp"
#include "engine/app/window_events.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/sdl_input_source.hpp"
#include "engine/render/display.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/overlay.hpp"

namespace engine {

PlayLoop::PlayLoop(World& world, Display* display, PlayLoopOptions options)
    : _world(world), _display(display), _options(std::move(options)) {
  _windowed = _display != nullptr && _display->isOpen() && !_display->headless();
  if (!_options.recordTo.empty() && !(_windowed && _options.liveInput)) {
    throw Error("recording " + _options.recordTo.string() + " needs a window with its own input");
  }
  if (_windowed && _options.liveInput) {
    const Vector2Int size{_display->width(), _display->height()};
    auto live = std::make_unique<SdlInputSource>(size, size);
    _live = live.get();
    std::unique_ptr<InputSource> source = std::move(live);
    if (!_options.recordTo.empty()) {
      auto recorder = std::make_unique<InputRecorder>(std::move(source));
      _recorder = recorder.get();
      source = std::move(recorder);
    }
    _world.GetSystem<InputSystem>()->SetSource(std::move(source));
  }
  if (_options.watch) _watcher = std::make_unique<SceneWatcher>(_world);
  _previous = std::chrono::steady_clock::now();
}

PlayLoop::~PlayLoop() {
  // A run that ends by an error still keeps what it recorded.
  if (_recorder == nullptr || _finished) return;
  // An exception leaving a destructor would end the process, so a failed save is only logged.
  try {
    Finish();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

bool PlayLoop::Frame() {
  // Headless and recorded frames keep this step. In a live window, 20 ms since the last frame
  // gives 0.02, while a 2 s stall is cut to 0.1.
  float dt = _options.dt;
  if (_windowed) {
    if (!PumpWindowEvents(_live, _display)) return false;
    const auto now = std::chrono::steady_clock::now();
    // The first frame takes `dt`: the time before it went to loading.
    if (_recorder == nullptr && _frames > 0)
      dt = std::min(0.1f, std::chrono::duration<float>(now - _previous).count());
    _previous = now;
  }
  _world.Frame(dt);
  ++_frames;
  if (_watcher) _watcher->Frame();
  if (_display != nullptr && _display->isOpen()) {
    if (_recorder != nullptr) DrawRecordMark(*_display);
    if (_watcher && !_watcher->error().empty()) DrawOverlayMessage(*_display, _watcher->error());
  }
  if (_windowed) {
    _display->Present();
    if (_options.pace) {
      const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
      // The deadline counts from the start of the frame: at 60 fps it is 16666 µs later, so 5 ms
      // of work leaves about 11.7 ms of sleep, and a frame already past it does not wait.
      std::this_thread::sleep_until(_previous + std::chrono::microseconds(1000000 / fps));
    }
  }
  return true;
}

void PlayLoop::Finish() {
  if (_recorder == nullptr) return;
  // Set before `Save`, so that when it throws the destructor does not try the same write again.
  _finished = true;
  _recorder->Save(_options.recordTo);
  Log::Info("tumbo: recorded " + std::to_string(_frames) + " frames of input to " +
            _options.recordTo.string() + " (replay with --frames " + std::to_string(_frames) + ")");
}

}  // namespace engine
