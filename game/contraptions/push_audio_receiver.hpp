#pragma once
/// `PushAudio_Receiver`: a push notification plays its `SoundEmitter`.
/// Without one it does nothing.

#include "engine/core/handle.hpp"
#include "game/contraptions/receivers.hpp"
#include "toolkit/playback/sound_emitter.hpp"

namespace Oskavel::TumboKruffel {

class PushAudio_Receiver : public Push_Receiver {
 public:
  engine::Handle<Tools::SoundEmitter> _soundEmitter;

  static void Describe(engine::Fields<PushAudio_Receiver>& f) {
    f.Add("_soundEmitter", &PushAudio_Receiver::_soundEmitter);
  }
  void OnNotify() override;
};

}  // namespace Oskavel::TumboKruffel
