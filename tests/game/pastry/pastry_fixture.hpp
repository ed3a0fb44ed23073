/*
 * Writes a scene as JSON, loads it through the scene manager and hands tests direct pointers to
 * the pastry, its rigid body and the recorder. A test calls Load first, then places the pastry,
 * steps the world and compares what was played or reset. Played ids collect in the recorder inside
 * the scene, while resets go through a static pointer into a list of the fixture. Extra fields and
 * objects are spliced into the JSON text, so each test can extend the same level.
 */
#pragma once
/// A small level with real physics for the pastry's tests: a floor, a dead
/// zone tagged "deadzone", two checkpoints (A leads to B), a kinematic
/// carrier moving along +X with a carrier area, a release area, and the
/// pastry with its looks holders. Every selector of the pastry names a
/// recorder controller that writes the played ids in order. The test
/// components register in base_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/physics_components.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/way_point_area.hpp"
#include "support/null_controller.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/playback/controller.hpp"

namespace tumbo_test {

/// A controller that records the ids it is asked to play.
class Recorder : public NullController {
 public:
  // Keeps the order of the calls and repeated ids, so Count gives how often an id was played since
  // the recorder was created.
  std::vector<std::string> played;
  void Play(const std::string& id) override { played.push_back(id); }
  [[nodiscard]] int Count(const std::string& id) const {
    return static_cast<int>(std::count(played.begin(), played.end(), id));
  }
  static void Describe(engine::Fields<Recorder>&) {}
};

class Mover : public engine::MonoBehaviour {
 public:
  engine::Vector3 velocity{0, 0, 0};
  void FixedUpdate() override;
  static void Describe(engine::Fields<Mover>& f) { f.Add("velocity", &Mover::velocity); }
};

/// Counts its resets in a shared journal, by its object's name.
class ResetJournal : public engine::MonoBehaviour, public Oskavel::TumboKruffel::IResetable {
 public:
  // The components are created from the scene's JSON, so they reach the running test's list
  // through this static pointer. It is null while no PastryLevel exists, and Reset then records
  // nothing.
  static inline std::vector<std::string>* journal = nullptr;
  void Reset() override {
    if (journal != nullptr) journal->push_back(name());
  }
  static void Describe(engine::Fields<ResetJournal>&) {}
};

// The pointers below are null until Load has run, so Place and DieInDeadZone need a loaded level.
// Each Load sets them again for the new scene.
class PastryLevel : public WorldTest {
 protected:
  /// Writes the level (with `pastryFields` added to the pastry's `Base` and
  /// `extraObjects` appended to the scene's objects) and loads it as "Level".
  void Load(const std::string& pastryFields = "", const std::string& extraObjects = "");

  /// Places the pastry at `position`, at rest.
  void Place(engine::Vector3 position);
  /// Drops the pastry on the dead zone and steps until it died.
  void DieInDeadZone();
  /// Steps `seconds` of 1/50 s frames.
  void Run(float seconds);

  [[nodiscard]] engine::GameObject& Object(const char* name);
  [[nodiscard]] Oskavel::TumboKruffel::WayPoint_Area& Checkpoint(const char* name) {
    return *Object(name).GetComponent<Oskavel::TumboKruffel::WayPoint_Area>();
  }
  // Reads the spawn object's current world position, which for "CheckpointA" is (-3, 0.5, 0). The
  // checkpoint must have its respawnPosition set.
  [[nodiscard]] engine::Vector3 SpawnOf(const char* checkpoint) {
    return Checkpoint(checkpoint).respawnPosition->transform().position();
  }

  // These three point at components that belong to the scene's objects; the fixture doesn't own
  // them.
  Oskavel::TumboKruffel::Base* pastry = nullptr;
  engine::Rigidbody* body = nullptr;
  Recorder* recorder = nullptr;
  std::vector<std::string> resets;

