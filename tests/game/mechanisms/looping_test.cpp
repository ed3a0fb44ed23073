/*
 * Drives a pastry into looping volumes and checks what happens between entry and release: the
 * pastry is hidden, the loop mesh changes to the displacement material, and that material's y
 * offset runs with the loop time. At the end the pastry shows up at the exit with half its entry
 * velocity and the mesh gets its shared material back. The two materials are static and common to
 * the loopings, so the tests read the progress from Looping itself and not from one object.
 * Further tests cover a carried pastry, a respawn that stops a running looping, and the
 * replacement of the material pair.
 */
#include "game/mechanisms/looping.hpp"

#include <gtest/gtest.h>

#include "game/mechanisms/mechanisms_fixture.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/way_point_area.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::Looping;
using tumbo_test::Item;
using tumbo_test::SelectorTo;
using Strings = std::vector<std::string>;

constexpr float kLoopFrame = 1.0f / 32;

class Loopings : public tumbo_test::MechanismLevel {
 protected:
  /// A looping volume around (x, 3) in the air, its loop mesh, and its exit.
  static std::string LoopingItem(const std::string& name, float x, const std::string& fields,
                                 const std::string& exitAt) {
    // The looping finds its mesh and exit by name, so the three objects must keep the Mesh and
    // Exit endings. The extra fields are pasted in after the exit entry inside the Looping
    // component, so a non-empty text has to begin with a comma.
    return Item(name, "[" + std::to_string(x) + ", 3, 10]",
                R"({"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 3]},
                   {"type": "Looping", "meshRenderer": ")" +
                    name + R"(Mesh", "exit": ")" + name + R"(Exit")" + fields + "}") +
           Item(name + "Mesh", "[" + std::to_string(x) + ", 6, 10]",
                R"({"type": "MeshFilter", "sharedMesh": "meshes/Quad"},
                   {"type": "MeshRenderer", "sharedMaterials": ["materials/LoopTest"]})") +
           Item(name + "Exit", exitAt, "");
  }
  // Writes the material that the loop meshes name before the scene is loaded.
  void LoadLoopings(const std::string& items) {
    content.Write("materials/LoopTest.json", R"({"shader": "Unlit/Color"})");
    LoadWith(items);
  }
  // Reads the static material, so the value belongs to whichever looping last moved it, not to a
  // given object.
  static float Progress() { return Looping::displacement()->GetTextureOffset("_Displacement").y; }
  engine::MeshRenderer& MeshOf(const char* looping) {
    return Get<engine::MeshRenderer>((std::string(looping) + "Mesh").c_str());
  }
};

TEST_F(Loopings, HideThePastryRunTheProgressAndReleaseItAtTheExitWithHalfItsVelocity) {
  struct Case {
    const char* name;
    float loopTime;
    bool reverse;
    std::vector<float> progress;  // frame by frame from the entry
    Strings played;
  };
  const Strings once{"enter", "exit"};
  const Strings slides{"enter", "slide", "slide", "exit"};
  // With a loop time of four frames each frame adds a quarter, so the hidden pastry is seen at
  // five values, 0 to 1, or 1 to 0 in reverse. The slide event comes once per two frames, twice in
  // all. Without a loop time the looping still holds the pastry for one frame, already at its end
  // value, and no slide fires.
  for (const Case& c : {Case{"forwards", 4 * kLoopFrame, false, {0, 0.25f, 0.5f, 0.75f, 1}, slides},
                        Case{"reverse", 4 * kLoopFrame, true, {1, 0.75f, 0.5f, 0.25f, 0}, slides},
                        Case{"no loop time: one frame at the end", 0, false, {1}, once},
                        Case{"no loop time, reverse", 0, true, {0}, once}}) {
    Restart();
    LoadLoopings(LoopingItem("Loop", -8,
                             R"(, "loopTime": )" + std::to_string(c.loopTime) + R"(, "reverse": )" +
                                 (c.reverse ? "true" : "false") +
                                 R"(, "timeIntervalSlide": 0.0625, "onEnter": [)" + SelectorTo("enter") +
                                 R"(], "onExit": [)" + SelectorTo("exit") + R"(], "onSlide": [)" +
                                 SelectorTo("slide") + "]",
                             "[8, 0.5, 10]"));
    auto& looping = Get<Looping>("Loop");
    ASSERT_FALSE(looping.tempListener()->enabled()) << c.name;
    ASSERT_EQ(MeshOf("Loop").sharedMaterial(), Looping::shared()) << c.name;
    PlaceAt(-8, 3);
    body->SetVelocity({4, 0, 0});
    std::vector<float> progress;
    // Steps only until the pastry is hidden, so that the first progress sample below belongs to
    // the entry frame itself.
    for (int frame = 0; frame < 5 && pastry->gameObject().activeSelf(); ++frame) Step(1, kLoopFrame);
    ASSERT_FALSE(pastry->gameObject().activeSelf()) << c.name << ": entered";
    // Samples before stepping, which puts the entry frame's value first in the list. The limit of
    // 20 frames ends the loop if the pastry is never released; the size comparison then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 20 && !pastry->gameObject().activeSelf(); ++frame) {
      progress.push_back(Progress());
      EXPECT_TRUE(looping.running()) << c.name;
      EXPECT_TRUE(looping.tempListener()->enabled()) << c.name;
      EXPECT_EQ(MeshOf("Loop").sharedMaterial(), Looping::displacement()) << c.name;
      Step(1, kLoopFrame);
    }
    ASSERT_EQ(progress.size(), c.progress.size()) << c.name;
    for (size_t i = 0; i < progress.size(); ++i)
      EXPECT_NEAR(progress[i], c.progress[i], 1e-3f) << c.name << i;
    EXPECT_EQ(recorder->played, c.played) << c.name;
    EXPECT_FALSE(looping.running()) << c.name;
    EXPECT_FALSE(looping.tempListener()->enabled()) << c.name;
    EXPECT_EQ(MeshOf("Loop").sharedMaterial(), Looping::shared()) << c.name;
    EXPECT_NEAR(engine::Distance(pastry->transform().position(), {8, 0.5f, 10}), 0, 1e-4f) << c.name;
    // The entry speed of 4 along x must come out as 2. The vertical speed was set to 0 before
    // entry, so a value just below 0 shows that the pastry has fallen only a little and has not
    // gathered speed during the loop.
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, 2, 0.01f) << c.name << ": half the entry velocity";
    EXPECT_LT(v.y, 0) << c.name;
    EXPECT_GT(v.y, -0.3f) << c.name;
  }
}

