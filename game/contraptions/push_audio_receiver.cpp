/*
 * Forwards a push notification to a sound emitter whose handle is read again each time, not
 * cached.
 */
#include "game/contraptions/push_audio_receiver.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(PushAudio_Receiver, "Oskavel.TumboKruffel.PushAudio_Receiver");

void PushAudio_Receiver::OnNotify() {
  if (Tools::SoundEmitter* emitter = _soundEmitter.Get()) emitter->Play();
}

}  // namespace Oskavel::TumboKruffel
