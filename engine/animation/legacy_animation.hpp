#pragma once
/// The legacy clip player: a component with named clips, one of them the
/// default (`clip`), each played through its `AnimationState`.
///
/// A state's `time` is seconds into its clip; it grows by frame time × `speed`
/// in every `Update` while the state plays. A looping clip wraps into
/// [0, length); another stops playing when it reaches its length (time stays
/// there). States are made when the component wakes, one per clip, in clip
/// order; `playAutomatically` plays the default clip each time the component
/// is enabled. Setting `time` on a state only moves it: a playing state
/// shows that time at the next update (speed 0 scrubs), and `Sample` shows
/// every playing state's time at once.
///
/// Clips with a clip file (`motion`) drive their channels as the animator's
/// do (clip_binding.hpp), bound when the fields are set or on waking (a
/// binding error fails the scene load, or is logged for a player made by
/// code); each takes its name (when it has none), length and loop flag from
/// the file. In `Update`, after the times move, the pose of the playing
/// states is written, in clip order, a later clip overriding what it
/// animates (a state that stopped at its end this update is written at its
/// end), then the events each playing state moved over fire, as
/// animation_clip.hpp says.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip_binding.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

struct LegacyClip {
  std::string name;
  /// The clip file ("asset:clips/Name"); none for a clip that only keeps time.
  Handle<AnimationClip> motion{};
  /// Seconds.
  float length = 1;
  bool loop = false;

  static void Describe(Fields<LegacyClip>& f) {
    f.Add("name", &LegacyClip::name).Add("motion", &LegacyClip::motion);
    f.Add("length", &LegacyClip::length).Add("loop", &LegacyClip::loop);
  }
};

struct AnimationState {
  std::string name;
  /// Seconds into the clip.
  float time = 0;
  /// The clip's length in seconds.
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool playing = false;

  /// `time` / `length`; 0 for a clip of length 0.
  [[nodiscard]] float normalizedTime() const { return length > 0 ? time / length : 0; }
};

class Animation : public Component {
 public:
  /// The default clip's name.
  std::string clip;
  std::vector<LegacyClip> clips;
  bool playAutomatically = true;

  /// The state of the clip called `name`, or null.
  [[nodiscard]] AnimationState* GetState(std::string_view name);
  /// The state of the default clip, or null when there is none.
  [[nodiscard]] AnimationState* defaultState() { return GetState(clip); }
  /// Plays the default clip from its current time; false when there is none.
  bool Play();
  /// Plays a clip from its current time, stopping the others; false when
  /// there is no such clip.
  bool Play(std::string_view name);
  /// Stops every state and rewinds it to 0.
  void Stop();
  [[nodiscard]] bool isPlaying() const;
  /// Writes the pose of every playing state at its time now (no events).
  void Sample();
  /// Makes the states and binds the clips again.
  void Rebind();

  void OnValidate() override { Rebind(); }
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void Describe(Fields<Animation>& f) {
    f.Add("clip", &Animation::clip).Add("clips", &Animation::clips);
    f.Add("playAutomatically", &Animation::playAutomatically);
  }

 private:
  std::vector<AnimationState> _states;
  /// Per state: started playing since the last update.
  std::vector<uint8_t> _started;
  ClipBinding _binding;
  ClipBinding::Pose _pose;
  bool _bound = false;
};

}  // namespace engine
