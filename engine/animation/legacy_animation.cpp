/*
 * Moves the clip states of one component through time and shows the result. Rebind builds the
 * states, their started flags and the clips of the binding in the same order, so one index serves
 * all three. Play chooses a state; Update advances the times, applies the pose and fires the
 * events last.
 */
#include "engine/animation/legacy_animation.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_COMPONENT(Animation, "Animation");

void Animation::Rebind() {
  _bound = true;
  _states.clear();
  _started.assign(clips.size(), 0);
  std::vector<const AnimationClip*> files;
  for (const LegacyClip& c : clips) {
    AnimationState state{.name = c.name, .length = c.length, .loop = c.loop};
    if (const AnimationClip* file = c.motion.Get()) {
      if (state.name.empty()) state.name = file->name;
      state.length = file->length;
      state.loop = file->loop;
    }
    _states.push_back(state);
    // A clip without a file still takes a place, as null, to keep the indexes aligned.
    files.push_back(c.motion.Get());
  }
  // Clip i of the binding is state i's.
  _binding.Bind(gameObject(), files);
}

void Animation::Awake() {
  // Binding again here would throw away the states that OnValidate has already made.
  if (!_bound) Rebind();
}

void Animation::Sample() {
  if (_binding.empty()) return;
  _binding.Rest(_pose);
  for (size_t i = 0; i < _states.size(); ++i) {
    if (_states[i].playing) _binding.Sample(static_cast<int>(i), _states[i].time, _pose);
  }
  _binding.Apply(_pose);
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

AnimationState* Animation::GetState(std::string_view name) {
  for (AnimationState& s : _states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
  AnimationState* chosen = GetState(name);
  if (chosen == nullptr) return false;
  for (size_t i = 0; i < _states.size(); ++i) {
    AnimationState& s = _states[i];
    // Playing a state that already runs does not mark it as started again.
    if (&s == chosen && !s.playing) _started[i] = 1;
    s.playing = &s == chosen;
  }
  return true;
}

void Animation::Stop() {
  for (AnimationState& s : _states) {
    s.playing = false;
    s.time = 0;
  }
}

bool Animation::isPlaying() const {
  for (const AnimationState& s : _states) {
    if (s.playing) return true;
  }
  return false;
}

void Animation::Update() {
  struct Moved {
    size_t state;
    float from;
    float to;
    bool started;
  };
  // At most one state plays through `Play`, but code may set more.
  std::vector<Moved> moved;
  const float dt = Time::deltaTime();
  if (!_binding.empty()) _binding.Rest(_pose);
  for (size_t i = 0; i < _states.size(); ++i) {
    AnimationState& s = _states[i];
    if (!s.playing) continue;
    const float from = s.time;
    s.time += dt * s.speed;
    // Taken before the wrap, so the events see the whole move: length 2, time 1.75 and a step of
    // 0.5 give 1.75 to 2.25, while the state's time becomes 0.25.
    const float to = s.time;
    const bool started = _started[i] != 0;
    _started[i] = 0;
    // Handled first because fmod by zero would make the time NaN.
    if (s.length <= 0) {
      s.time = 0;
      if (!s.loop) s.playing = false;
    } else if (s.loop) {
      s.time = std::fmod(s.time, s.length);
      // fmod keeps the sign, so playing backwards to -0.25 in a clip of length 2 gives 1.75.
      if (s.time < 0) s.time += s.length;
    } else if (s.time >= s.length) {
      s.time = s.length;
      s.playing = false;
    }
    if (_binding.empty()) continue;
    _binding.Sample(static_cast<int>(i), s.time, _pose);
    moved.push_back({i, from, to, started});
  }
  if (moved.empty()) return;
  _binding.Apply(_pose);
  for (const Moved& m : moved) {
    // The index is checked again because an event may run code that calls Rebind and leaves fewer
    // states.
    if (m.state < _states.size()) _binding.FireEvents(static_cast<int>(m.state), m.from, m.to, m.started);
  }
}

}  // namespace engine
