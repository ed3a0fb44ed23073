#pragma once
// A world with a screen of 200 x 100 pixels, a canvas and an event system,
// and helpers that make UI objects and play recorded input.

#include <memory>

#include "engine/input/input_recording.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "support/world_fixture.hpp"

namespace engine::testing {

class UiTest : public tumbo_test::WorldTest {
 protected:
  UiTest() {
    engine::Screen::SetSize(200, 100);
    canvas = world().CreateGameObject("Canvas")->AddComponent<Canvas>();
    canvas->gameObject().AddComponent<RectTransform>();
    events = world().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  }
  ~UiTest() override { engine::Screen::SetSize(800, 600); }

  /// A child of `parent` (the canvas when null) placed by its centre, in pixels.
  GameObject* MakeRect(const char* name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
    GameObject* o = world().CreateGameObject(name);
    o->transform().SetParent(&(parent != nullptr ? parent : &canvas->gameObject())->transform(), false);
    RectTransform* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->anchoredPosition = centre;
    r->sizeDelta = size;
    return o;
  }

  /// Replays the recording from the next frame on and runs `frames` frames.
  void Play(InputRecording recording, int frames) {
    world().GetSystem<InputSystem>()->SetSource(std::make_unique<RecordingInputSource>(std::move(recording)));
    Step(frames);
  }

  /// A tap of finger 3 at `p`: down in frame 0, up in frame 1.
  static InputRecording Tap(Vector2 p) {
    InputRecording r;
    r.Add(0, InputEvent::TouchDown(3, p));
    r.Add(1, InputEvent::TouchUp(3, p));
    return r;
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace engine::testing
