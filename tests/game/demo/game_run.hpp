#pragma once
/// The demo game played from one of its recordings, as `tumbo` plays it:
/// preferences in a fresh data folder (kept across `Restart`, as a device
/// keeps them between starts), URLs recorded and never opened, the launch
/// value back at `Default`, and every scene load noted with its frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/mechanisms/animation_event_launcher.hpp"
#include "support/demo_run.hpp"
#include "support/world_fixture.hpp"

namespace tumbo_test {

struct SceneLoad {
  std::string scene;
  int frame;
  bool operator==(const SceneLoad&) const = default;
};

class GameRun {
 public:
  GameRun() {
    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath(_data.path());
    engine::Application::SetRecordUrls(true);
    Oskavel::TumboKruffel::AnimationEventLauncher::launchValue = Oskavel::TumboKruffel::CameraValue::Default;
  }
  ~GameRun() {
    _run.reset();
    Oskavel::TumboKruffel::AnimationEventLauncher::launchValue = Oskavel::TumboKruffel::CameraValue::Default;
    engine::Application::ResetForTests();
    engine::Application::SetRecordUrls(false);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// A new start of the game on `scene` with `recording`; the preferences
  /// are read again from the data folder, as after a restart of the device's
  /// application.
  void Start(const std::string& recording, const std::string& scene = "Menu") {
    _run.reset();
    engine::PlayerPrefs::ResetForTests();
    _loads.clear();
    _frame = 0;
    _run = std::make_unique<DemoRun>(scene, recording);
    _loads.push_back({scene, 0});
    _run->world().scenes().sceneLoaded.push_back([this](engine::Scene& loaded, engine::LoadSceneMode) {
      _loads.push_back({loaded.name, _frame});
    });
  }
  /// Ends the run as the application's quit does (the preferences saved).
  void Quit() {
    engine::PlayerPrefs::Save();
    _run.reset();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++_frame;
      _run->Step(1);
    }
  }
  /// Plays up to frame `frame` (frames counted from the start).
  void StepTo(int frame) { Step(frame - _frame); }
  [[nodiscard]] int frame() const { return _frame; }
  [[nodiscard]] const std::vector<SceneLoad>& loads() const { return _loads; }
  [[nodiscard]] std::string scene() const { return _loads.empty() ? "" : _loads.back().scene; }
  [[nodiscard]] engine::World& world() { return _run->world(); }
  [[nodiscard]] const std::filesystem::path& data() const { return _data.path(); }

  /// The object named `name` of the loaded scenes, active or not.
  [[nodiscard]] engine::GameObject* Find(const std::string& name) {
    for (engine::GameObject* o : world().AllObjects(true)) {
      if (o->name == name) return o;
    }
    return nullptr;
  }

 private:
  TempDir _data;
  std::unique_ptr<DemoRun> _run;
  std::vector<SceneLoad> _loads;
  int _frame = 0;
};

}  // namespace tumbo_test
