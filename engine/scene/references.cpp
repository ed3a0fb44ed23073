/*
 * Keeps one set, shared by the whole program, of component instance and field pairs already
 * reported, so a repeated problem is logged once. A world teardown hook empties it.
 */
#include "engine/scene/references.hpp"

#include <set>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"

namespace engine::detail {
namespace {

std::set<std::pair<int, std::string>>& Reported() {
  static std::set<std::pair<int, std::string>> reported;
  // Initialised on first use, so the hook is added a single time.
  static const bool hooked = [] {
    World::AddTeardownHook([] { Reported().clear(); });
    return true;
  }();
  (void)hooked;
  return reported;
}

}  // namespace

void ReportOnce(const Component& owner, const char* field, const std::string& problem) {
  if (!Reported().emplace(owner.GetInstanceID(), field).second) return;
  Log::Error(owner.name() + " (" + owner.TypeName() + "): " + problem);
}

}  // namespace engine::detail
