/*
 * Keeps the table that turns component type names into their records. Register files each record
 * under its dotted name and, when that has a dot, under its last segment as well. Find tries the
 * dotted name first and accepts a short one only when it is unique. The maps hold addresses, so a
 * registered record must outlive its use here.
 */
#include "engine/scene/component_type.hpp"

#include <algorithm>
#include <map>

#include "engine/core/log.hpp"

namespace engine {
namespace {

struct Registry {
  std::map<std::string, const ComponentType*, std::less<>> byName;
  std::map<std::string, std::vector<const ComponentType*>, std::less<>> byShortName;
};

// Built on first call, so registrars running during static initialisation can use it in whatever
// order they run.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string ShortName(const std::string& dotted) {
  const size_t dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

}  // namespace

void ComponentType::Register(const ComponentType& type) {
  Registry& r = TheRegistry();
  r.byName[type.name] = &type;
  const std::string shortName = ShortName(type.name);
  if (shortName != type.name) r.byShortName[shortName].push_back(&type);
}

const ComponentType* ComponentType::Find(std::string_view name) {
  const Registry& r = TheRegistry();
  if (const auto it = r.byName.find(name); it != r.byName.end()) return it->second;
  // With "A.Base" and "B.Base" registered, "Base" has two entries and finds nothing.
  if (const auto it = r.byShortName.find(name); it != r.byShortName.end() && it->second.size() == 1) {
    return it->second.front();
  }
  return nullptr;
}

std::vector<const ComponentType*> ComponentType::All() {
  std::vector<const ComponentType*> out;
  for (const auto& [name, type] : TheRegistry().byName) out.push_back(type);
  return out;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

}  // namespace engine
