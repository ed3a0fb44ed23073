/*
 * Checks when a carrier area takes the pastry and when it lets go. Each test loads the level with
 * `kExtra`, moves a body into the trigger at x 45 and steps the physics so that the entry is
 * noticed. The link is then read from its three sides: the transform's parent, the area's
 * `attached()` and the pastry's `_parent_Area`, which need not agree.
 */
#include "game/pastry/change_parent_area.hpp"

#include <gtest/gtest.h>

#include "game/pastry/pastry_fixture.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::ChangeParent_Area;

/// A still carrier that leaves the pastry dynamic, and a base-tagged body
/// without a `Base`.
constexpr const char* kExtra = R"(,
  {"name": "Loose", "id": "loose", "position": [45, 0.5, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                  {"type": "ChangeParent_Area", "targetParent": "loose", "disableRigidBody": false}]},
  {"name": "Impostor", "tag": "base", "position": [-10, 0.5, 2],
   "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})";

class Carrier : public tumbo_test::PastryLevel {
 protected:
  ChangeParent_Area& Loose() { return *Object("Loose").GetComponent<ChangeParent_Area>(); }
};

TEST_F(Carrier, AttachesOnlyATaggedPastry) {
  struct Case {
    const char* who;
    const char* tag;
    bool attaches;
  };
  for (const Case& c :
       {Case{"Pastry", "base", true}, Case{"Impostor", "base", false}, Case{"Pastry", "Untagged", false}}) {
    // Each case loads its level anew, as the attachment made by the first would otherwise still
    // stand in the next.
    Restart();
    Load("", kExtra);
    engine::GameObject& who = Object(c.who);
    // The tag has to be set before the body enters the trigger, since the area decides during the
    // steps below.
    who.tag = c.tag;
    who.GetComponent<engine::Rigidbody>()->SetPosition({45, 0.5f, 0});
    Step(3, 0.02f);
    EXPECT_EQ(who.transform().parent() == &Object("Loose").transform(), c.attaches) << c.who << " " << c.tag;
    EXPECT_EQ(Loose().attached() != nullptr, c.attaches) << c.who << " " << c.tag;
    EXPECT_EQ(pastry->_parent_Area.Get() != nullptr, c.attaches) << c.who << " " << c.tag;
  }
}

TEST_F(Carrier, WithoutDisablingTheBodyTheAreaKeepsThePastryAndLetsGoAgainWhenDisabled) {
  Load("", kExtra);
  Place({45, 0.5f, 0});
  Step(3, 0.02f);
  ASSERT_EQ(pastry->transform().parent(), &Object("Loose").transform());
  EXPECT_FALSE(body->isKinematic) << "disableRigidBody is off";
  pastry->Jump();
  EXPECT_EQ(pastry->transform().parent(), nullptr);
  EXPECT_EQ(pastry->_parent_Area.Get(), nullptr);
  EXPECT_EQ(Loose().attached(), pastry) << "the area still refers to the pastry";
  // Jumping has already cleared the parent, so it is set again by hand; otherwise the check after
  // disabling would hold without any detaching.
  pastry->transform().SetParent(&Object("Loose").transform(), true);
  Loose().SetEnabled(false);
  EXPECT_EQ(pastry->transform().parent(), nullptr) << "disabling detaches it once more";
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode::ContinuousDynamic);
}

TEST_F(Carrier, AReleaseAreaLetsGoOfTheCurrentCarrier) {
  Load(R"(, "respawnDelay": 1)", kExtra);
  Place({45, 0.5f, 0});
  Step(3, 0.02f);
  ASSERT_EQ(pastry->_parent_Area.Get(), &Loose());
  // x 20 lies inside the release area's box, which spans 19.5 to 20.5.
  Place({20, 0.5f, 0});
  Step(3, 0.02f);
  EXPECT_TRUE(log.Contains("Base Pastry is released by Release")) << log.Text();
  EXPECT_EQ(pastry->transform().parent(), nullptr);
  EXPECT_EQ(pastry->_parent_Area.Get(), nullptr);
}

TEST_F(Carrier, ReleasedByAnotherAreaKeepsTheCurrentOne) {
  Load("", kExtra);
  Place({45, 0.5f, 0});
  Step(3, 0.02f);
  // This carrier starts at x 30 with a box reaching 1 to each side, so it has not touched the
  // pastry at x 45.
  auto* moving = Object("Carrier").GetComponent<ChangeParent_Area>();
  pastry->ReleasedByParent(moving);
  EXPECT_EQ(pastry->_parent_Area.Get(), &Loose());
  moving->ReleaseChild();  // it never attached the pastry
  EXPECT_EQ(pastry->transform().parent(), &Object("Loose").transform());
}

}  // namespace
