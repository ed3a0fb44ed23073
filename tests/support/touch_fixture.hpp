#pragma once
// A world with a 1280 x 720 screen, an orthographic main camera looking along
// +Z (72 pixels per unit, the origin at the screen's centre) and a touch
// manager searching the given range; helpers that place colliders and play
// recorded input through the real input system.

#include <memory>

#include "engine/input/input_recording.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/physics/physics_components_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace tumbo_test {

class TouchTest : public WorldTest {
 protected:
  TouchTest() {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* eye = world().CreateGameObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
  }
  ~TouchTest() override { engine::Screen::SetSize(800, 600); }

  /// The scene's manager, made with the given settings before it wakes.
  Oskavel::Tools::TouchEventManager& Manager(Oskavel::Tools::TouchEventManager::TouchRange range =
                                                 Oskavel::Tools::TouchEventManager::TouchRange::Both) {
    if (_manager == nullptr) {
      engine::GameObject* o = world().CreateGameObject("Touch");
      o->SetActive(false);
      _manager = o->AddComponent<Oskavel::Tools::TouchEventManager>();
      _manager->range = range;
      o->SetActive(true);
    }
    return *_manager;
  }

  /// An object with a box collider of `size`, 3D or 2D, at `position`.
  engine::GameObject* Box(const char* name, engine::Vector3 position, bool flat = false,
                          engine::GameObject* parent = nullptr) {
    engine::GameObject* o = world().CreateGameObject(name);
    if (parent != nullptr) o->transform().SetParent(&parent->transform(), false);
    o->transform().SetPosition(position);
    if (flat) {
      o->AddComponent<engine::BoxCollider2D>();
    } else {
      o->AddComponent<engine::BoxCollider>();
    }
    return o;
  }

  /// The screen pixel of a world point.
  [[nodiscard]] engine::Vector2 Pixel(engine::Vector3 world) const {
    return engine::Vector2(camera->WorldToScreenPoint(world));
  }

  /// Replays the recording from the next frame on and runs `frames` frames.
  void Play(engine::InputRecording recording, int frames) {
    world().GetSystem<engine::InputSystem>()->SetSource(
        std::make_unique<engine::RecordingInputSource>(std::move(recording)));
    Step(frames);
  }

  /// Finger 5 down at `p` in `frame`, up `hold` frames later.
  static engine::InputRecording Tap(engine::Vector2 p, int frame = 0, int hold = 1) {
    engine::InputRecording r;
    r.Add(frame, engine::InputEvent::TouchDown(5, p));
    r.Add(frame + hold, engine::InputEvent::TouchUp(5, p));
    return r;
  }

  engine::Camera* camera = nullptr;

 private:
  Oskavel::Tools::TouchEventManager* _manager = nullptr;
};

}  // namespace tumbo_test
