/*
 * Copies a component through its type's field description; the exact type check up front lets one
 * description serve both objects.
 */
#include "toolkit/core/extensions_component.hpp"

#include <exception>
#include <typeinfo>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools::Extensions {

void Extensions_Component::CopyFields(engine::Component& obj, const engine::Component& other) {
  if (typeid(obj) != typeid(other)) throw engine::Error("Type not compatible Exception");
  if (&obj == &other) return;
  const engine::ComponentType& type = obj.type();
  const std::string typeName = type.name.empty() ? typeid(obj).name() : type.name;
  void* self = type.self(&obj);
  const void* source = type.self(const_cast<engine::Component*>(&other));
  engine::CopyContext ctx;
  for (const engine::FieldInfo& field : type.fields) {
    // The try sits inside the loop so that one failing field does not stop those after it; an
    // exception not derived from std::exception still escapes, with earlier fields already copied.
    try {
      field.copy(self, source, ctx);
    } catch (const std::exception&) {
      engine::Log::Error("Can't resolve property : " + field.name + " of " + typeName);
    }
  }
}

}  // namespace Oskavel::Tools::Extensions
