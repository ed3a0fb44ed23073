/*
 * Forwards a component's call to the static save store, so the component itself holds no state.
 */
#include "toolkit/persistence/delete_saves.hpp"

#include "engine/scene/component_type.hpp"
#include "toolkit/persistence/save.hpp"

namespace Oskavel::TumboKruffel {

void DeleteSaves::DeleteAll() { Save::SaveClear(); }

}  // namespace Oskavel::TumboKruffel

TUMBO_COMPONENT(Oskavel::TumboKruffel::DeleteSaves, "Oskavel.TumboKruffel.DeleteSaves");
