/*
 * Builds small levels from JSON text and checks how belts carry the pastry, how knob changes and
 * the slow-down set their speed, and how that speed scrolls a strip's texture. The fixture writes
 * the strip's material, loads a level and then steps it by seconds or by single frames. Tests that
 * loop over cases call Restart before loading again, so cases share no level or speed. A journal
 * on the belt's volume records colliders entering and leaving, which shows when the pastry is
 * picked up and let go.
 */
#include <gtest/gtest.h>

#include "engine/scene/component_type.hpp"
#include "engine/scene/operations.hpp"
#include "game/mechanisms/belt.hpp"
#include "game/mechanisms/mechanisms_fixture.hpp"
#include "game/mechanisms/scrolling_uvs.hpp"
#include "game/pastry/base.hpp"

namespace tumbo_test {
// Makes the journal available to the scene text under the type name "Tests.VolumeJournal".
TUMBO_COMPONENT(VolumeJournal, "Tests.VolumeJournal");
}  // namespace tumbo_test

namespace {

using engine::Vector2;
using engine::Vector3;
using Oskavel::TumboKruffel::Belt;
using Oskavel::TumboKruffel::BeltStairs;
using Oskavel::TumboKruffel::Nob_Receiver;
using Oskavel::TumboKruffel::ScrollingUVs;
using tumbo_test::Item;
using Strings = std::vector<std::string>;

class Belts : public tumbo_test::MechanismLevel {
 protected:
  /// A belt volume from x = -5 to 5 carrying towards "End" at (endX, 0.5),
  /// driving the texture of "Strip", plus `more` objects.
  void LoadBelt(const std::string& beltFields, float endX = 3, const std::string& more = "") {
    // Written before the load because the Strip object's renderer names this material. The
    // beltFields text is pasted into the still open Belt object, so it must be empty or begin with
    // a comma.
    content.Write("materials/Strip.json", R"({"shader": "Unlit/Texture"})");
    LoadWith(Item("Belt", "[0, 0.5, 10]",
                  R"({"type": "BoxCollider", "isTrigger": true, "size": [10, 1.5, 3]},
                     {"type": "Tests.VolumeJournal"},
                     {"type": "Belt", "endPoint": "End", "scrollingUV": "Strip#uv")" +
                      beltFields + "}") +
             Item("End", "[" + std::to_string(endX) + ", 0.5, 10]", "") +
             Item("Strip", "[0, 3, 10]",
                  R"({"type": "MeshFilter", "sharedMesh": "meshes/Quad"},
                     {"type": "MeshRenderer", "sharedMaterials": ["materials/Strip"]},
                     {"type": "ScrollingUVs", "id": "uv"})") +
             more);
    // Refers to the level just loaded; after a Restart it is stale until LoadBelt runs again.
    belt = &Get<Belt>("Belt");
  }
  Belt* belt = nullptr;
};

TEST_F(Belts, CarryThePastryTowardsTheEndPointAtTheirSpeedAndNeverPastIt) {
  struct Case {
    const char* name;
    float initialSpeed;
    float endX;
    float expectedX;
  };
  // One second from x = 0: speed 1 arrives at 1, while speed 2 would arrive at 2 but is held at
  // the end point at 1. Speed -1 goes away from the end to -1.
  for (const Case& c : {Case{"towards the end", 1, 3, 1}, Case{"stops on the end", 2, 1, 1},
                        Case{"negative speed moves away", -1, 3, -1}, Case{"still", 0, 3, 0}}) {
    Restart();
    LoadBelt(R"(, "initialSpeed": )" + std::to_string(c.initialSpeed), c.endX);
    PlaceAt(0);
    Run(1);
    EXPECT_NEAR(pastry->transform().position().x, c.expectedX, 0.05f) << c.name;
    EXPECT_NEAR(pastry->transform().position().z, kZ, 0.01f) << c.name;
    EXPECT_EQ(belt->base(), &pastry->gameObject()) << c.name;
    // The belt hands its speed to the strip, so texture and pastry move together; the comparison
    // is exact because it is the same value.
    EXPECT_EQ(Get<ScrollingUVs>("Strip").speedCoef, belt->speed) << c.name;
  }
}

TEST_F(Belts, KnobChangesAndTheSlowDownBoundTheSpeed) {
  struct Case {
    const char* name;
    float initialSpeed;
    float speedDropBySecond;
    std::vector<float> changes;
    float seconds;
    float expected;
  };
  // With speedMax 1, 0.6 + 0.6 = 1.2 is bounded to 1, and a third change leaves it there. Going
  // down, 0.6 - 1 = -0.4, and the next -1 would give -1.4 but stops at -1. A drop of 0.5 over 2.1
  // seconds would pass zero by 0.05, yet the speed ends at 0.
  for (const Case& c :
       {Case{"changes add up to speedMax and stay there", 0, 0, {0.6f, 0.6f, 0.6f}, 0, 1},
        Case{"negative changes reverse down to -speedMax", 0, 0, {0.6f, -1, -1, -1}, 0, -1},
        Case{"no drop keeps the speed", 1, 0, {}, 3, 1},
        Case{"drop 0.5 halves 1 in a second", 1, 0.5f, {}, 1, 0.5f},
        Case{"and reaches 0 in two", 1, 0.5f, {}, 2.1f, 0}, Case{"and stays at 0", 1, 0.5f, {}, 4, 0},
        Case{"a negative speed slows towards 0 too", 0, 0.5f, {-1}, 1, -0.5f}}) {
    Restart();
    LoadBelt(R"(, "speedMax": 1, "initialSpeed": )" + std::to_string(c.initialSpeed) +
             R"(, "speedDropBySecond": )" + std::to_string(c.speedDropBySecond));
    EXPECT_NEAR(belt->speed, c.initialSpeed, 0.02f) << c.name;
    Nob_Receiver& receiver = *belt;
    // The second argument is the change that is added to the speed. All changes arrive before time
    // advances, so the slow-down starts from their bounded sum.
    for (float change : c.changes) receiver.OnNotify(0.5f, change);
    Run(c.seconds);
    EXPECT_NEAR(belt->speed, c.expected, 0.03f) << c.name;
  }
}

TEST_F(Belts, InitSpeedAtDefaultIsAnOperationThatRestoresTheInitialSpeed) {
  LoadBelt(R"(, "initialSpeed": 0.4)");
  // Moves the speed away from 0.4 first, so that the operation has something to restore.
  belt->OnNotify(0, 0.5f);
  const engine::OperationInfo* op = engine::FindOperation(*belt, "InitSpeedAtDefault");
  ASSERT_NE(op, nullptr);
  op->Invoke(*belt);
  EXPECT_FLOAT_EQ(belt->speed, 0.4f);
}

TEST_F(Belts, StairsRunAtFullSpeedForAFewFramesAfterTheKnobMovesThenSlowDown) {
  content.Write("materials/Strip.json", R"({"shader": "Unlit/Texture"})");
  LoadWith(Item("Stairs", "[0, 0.5, 10]",
                R"({"type": "BoxCollider", "isTrigger": true, "size": [10, 1.5, 3]},
                   {"type": "BeltStairs", "endPoint": "End", "speedMax": 2, "speedDropBySecond": 10})") +
           Item("End", "[3, 0.5, 10]", ""));
  auto& stairs = Get<BeltStairs>("Stairs");
  EXPECT_EQ(stairs.speed, 0) << "nothing sets the speed at the start";
  stairs.OnNotify(0, 0);
  EXPECT_EQ(stairs.speed, 0) << "no change, no speed";
  // The size of the turn does not matter here, just its sign: -0.01 gives the full -2.
  stairs.OnNotify(0, -0.01f);
  EXPECT_EQ(stairs.speed, -2) << "full speed in the direction of the turn";
  std::vector<float> speeds;
  // Frames 1 to 4 keep the full speed. After that each step of 0.02 s at a drop of 10 takes off
  // 0.2, so frame 5 gives -1.8 and frame 6 gives -1.6. The list index is one less than the frame
  // number.
  for (int frame = 1; frame <= 6; ++frame) {
    Step(1, 0.02f);
    speeds.push_back(stairs.speed);
  }
  EXPECT_EQ(speeds[0], -2);
  EXPECT_EQ(speeds[3], -2) << "the fourth frame after the change";
  EXPECT_NEAR(speeds[4], -1.8f, 1e-4f) << "the fifth frame slows";
  EXPECT_NEAR(speeds[5], -1.6f, 1e-4f);
}

TEST_F(Belts, ScrollingUVsMovesTheOffsetOfTheRenderersOwnMaterial) {
  struct Case {
    const char* name;
    bool rendererEnabled;
    int materialIndex;
    Vector2 rate;
    float speedCoef;
    const char* scrolled;
    Vector2 expected;  // after 0.2 s
  };
  // The expected move is rate × speedCoef × 0.2 s: for the first case 1 × 2 × 0.2 = 0.4 and 0.5 ×
  // 2 × 0.2 = 0.2. A rate of 10 reaches 2, so the offset is not wrapped back into 0 to 1.
  for (const Case& c :
       {Case{"main texture", true, 0, {1, 0.5f}, 2, "_MainTex", {0.4f, 0.2f}},
        Case{"disabled renderer scrolls the bump map", false, 0, {1, 0}, 1, "_BumpMap", {0.2f, 0}},
        Case{"second material", true, 1, {0, 1}, 1, "_MainTex", {0, 0.2f}},
        Case{"grows without bound", true, 0, {10, 0}, 1, "_MainTex", {2, 0}},
        Case{"negative speed", true, 0, {1, 0}, -1, "_MainTex", {-0.2f, 0}}}) {
    Restart();
    content.Write("materials/Strip.json", R"({"shader": "Unlit/Texture"})");
    LoadWith(Item("Strip", "[0, 3, 10]",
                  R"({"type": "MeshFilter", "sharedMesh": "meshes/Quad"},
                     {"type": "MeshRenderer", "enabled": )" +
                      std::string(c.rendererEnabled ? "true" : "false") +
                      R"(, "sharedMaterials": ["materials/Strip", "materials/Strip"]},
                     {"type": "ScrollingUVs", "materialIndex": )" +
                      std::to_string(c.materialIndex) + R"(, "uvAnimationRate": [)" +
                      std::to_string(c.rate.x) + ", " + std::to_string(c.rate.y) + R"(], "speedCoef": )" +
                      std::to_string(c.speedCoef) + "}"));
    auto& renderer = Get<engine::MeshRenderer>("Strip");
    // Subtracted below, so that any scrolling done before the timed run does not count.
    const Vector2 start = renderer.materials()[c.materialIndex]->GetTextureOffset(c.scrolled);
    Run(0.2f);
    const engine::Material& m = *renderer.materials()[c.materialIndex];
    const Vector2 moved = m.GetTextureOffset(c.scrolled) - start;
    EXPECT_NEAR(moved.x, c.expected.x, 0.02f) << c.name;
    EXPECT_NEAR(moved.y, c.expected.y, 0.02f) << c.name;
    EXPECT_EQ(Get<ScrollingUVs>("Strip").uvOffset(), m.GetTextureOffset(c.scrolled)) << c.name;
    const char* other = std::string(c.scrolled) == "_MainTex" ? "_BumpMap" : "_MainTex";
    EXPECT_EQ(m.GetTextureOffset(other), Vector2(0, 0)) << c.name;
    // Both slots name the same material asset, so an offset of zero in the other slot shows that
    // the scrolling touched one instance and not the shared asset. The expression 1 -
    // materialIndex relies on there being exactly two slots.
    EXPECT_EQ(renderer.materials()[1 - c.materialIndex]->GetTextureOffset(c.scrolled), Vector2(0, 0))
        << c.name;
  }
}

TEST_F(Belts, AMaterialIndexOutsideTheRendererIsReportedOnce) {
  content.Write("materials/Strip.json", R"({"shader": "Unlit/Texture"})");
  LoadWith(Item("Strip", "[0, 3, 10]",
                R"({"type": "MeshFilter", "sharedMesh": "meshes/Quad"},
                   {"type": "MeshRenderer", "sharedMaterials": ["materials/Strip"]},
                   {"type": "ScrollingUVs", "materialIndex": 3})"));
  Run(0.1f);
  // The component keeps running with the bad index, so a count of exactly 1 rules out a message
  // repeated on later frames.
  EXPECT_EQ(log.Count("materialIndex 3 is outside the renderer's 1 materials"), 1) << log.Text();
  EXPECT_EQ(Get<engine::MeshRenderer>("Strip").materials()[0]->mainTextureOffset(), Vector2(0, 0));
}

TEST_F(Belts, ADeadOrHiddenPastryIsNoLongerCarried) {
  struct Case {
    const char* name;
    void (*leave)(Oskavel::TumboKruffel::Base&);
  };
  for (const Case& c :
       {Case{"dead", [](Oskavel::TumboKruffel::Base& b) { b.ForceDeath(); }},
        Case{"hidden", [](Oskavel::TumboKruffel::Base& b) { b.gameObject().SetActive(false); }}}) {
    Restart();
    LoadBelt(R"(, "initialSpeed": 1)");
    PlaceAt(0);
    Run(0.2f);
    ASSERT_EQ(belt->base(), &pastry->gameObject()) << c.name;
    c.leave(*pastry);
    // Taken right after leaving and compared exactly later: not even a small push from the belt is
    // allowed.
    const float x = pastry->transform().position().x;
    // Asked before another step runs, so the belt cannot depend on the next physics step to notice
    // that the pastry has gone.
    EXPECT_EQ(belt->base(), nullptr) << c.name << ": gone at once";
    Run(0.5f);
    EXPECT_EQ(pastry->transform().position().x, x) << c.name;
    EXPECT_EQ(belt->base(), nullptr) << c.name;
    EXPECT_EQ(Get<tumbo_test::VolumeJournal>("Belt").entries,
              (Strings{"enter BoxCollider", "exit BoxCollider"}))
        << c.name;
  }
}

TEST_F(Belts, SwitchingThePastrysColliderOnABeltLeavesAndEntersWithoutAGap) {
  LoadBelt(R"(, "initialSpeed": 1)", 4,
           Item("Switch", "[1.5, 0.5, 10]",
                R"({"type": "BoxCollider", "isTrigger": true, "size": [0.5, 1.5, 3]},
                   {"type": "SwitchBaseCollider_Area", "colliderToUse": "SphereCollider"})"));
  // The switch volume spans x from 1.25 to 1.75, and the belt's end at 4 lies well beyond it, so
  // the pastry changes colliders while it is still being carried.
  PlaceAt(0);
  // One step lets the belt pick the pastry up before the loop starts demanding it on each frame.
  Step(1, 0.02f);
  for (int frame = 0; frame < 100; ++frame) {
    Step(1, 0.02f);
    ASSERT_EQ(belt->base(), &pastry->gameObject()) << "frame " << frame;
  }
  EXPECT_TRUE(pastry->sphereCollider->enabled());
  EXPECT_FALSE(pastry->meshCollider->enabled());
  Strings entries = Get<tumbo_test::VolumeJournal>("Belt").entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], "enter BoxCollider");
  // The old collider's exit and the new one's enter may come in either order, so the last two
  // entries are sorted before comparing. The first is checked separately and stays in place.
  std::sort(entries.begin() + 1, entries.end());
  EXPECT_EQ(entries, (Strings{"enter BoxCollider", "enter SphereCollider", "exit BoxCollider"}));
  // 101 steps of 0.02 s at speed 1 make 2.02, so a single lost stretch of carrying would show up
  // here.
  EXPECT_NEAR(pastry->transform().position().x, 2.02f, 0.06f) << "carried all along";
}

}  // namespace
