/*
 * Checks how a change of game state switches components on and off. A test writes a state database
 * into the content, spawns a component that records its callbacks, and steps the world so that the
 * component starts and takes up the default state A. It then asks the GameStates singleton for
 * another state and compares the recorded calls, the enabled flag and the object lists per state.
 * The database has to be written before the first spawn, because starting a component already
 * applies the current state to it.
 */
#include "toolkit/flow/game_states.hpp"

#include <gtest/gtest.h>

#include "engine/scene/component_type.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/flow/state_able.hpp"

namespace Tests {

// The overrides call the base class first, so the normal handling still runs and the record only
// adds to it. The argument is kept in each entry because disabling reports the new state and
// enabling the old one.
class Manned : public Oskavel::Tools::StateAble {
 public:
  std::vector<std::string> calls;
  void OnStateDisable(const std::string& newState) override {
    StateAble::OnStateDisable(newState);
    calls.push_back("disable " + newState);
  }
  void OnStateEnable(const std::string& oldState) override {
    StateAble::OnStateEnable(oldState);
    calls.push_back("enable " + oldState);
  }
};
TUMBO_COMPONENT(Manned, "Tests.Manned");

class Unlisted : public Oskavel::Tools::StateAble {};
TUMBO_COMPONENT(Unlisted, "Tests.Unlisted");

}  // namespace Tests

namespace {

using Oskavel::Tools::GameStates;

class GameStatesTest : public tumbo_test::WorldTest {
 protected:
  void WriteDatabase(const std::string& typeData) {
    content.Write("resources/States.json", R"({"type": "Oskavel.Tools.GameStatesDatabase",
        "states": {"_data": [{"name": "Play", "id": "A"}, {"name": "Menu", "id": "B"}]},
        "defaultState": "A", "typeData": )" + typeData +
                                               "}");
  }
  template <class T>
  T& Spawn(const std::string& name = "Camera") {
    T* c = world().CreateGameObject(name)->AddComponent<T>();
    Step();  // starts
    return *c;
  }
};

TEST_F(GameStatesTest, ChangingStateDisablesTheOldAndEnablesTheNew) {
  WriteDatabase(R"([{"type": "Tests.Manned", "ids": ["B"]}])");
  auto& camera = Spawn<Tests::Manned>();
  EXPECT_FALSE(camera.enabled());
  // Starting in A while listed only under B gives a disable call that names the current state,
  // before any change was asked for.
  EXPECT_EQ(camera.calls, (std::vector<std::string>{"disable A"}));
  GameStates::Instance()->ChangeState("B");
  EXPECT_TRUE(camera.enabled());
  GameStates::Instance()->ChangeState("B");  // the current state: nothing
  GameStates::Instance()->ChangeState("A");
  EXPECT_EQ(camera.calls, (std::vector<std::string>{"disable A", "enable A", "disable A"}));
  EXPECT_FALSE(camera.enabled());
}

TEST_F(GameStatesTest, ListedUnderBothStatesIsDisabledThenEnabled) {
  WriteDatabase(R"([{"type": "Tests.Manned", "ids": ["A", "B", "A"]}])");
  auto& camera = Spawn<Tests::Manned>();
  EXPECT_EQ(GameStates::Instance()->ObjectsOf("A").size(), 1u);  // registered once
  camera.calls.clear();
  GameStates::Instance()->ChangeState("B");
  // The disable for leaving A comes before the enable for entering B. In the reverse order a
  // component listed under both would end up switched off.
  EXPECT_EQ(camera.calls, (std::vector<std::string>{"disable B", "enable A"}));
  EXPECT_TRUE(camera.enabled());
}

// Whether the component is enabled depends on both entries, so A from the second one counts. The
// object lists follow the first entry alone, which puts the component under B.
TEST_F(GameStatesTest, TwoEntriesForOneTypeEnableByEitherButRegisterByTheFirst) {
  WriteDatabase(R"([{"type": "Tests.Manned", "ids": ["B"]}, {"type": "Tests.Manned", "ids": ["A"]}])");
  auto& camera = Spawn<Tests::Manned>();
  EXPECT_TRUE(camera.enabled());
  EXPECT_TRUE(GameStates::Instance()->ObjectsOf("A").empty());
  EXPECT_EQ(GameStates::Instance()->ObjectsOf("B").size(), 1u);
}

TEST_F(GameStatesTest, UnknownStatesUnlistedTypesAndDestroyedComponentsChangeNothing) {
  WriteDatabase(R"([{"type": "Tests.Manned", "ids": ["A"]}])");
  auto& camera = Spawn<Tests::Manned>();
  auto& other = Spawn<Tests::Manned>("Other");
  auto& unlisted = Spawn<Tests::Unlisted>();
  camera.calls.clear();

  GameStates::Instance()->ChangeState("Nowhere");
  EXPECT_EQ(GameStates::Instance()->currentState(), "A");
  EXPECT_TRUE(log.ContainsError("Unknown game state Nowhere"));
  EXPECT_TRUE(camera.calls.empty());

  world().Destroy(&other.gameObject());
  GameStates::Instance()->ChangeState("B");  // same frame: the doomed one gets no call
  EXPECT_EQ(camera.calls, (std::vector<std::string>{"disable B"}));
  // The single entry dates from its start in state A, before the calls of the camera were cleared.
  EXPECT_TRUE(other.calls.size() == 1 && other.calls[0] == "enable A") << other.calls.size();
  EXPECT_EQ(GameStates::Instance()->ObjectsOf("A").size(), 1u);
  EXPECT_TRUE(unlisted.enabled());
}

TEST_F(GameStatesTest, WithoutADatabaseEverythingIsInert) {
  auto& camera = Spawn<Tests::Manned>();
  GameStates::Instance()->ChangeState("B");
  EXPECT_TRUE(camera.enabled());
  EXPECT_TRUE(camera.calls.empty());
  EXPECT_EQ(GameStates::Instance()->currentState(), "");
  EXPECT_FALSE(log.ContainsError(""));
}

}  // namespace