TEST_F(Loopings, AReleaseCanForceTheRotation) {
  LoadLoopings(LoopingItem("Loop", -8,
                           R"(, "loopTime": 0.1, "forceBaseRotationOnRelease": true,
                               "rotationToForceOnRelease": [0, 90, 0])",
                           "[8, 0.5, 10]"));
  // Starts with a roll of 45 degrees that the forced rotation has to remove. A turn of 90 degrees
  // about y points forward along +x and leaves up alone; checking both axes catches a leftover
  // roll, which forward alone would miss.
  pastry->transform().SetRotation(engine::Euler(0, 0, 45));
  PlaceAt(-8, 3);
  Run(0.3f);
  ASSERT_TRUE(pastry->gameObject().activeSelf());
  EXPECT_NEAR(engine::Angle(pastry->transform().forward(), {1, 0, 0}), 0, 0.5f);
  EXPECT_NEAR(engine::Angle(pastry->transform().up(), {0, 1, 0}), 0, 0.5f);
}

TEST_F(Loopings, HideTheCarriedPastryAndLeaveItsCarrier) {
  LoadLoopings(LoopingItem("Loop", -8, R"(, "loopTime": 10)", "[8, 0.5, 10]") +
               Item("Cart", "[-12, 3, 10]", ""));
  engine::GameObject& cart = Object("Cart");
  // The body is kinematic so that it follows its parent's transform. With a zero local position
  // the pastry sits at the cart's centre.
  pastry->SetKinematic(true);
  pastry->transform().SetParent(&cart.transform(), false);
  pastry->transform().SetLocalPosition({0, 0, 0});
  // The first step happens with the cart at x = -12, outside the volume that spans -9 to -7.
  // Moving the cart to -8 afterwards makes a real entry.
  Step(1, kLoopFrame);
  cart.transform().SetPosition({-8, 3, 10});
  Step(2, kLoopFrame);
  EXPECT_TRUE(Get<Looping>("Loop").running());
  EXPECT_FALSE(pastry->gameObject().activeSelf());
  EXPECT_TRUE(cart.activeSelf()) << "the carrier stays";
  EXPECT_EQ(cart.transform().position(), Vector3(-8, 3, 10));
  // The loop lasts 10 s and has run for two frames at most, yet the pastry is already at the exit:
  // it is moved there on entry and merely shown again at release.
  EXPECT_NEAR(engine::Distance(pastry->transform().position(), {8, 0.5f, 10}), 0, 1e-4f);
}

