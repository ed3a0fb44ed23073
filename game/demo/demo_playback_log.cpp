/*
 * Polls audio sources, particle systems and movers once per `LateUpdate` and logs what differs
 * from the previous call. A sound that starts and ends between two calls, or restarts while still
 * playing, is therefore not reported.
 */
#include "game/demo/demo_playback_log.hpp"

#include <cstdio>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(DemoPlaybackLog, "Oskavel.TumboKruffel.DemoPlaybackLog");

namespace {

/// True once per start: `now` playing while it was not.
bool Started(std::map<int, bool>& seen, int id, bool now) {
  // `operator[]` adds false for an unknown id, so something already playing when first seen counts
  // as a start.
  const bool was = seen[id];
  seen[id] = now;
  return now && !was;
}

}  // namespace

void DemoPlaybackLog::LateUpdate() {
  for (engine::AudioSource* s : gameObject().world().FindObjectsOfType<engine::AudioSource>()) {
    // `Started` runs before the clip check, so a source playing without a clip is still recorded
    // as playing.
    if (Started(_playing, s->GetInstanceID(), s->isPlaying()) && s->clip)
      engine::Log::Info("Sound " + s->clip->name() + " on " + s->gameObject().name);
  }
  for (engine::ParticleSystem* p : gameObject().world().FindObjectsOfType<engine::ParticleSystem>()) {
    if (Started(_playing, p->GetInstanceID(), p->isEmitting())) engine::Log::Info("Effect " + p->gameObject().name + " plays");
  }
  for (const auto& handle : movers) {
    const engine::GameObject* mover = handle.Get();
    if (mover == nullptr) continue;
    const float x = mover->transform().position().x;
    auto [it, fresh] = _motion.try_emplace(mover->GetInstanceID(), x, 0.0f);
    auto& [lastX, lastStep] = it->second;
    const float step = x - lastX;
    // Positions 0, 2, 1.5 give steps 2 and −0.5; the signs differ, so the log says 2.0, the last x
    // before the reversal.
    if (!fresh && step != 0 && lastStep != 0 && (step > 0) != (lastStep > 0)) {
      char at[32] = {};
      std::snprintf(at, sizeof at, "%.1f", lastX);
      engine::Log::Info(mover->name + " turns at " + at);
    }
    // A pause keeps the last real step, so a mover that rests at its end point and then comes back
    // still counts as turning.
    if (step != 0) lastStep = step;
    lastX = x;
  }
}

}  // namespace Oskavel::TumboKruffel