  // The destructor clears the pointer before `resets` is destroyed. A component that is reset
  // later, while the base fixture is taken down, then can't write into a dead list.
  PastryLevel() { ResetJournal::journal = &resets; }
  ~PastryLevel() override { ResetJournal::journal = nullptr; }
};

// Moves the transform by velocity times the fixed step, without forces: 1 unit per second and a
// step of 0.02 s give 0.02 units a step.
inline void Mover::FixedUpdate() {
  transform().SetPosition(transform().position() + velocity * engine::Time::fixedDeltaTime());
}

// One selector with a single value, so the id played is certain. The id is put into the JSON
// unescaped and must hold no quotes or backslashes.
inline std::string SelectorTo(const char* id) {
  return std::string(R"({"controller": "rec", "selectedValues": [{"selectedValue": ")") + id + R"("}]})";
}

// `pastryFields` lands behind the last field of `Base` and `extraObjects` behind the pastry's
// closing brace. Each must be empty or start with a comma, as in `, "respawnDelay": 0.5`.
inline void PastryLevel::Load(const std::string& pastryFields, const std::string& extraObjects) {
  // The tops of the floor and the dead zone are both at y 0. The floor reaches from x -15 to 25
  // and the dead zone from 57 to 63, so the gap between them keeps a pastry on the floor away from
  // the dead zone. Checkpoint A lies between the pastry's start and checkpoint B, and each spawn
  // point is 3 units before its checkpoint. References such as "pastry#look" name a component by
  // the object's id and its own, so renaming an id means changing its references too.
  const std::string level = R"({"objects": [
    {"name": "Recorder", "id": "rec", "components": [{"type": "Tests.Recorder"}]},
    {"name": "Floor", "position": [5, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 6]}]},
    {"name": "DeadZone", "tag": "deadzone", "position": [60, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [6, 1, 6]}]},
    {"name": "CheckpointA", "id": "cpA", "position": [0, 1, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 3, 3]},
                    {"type": "WayPoint_Area", "respawnPosition": "spawnA", "nextWayPoint": "cpB"}]},
    {"name": "SpawnA", "id": "spawnA", "position": [-3, 0.5, 0]},
    {"name": "CheckpointB", "id": "cpB", "position": [10, 1, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 3, 3]},
                    {"type": "WayPoint_Area", "respawnPosition": "spawnB"}]},
    {"name": "SpawnB", "id": "spawnB", "position": [7, 0.5, 0]},
    {"name": "Carrier", "id": "carrier", "position": [30, 0.5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true},
                    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                    {"type": "ChangeParent_Area", "targetParent": "carrier"},
                    {"type": "Tests.Mover", "velocity": [1, 0, 0]}]},
    {"name": "Release", "position": [20, 1, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 3, 3]},
                    {"type": "ReleaseParent_Area"}]},
    {"name": "Pastry", "id": "pastry", "position": [-6, 0.5, 0],
     "components": [{"type": "Rigidbody", "collisionDetectionMode": "ContinuousDynamic"},
                    {"type": "BoxCollider", "id": "mesh"},
                    {"type": "SphereCollider", "id": "sphere", "enabled": false},
                    {"type": "MeshFilter", "sharedMesh": "meshes/Cube"},
                    {"type": "MeshRenderer", "id": "look"},
                    {"type": "Base", "renderer": "pastry#look", "meshCollider": "pastry#mesh",
                     "sphereCollider": "pastry#sphere", "toDisableOnDeath": ["trail"],
                     "baseRenderer": "body", "toppingRenderer": "topping", "glitterRenderer": "glitter",
                     "decorationRenderer": "decoration",
                     "onDeath": [)" +
                            SelectorTo("death") + R"(], "onRespawn": [)" + SelectorTo("respawn") + R"(],
                     "onLanding": [)" +
                            SelectorTo("landing") + R"(],
                     "onSecondaryLanding": [)" +
                            SelectorTo("hard") + R"(])" + pastryFields + R"(}],
     "children": [
       {"name": "Trail", "id": "trail"},
       {"name": "Body", "id": "body", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Cube"},
                                                      {"type": "MeshRenderer"}]},
       {"name": "Topping", "id": "topping", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Cube"},
                                                            {"type": "MeshRenderer"}]},
       {"name": "Glitter", "id": "glitter", "children": [
         {"name": "OwnGlitter", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]}]},
       {"name": "Decoration", "id": "decoration", "children": [
         {"name": "Holder", "children": [
           {"name": "OwnDecoration", "components": [{"type": "ParticleSystem"},
                                                     {"type": "ParticleSystemRenderer"}]}]},
         {"name": "Leftover"}]}]})" +
                            extraObjects + "]}";
  // The file must exist before the scene manager is asked for the scene by its name.
  content.Write("scenes/Level.json", level);
  world().scenes().LoadSceneNow("Level");
  pastry = Object("Pastry").GetComponent<Oskavel::TumboKruffel::Base>();
  body = pastry->rigidbody();
  recorder = Object("Recorder").GetComponent<Recorder>();
  // This first step belongs to every loaded level, so tests that count physics steps have to
  // include it.
  Step(1, 0.02f);
}

// Searches all objects by name, inactive ones included. If several share the name, the last one
// found is returned, so names that tests look up should be unique. A missing name throws, which
// fails the test with the name in the message instead of returning a null reference.
inline engine::GameObject& PastryLevel::Object(const char* name) {
  engine::GameObject* found = nullptr;
  for (engine::GameObject* o : world().AllObjects()) {
    if (o->name == name) found = o;
  }
  if (found == nullptr) throw std::runtime_error(std::string("no object ") + name);
  return *found;
}

// Sets the body and not the transform, and clears both velocities so that nothing carries over
// from earlier motion. A velocity for the pastry must be set after this call, or it is lost.
inline void PastryLevel::Place(engine::Vector3 position) {
  body->SetPosition(position);
  body->SetVelocity({0, 0, 0});
  body->SetAngularVelocity({0, 0, 0});
}

// Needs gravity on, since the pastry falls from y 1.5 onto the dead zone. Death is recognised by
// the hidden renderer, and the loop gives up after 100 steps, which is 2 s.
inline void PastryLevel::DieInDeadZone() {
  Place({60, 1.5f, 0});
  for (int i = 0; i < 100 && pastry->renderer->enabled(); ++i) Step(1, 0.02f);
  ASSERT_FALSE(pastry->renderer->enabled()) << "the pastry reached the dead zone";
}

// Adding 0.5 rounds to the nearest step, since a float quotient can fall just below the whole
// number: 1.9 s must give 95 steps, not 94.
inline void PastryLevel::Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }

}  // namespace tumbo_test