TEST_F(Loopings, RegisterOncePerCheckpointAndARespawnThereStopsThem) {
  // The first looping releases the pastry into the second, which runs long.
  LoadLoopings(LoopingItem("First", -8, R"(, "loopTime": 0.1)", "[-3, 3, 10]") +
               LoopingItem("Second", -3, R"(, "loopTime": 30)", "[8, 0.5, 10]"));
  auto& first = Get<Looping>("First");
  auto& second = Get<Looping>("Second");
  auto& checkpoint = Checkpoint("CheckpointA");
  const auto registered = [&] {
    // Names in list order, so the comparison below checks the order and also finds duplicates.
    Strings names;
    for (const auto& entry : checkpoint.toResetOnDeath) names.push_back(entry->name());
    return names;
  };
  Place({0, 0.5f, 0});
  Step(2, 0.02f);
  // The loopings are expected to register with the pastry's last checkpoint, so one must be
  // reached before the first entry.
  ASSERT_EQ(pastry->LastWaypoint(), &checkpoint);
  // The second pass enters both loopings again under the same checkpoint; the list must still hold
  // each name once.
  for (int pass = 0; pass < 2; ++pass) {
    PlaceAt(-8, 3);
    // The first loop takes 0.1 s and releases the pastry at (-3, 3, 10), the centre of the second
    // volume, so after 0.3 s the first has ended and the second is running.
    Run(0.3f);
    EXPECT_FALSE(first.running()) << pass;
    EXPECT_TRUE(second.running()) << pass;
    EXPECT_EQ(first.waypointToReset.Get(), &checkpoint);
    EXPECT_EQ(second.waypointToReset.Get(), &checkpoint);
    EXPECT_EQ(registered(), (Strings{"First", "Second"})) << pass;
    // The pastry dies while hidden in the second looping. That one lasts 30 s, so if it has
    // stopped after 1.1 s the respawn did it, not the end of its time.
    pastry->ForceDeath();
    Run(1.1f);
    EXPECT_FALSE(second.running()) << pass;
    EXPECT_TRUE(pastry->gameObject().activeSelf()) << pass;
    EXPECT_FALSE(second.tempListener()->enabled()) << pass;
    EXPECT_EQ(MeshOf("Second").sharedMaterial(), Looping::shared()) << pass;
    EXPECT_NEAR(engine::Distance(pastry->transform().position(), SpawnOf("CheckpointA")), 0, 0.05f) << pass;
  }
}

TEST_F(Loopings, AResetClearsTheThirdComponentOfTheDisplacementVector) {
  LoadLoopings(LoopingItem("Loop", -8, "", "[8, 0.5, 10]"));
  // The vector and the texture offset go by the same name but are kept as separate values. Reset
  // turns the vector's 3 into 0 and must leave its other components and the offset as they were.
  Looping::displacement()->SetVector("_Displacement", {1, 2, 3, 4});
  Looping::displacement()->SetTextureOffset("_Displacement", {0.5f, 0.7f});
  Get<Looping>("Loop").Reset();
  EXPECT_EQ(Looping::displacement()->GetVector("_Displacement"), engine::Vector4(1, 2, 0, 4));
  EXPECT_EQ(Looping::displacement()->GetTextureOffset("_Displacement"), engine::Vector2(0.5f, 0.7f))
      << "the offset the loop moves is left";
}

TEST_F(Loopings, ShareOneMaterialPairThatALoopingWithAnotherMaterialReplaces) {
  content.Write("materials/Other.json", R"({"shader": "Unlit/Color"})");
  LoadLoopings(LoopingItem("A", -8, "", "[8, 0.5, 10]") + LoopingItem("B", -3, "", "[8, 0.5, 10]"));
  // A and B use the same content material, so they share one pair: that material and an instance
  // made from it, which carries its name with a suffix.
  const auto pair = Looping::displacement();
  EXPECT_EQ(Looping::shared(), MeshOf("A").sharedMaterial());
  EXPECT_EQ(Looping::shared(), MeshOf("B").sharedMaterial());
  EXPECT_NE(pair, Looping::shared());
  EXPECT_EQ(pair->name, Looping::shared()->name + " (Instance)");
  engine::GameObject* c = world().CreateGameObject("C");
  auto* mesh = c->AddComponent<engine::MeshRenderer>();
  mesh->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Color"));
  // The object is deactivated before the component is added, so that the mesh renderer can be
  // assigned before the looping is created. On an active object the looping would start without
  // its mesh.
  c->SetActive(false);
  c->AddComponent<Looping>()->meshRenderer = mesh;
  EXPECT_EQ(Looping::displacement(), pair) << "not yet created";
  c->SetActive(true);
  // Activation creates the looping, and its different material replaces both halves of the static
  // pair, for the loopings already in the level too.
  EXPECT_EQ(Looping::shared(), mesh->sharedMaterial());
  EXPECT_NE(Looping::displacement(), pair);
}

}  // namespace
