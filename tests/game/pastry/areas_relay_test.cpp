/*
 * Checks trigger volumes that pass their enter, stay and exit calls on to a list of other objects,
 * and an event area whose lists run only when its routine is started by hand. Listener components
 * on the notified objects write what they hear into a static journal, which the fixture points at
 * its own `calls` while a test runs. Tests load or build a relay at `kAt`, place the pastry inside
 * or outside it with `Fly`, and let `Step` deliver the contacts before they compare the journal
 * with the expected order.
 */
#include <gtest/gtest.h>

#include "engine/scene/component_type.hpp"
#include "game/pastry/areas_fixture.hpp"
#include "game/pastry/event_trigger_area.hpp"
#include "game/pastry/icollider.hpp"
#include "game/pastry/remote_trigger.hpp"

namespace tumbo_test {

/// Writes the relayed calls it takes ("Name enter Collider") in a journal.
class RelayListener : public engine::MonoBehaviour, public Oskavel::Tools::ICollider {
 public:
  // Static because the scene loader creates the listeners, so a test has no moment to hand each
  // one its list. All listeners share it, which also keeps the order of calls between objects.
  static inline std::vector<std::string>* journal = nullptr;
  void OnTriggerEnter(engine::Collider& other) override { Write("enter", other); }
  void OnTriggerExit(engine::Collider& other) override { Write("exit", other); }
  void OnTriggerStay(engine::Collider& other) override { Write("stay", other); }
  static void Describe(engine::Fields<RelayListener>&) {}

 private:
  void Write(const char* what, engine::Collider& other) {
    // With no journal set the call is dropped, so a listener may still be triggered while no
    // `Relays` test owns a list.
    if (journal != nullptr) journal->push_back(name() + " " + what + " " + other.name());
  }
};
TUMBO_COMPONENT(RelayListener, "Tests.RelayListener");

}  // namespace tumbo_test

namespace {

using engine::Vector3;
using Oskavel::Tools::RemoteTrigger;
using Oskavel::TumboKruffel::EventTrigger_Area;
using Strings = std::vector<std::string>;

constexpr Vector3 kAt{-10, 5, 0};
constexpr Vector3 kAway{-10, 12, 0};

constexpr const char* kListeners = R"(,
  {"name": "First", "id": "first", "components": [{"type": "Tests.RelayListener"}]},
  {"name": "Plain", "id": "plain"},
  {"name": "Second", "id": "second", "components": [{"type": "Tests.RelayListener"}]})";

class Relays : public tumbo_test::AreaLevel {
 protected:
  Relays() { tumbo_test::RelayListener::journal = &calls; }
  // Runs before `calls` and the base fixture are destroyed, so a late call finds null instead of a
  // dead vector.
  ~Relays() override { tumbo_test::RelayListener::journal = nullptr; }
  /// One step in the relay's volume, one outside.
  void PassThrough() {
    Fly(kAt);
    // Two steps inside are needed: the first delivers the enter, the second the stay. The single
    // step outside then delivers the exit, so one pass gives each listener three calls.
    Step(2, 0.02f);
    Fly(kAway);
    Step(1, 0.02f);
  }
  Strings calls;
};

TEST_F(Relays, EveryCallOfTheVolumeGoesToTheRelayedObjectsInOrder) {
  // The leading null is dropped at load, so it does not end the list before "first" and "second".
  Load("", tumbo_test::Volume("Relay", kAt, {2, 2, 2},
                              R"({"type": "RemoteTrigger", "toNotify": [null, "first", "second"]})") +
               kListeners);
  PassThrough();
  EXPECT_EQ(calls, (Strings{"First enter Pastry", "Second enter Pastry", "First stay Pastry",
                            "Second stay Pastry", "First exit Pastry", "Second exit Pastry"}));
}

TEST_F(Relays, AnEntryWithoutAnIColliderIsReportedAndClearedAtLoad) {
  // Cleared at load, the entry takes no slot: the object after it still hears.
  Load("", tumbo_test::Volume("Relay", kAt, {2, 2, 2},
                              R"({"type": "RemoteTrigger", "toNotify": ["first", "plain", "second"]})") +
               kListeners);
  EXPECT_TRUE(log.ContainsError("No ICollider find on Plain")) << log.Text();
  auto* relay = Object("Relay").GetComponent<RemoteTrigger>();
  // The entry is emptied in place: `toNotify` keeps its position 1, although the relay goes on to
  // the object after it.
  EXPECT_EQ(relay->toNotify[1].Get(), nullptr);
  PassThrough();
  // Three kinds of call for two listeners make 6; if the relay stopped at the emptied entry there
  // would be 3.
  EXPECT_EQ(calls.size(), 6u);
}

