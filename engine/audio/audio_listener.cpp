/*
 * Registers a listener with the world's audio system on enable and unregisters it on disable; both
 * steps are skipped when the world has no such system.
 */
#include "engine/audio/audio_listener.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_COMPONENT(engine::AudioListener, "AudioListener");

void AudioListener::OnEnable() {
  _system = gameObject().world().GetSystem<AudioSystem>();
  if (_system != nullptr) _system->Register(*this);
}

void AudioListener::OnDisable() {
  if (_system != nullptr) _system->Unregister(*this);
}

}  // namespace engine
