#include "engine/animation/legacy_animation.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_COMPONENT(Animation, "Animation");

void Animation::Awake() {
  _states.clear();
  for (const LegacyClip& c : clips) {
    _states.push_back({.name = c.name, .length = c.length, .loop = c.loop});
  }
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
  for (AnimationState& s : _states) s.playing = &s == chosen;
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
  const float dt = Time::deltaTime();
  for (AnimationState& s : _states) {
    if (!s.playing) continue;
    s.time += dt * s.speed;
    if (s.length <= 0) {
      s.time = 0;
      if (!s.loop) s.playing = false;
    } else if (s.loop) {
      s.time = std::fmod(s.time, s.length);
      if (s.time < 0) s.time += s.length;
    } else if (s.time >= s.length) {
      s.time = s.length;
      s.playing = false;
    }
  }
}

}  // namespace engine
