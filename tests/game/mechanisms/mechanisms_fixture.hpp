#pragma once
/// The pastry's test level (pastry_fixture.hpp) with a second floor along
/// z = 10 where the mechanism tests put their volumes, and a journal
/// component that records the pastry's colliders entering and leaving a
/// volume. The journal registers in belts_test.cpp.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/source_tree.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/fields.hpp"
#include "game/pastry/pastry_fixture.hpp"

namespace tumbo_test {

/// Writes "enter <collider type>" and "exit <collider type>" for colliders
/// tagged "base".
class VolumeJournal : public engine::MonoBehaviour {
 public:
  std::vector<std::string> entries;
  void OnTriggerEnter(engine::Collider& other) override { Write("enter ", other); }
  void OnTriggerExit(engine::Collider& other) override { Write("exit ", other); }
  static void Describe(engine::Fields<VolumeJournal>&) {}

 private:
  void Write(const char* what, engine::Collider& other) {
    if (other.CompareTag("base")) entries.push_back(what + other.TypeName());
  }
};

class MechanismLevel : public PastryLevel {
 protected:
  static constexpr float kZ = 10;

  /// Loads the level with `objects` (a JSON list's items, each starting
  /// with a comma) added beside the second floor.
  void LoadWith(const std::string& objects) {
    Load("", R"(, {"name": "MechFloor", "position": [0, -0.5, 10],
                   "components": [{"type": "BoxCollider", "size": [30, 1, 6]}]})" +
                 objects);
  }
  /// The pastry at rest at (x, y, kZ).
  void PlaceAt(float x, float y = 0.5f) { Place({x, y, kZ}); }
  template <class T>
  [[nodiscard]] T& Get(const char* object) {
    T* c = Object(object).GetComponent<T>();
    if (c == nullptr) throw std::runtime_error(std::string("no component on ") + object);
    return *c;
  }
};

/// A scene object item: `, {"name": ..., "id": ..., "position": [...], "components": [...]}`.
inline std::string Item(const std::string& name, const std::string& position, const std::string& components,
                        const std::string& extra = "") {
  return R"(, {"name": ")" + name + R"(", "id": ")" + name + R"(", "position": )" + position +
         R"(, "components": [)" + components + "]" + extra + "}";
}

/// Copies the demo content file `relative` (under content/) into `content`.
inline void CopyDemo(const TempDir& content, const std::string& relative) {
  std::ifstream in(engine::DemoContentDir() / relative);
  std::stringstream text;
  text << in.rdbuf();
  content.Write(relative, text.str());
}

}  // namespace tumbo_test