TEST_F(Relays, ARelayStopsAtTheFirstEmptySlot) {
  // Built in code, nothing validates the entries: an object without an
  // ICollider leaves its slot empty, and a destroyed one empties its slot.
  struct Case {
    const char* label;
    std::vector<const char*> toNotify;
    const char* destroyed;
    // Names of the objects expected to hear the stay call; the test adds " stay Pastry" to each.
    Strings heard;
  };
  const Case cases[] = {
      {"second without ICollider", {"First", "Plain", "Second"}, nullptr, {"First"}},
      {"first without ICollider", {"Plain", "First"}, nullptr, {}},
      {"first destroyed", {"First", "Second"}, "First", {}},
      {"last destroyed", {"First", "Second"}, "Second", {"First"}},
  };
  for (const Case& c : cases) {
    Restart();
    // Only the listeners come from scene text. The relay is built below in code so that its
    // entries skip the loader's checks.
    Load("", kListeners);
    engine::GameObject* relayObject = world().CreateGameObject("Relay");
    relayObject->transform().SetPosition(kAt);
    auto* volume = relayObject->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2, 2, 2};
    auto* relay = relayObject->AddComponent<RemoteTrigger>();
    for (const char* name : c.toNotify) relay->toNotify.emplace_back(&Object(name));
    // The relay runs a step with its full list first, so the destroyed cases empty a slot that was
    // filled before.
    Step(1, 0.02f);
    // Destroys the listener component but not its object, so the entry in `toNotify` still names a
    // living object.
    if (c.destroyed) engine::Destroy(Object(c.destroyed).GetComponent<tumbo_test::RelayListener>());
    Fly(kAt);
    Step(1, 0.02f);
    // The step before this delivered the enter calls. Clearing them leaves just the stay calls of
    // the next step, for instance "First stay Pastry" alone when Plain stands between First and
    // Second.
    calls.clear();
    Step(1, 0.02f);
    Strings heard;
    for (const std::string& name : c.heard) heard.push_back(name + " stay Pastry");
    EXPECT_EQ(calls, heard) << c.label;
  }
}

TEST_F(Relays, RelaysChainAndPassEveryTag) {
  // Middle has no collider, so it can hear about the crate only through the first relay. The crate
  // has no tag, which shows that a relay does not look for the pastry's.
  Load(
      "",
      tumbo_test::Volume("Relay", kAt, {2, 2, 2}, R"({"type": "RemoteTrigger", "toNotify": ["middle"]})") +
          R"(, {"name": "Middle", "id": "middle", "components": [{"type": "RemoteTrigger", "toNotify": ["first"]}]},
                  {"name": "Crate", "position": [-10, 20, 0],
                   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]})" +
          kListeners);
  // The crate is loaded 15 units above the volume and moved in after loading, so its enter falls
  // in the one step that follows.
  Object("Crate").GetComponent<engine::Rigidbody>()->SetPosition(kAt);
  Step(1, 0.02f);
  EXPECT_EQ(calls, Strings{"First enter Crate"});
}

TEST_F(Relays, TheEventTriggerAreaFiresNothingOnItsOwn) {
  Load("", tumbo_test::Volume("Events", kAt, {2, 2, 2}, R"({"type": "EventTrigger_Area",
         "events": [{"name": "open", "delay": 0.5,
                     "trigger": [{"target": "lamp", "operation": "SetActive", "argument": false}]}],
         "eventsBaseUp": [{"name": "up", "trigger": [{"target": "lamp", "operation": "SetActive", "argument": false}]}],
         "eventsBaseDown": []})") +
               R"(, {"name": "Lamp", "id": "lamp"})");
  // The lamp is the target of both filled lists, so a list that fired on entering would show as a
  // dark lamp.
  auto* events = Object("Events").GetComponent<EventTrigger_Area>();
  EXPECT_EQ(events->events[0].delay, 0.5f);
  EXPECT_EQ(events->eventsBaseUp[0].delay, -1) << "the default";
  Fly(kAt);
  Step(3, 0.02f);
  events->Trigger(0);
  EXPECT_TRUE(Object("Lamp").activeSelf()) << "entering and Trigger do nothing";

  // Its routine, started by hand, invokes the entry's list after the delay.
  events->StartCoroutine(events->DelayTrigger(0));
  // 0.4 s is short of the entry's 0.5 s delay, and the next 0.2 s brings the total to 0.6 s, just
  // past it.
  Run(0.4f);
  EXPECT_TRUE(Object("Lamp").activeSelf());
  Run(0.2f);
  EXPECT_FALSE(Object("Lamp").activeSelf());
  // The list has one entry, so index 3 is out of range and must end in one log line instead of a
  // read past the end.
  events->StartCoroutine(events->DelayTrigger(3));
  EXPECT_EQ(log.Count("events[3] is outside the list of 1"), 1) << log.Text();
}

}  // namespace
