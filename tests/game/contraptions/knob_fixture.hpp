#pragma once
// Knob tests: a touch world searching 3D colliders, a receiver that writes
// down what it is told and a controller that writes down what it plays.

#include <string>
#include <vector>

#include "engine/input/input_recording.hpp"
#include "game/contraptions/receivers.hpp"
#include "support/null_controller.hpp"
#include "support/touch_fixture.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/selector.hpp"

namespace knob_test {

struct Note {
  char kind;  // 'p'ress, 'n'otify, 'r'elease
  float value;
  float change;
};

/// Writes every call into `notes`.
class Tape : public Oskavel::TumboKruffel::Nob_Receiver {
 public:
  std::vector<Note> notes;
  void OnNotify(float v, float d) override { notes.push_back({'n', v, d}); }
  void OnPress(float v) override { notes.push_back({'p', v, 0}); }
  void OnRelease(float v) override { notes.push_back({'r', v, 0}); }
};

/// Writes every played id or index into `played`.
class TapeController : public tumbo_test::NullController {
 public:
  std::vector<std::string> played;
  int resources = 100;
  void Play() override { played.emplace_back("*"); }
  void Play(int index) override { played.push_back(std::to_string(index)); }
  void Play(const std::string& id) override { played.push_back(id); }
  [[nodiscard]] int NumResources() const override { return resources; }
};

class KnobTest : public tumbo_test::TouchTest {
 protected:
  KnobTest() { Manager(Oskavel::Tools::TouchEventManager::TouchRange::Dimension_3); }

  Tape* MakeTape(const char* name = "tape") { return world().CreateGameObject(name)->AddComponent<Tape>(); }
  TapeController* MakeController() {
    return world().CreateGameObject("controller")->AddComponent<TapeController>();
  }
  /// A selector playing `id` on `c`.
  static Oskavel::Tools::Selector Plays(TapeController* c, const char* id) {
    Oskavel::Tools::Selector s;
    s.controller = c;
    s.selectedValues.push_back({id, Oskavel::Tools::Selector::PlayType::Play});
    return s;
  }

  /// Finger 5 down at the first point, moved to each next one a frame apart,
  /// lifted the frame after the last (unless `lift` is false).
  static engine::InputRecording Path(const std::vector<engine::Vector2>& points, bool lift = true) {
    engine::InputRecording r;
    r.Add(0, engine::InputEvent::TouchDown(5, points.front()));
    for (size_t i = 1; i < points.size(); ++i) {
      r.Add(static_cast<int>(i), engine::InputEvent::TouchMove(5, points[i]));
    }
    if (lift) r.Add(static_cast<int>(points.size()), engine::InputEvent::TouchUp(5, points.back()));
    return r;
  }
  /// Notifications only.
  static std::vector<Note> Notifies(const Tape& t) {
    std::vector<Note> out;
    for (const Note& n : t.notes) {
      if (n.kind == 'n') out.push_back(n);
    }
    return out;
  }
};

}  // namespace knob_test
