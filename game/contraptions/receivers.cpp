/*
 * Answers the position query for the receiver bases. IReceiver has no transform of its own, so
 * each base reads the one from its component side, at call time, and a moving receiver reports its
 * current place.
 */
#include "game/contraptions/receivers.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Push_Receiver, "Oskavel.TumboKruffel.Push_Receiver");
TUMBO_COMPONENT(Nob_Receiver, "Oskavel.TumboKruffel.Nob_Receiver");
TUMBO_COMPONENT(Switch_Receiver, "Oskavel.TumboKruffel.Switch_Receiver");

engine::Vector3 Push_Receiver::worldPosition() const { return transform().position(); }
engine::Vector3 Nob_Receiver::worldPosition() const { return transform().position(); }
engine::Vector3 Switch_Receiver::worldPosition() const { return transform().position(); }

}  // namespace Oskavel::TumboKruffel
