#pragma once
/// `TouchCovfefe`: wobble, squash and bounce effects that any event can
/// start (`StartCase`). One effect per kind runs at a time (a new one of a
/// kind restarts it); kinds run together. Each effect runs `time` seconds on
/// the routine runner, stepping at the end of each frame, and always ends
/// with its property back at the pose the object woke up with (at once when
/// `time` is 0 or less):
/// - rotation: about the world Z axis, swinging from `valueMaxF` degrees
///   back to the initial angle (a decaying bounce);
/// - scale: x and y oscillating `movementQt` times around the initial
///   scale with a shrinking amplitude towards `valueMax`;
/// - translation: x and y bouncing from `valueMax` back to the initial local
///   position.
/// `Stop` and every enable put the pose back at once, leaving effects
/// running.

#include <array>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class TouchCovfefe : public engine::MonoBehaviour {
 public:
  enum class EMovement : int { rotation = 0, scale = 1, translation = 2 };

  struct Data {
    EMovement movement = EMovement::rotation;
    engine::Vector2 valueMax{0, 0};
    float valueMaxF = 0;
    float time = 0;
    int movementQt = 0;
    static void Describe(engine::Fields<Data>& f) {
      f.Add("movement", &Data::movement).Add("valueMax", &Data::valueMax).Add("valueMaxF", &Data::valueMaxF);
      f.Add("time", &Data::time).Add("movementQt", &Data::movementQt);
    }
  };

  float _initialOrientation = 0;
  engine::Vector3 _initialPosition{0, 0, 0};
  engine::Vector3 _initialScale{1, 1, 1};
  std::vector<Data> effects;
  bool startOnAwake = false;

  /// (to − from) × 2.7^(u / −0.2) × cos(m × 10 × u²) + from.
  [[nodiscard]] static float Bounce(float from, float to, float u, int m);
  /// (to − from) × (1 − u) × sin(2π × u × m) + from.
  [[nodiscard]] static float Control(float from, float to, float u, int m);

  /// Plays `effects[caseID]`; an index outside the list does nothing.
  void StartCase(int caseID);
  void StartCase(const Data& data);
  void Stop();

  void Awake() override;
  void OnEnable() override;

  static void Describe(engine::Fields<TouchCovfefe>& f);

 private:
  engine::Routine Effect(Data data);
  /// Applies `data` at `t` seconds; at or past its end, the initial value.
  void Apply(const Data& data, float t);

  std::array<engine::RoutineHandle, 3> _running{};
  bool _awake = false;
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::TouchCovfefe::EMovement> {
  using T = Oskavel::Tools::TouchCovfefe::EMovement;
  static constexpr std::pair<T, const char*> values[] = {
      {T::rotation, "rotation"}, {T::scale, "scale"}, {T::translation, "translation"}};
};
