/*
 * Follows a MonoSingleton component through its life: found in the scene or made on demand,
 * initialised once, replaced after destruction and no longer made after a quit. Instance() and the
 * component's own Start can both register it, so the tests reach it by either way and count the
 * Init and Deinit calls. Service records those calls and what Instance() returned during them.
 */
#include "toolkit/core/mono_singleton.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

class Service : public Oskavel::Tools::MonoSingleton<Service> {
 public:
  int inits = 0;
  int deinits = 0;
  /// Counts Deinit calls past the component's deletion.
  int* deinitSink = nullptr;
  Service* seenInAwake = nullptr;
  Service* seenInInit = nullptr;
  // Runs while the component is still being added, so it shows whether an object made by
  // Instance() can already find itself.
  void Awake() override { seenInAwake = Instance(); }

 protected:
  void Init() override {
    ++inits;
    // The instance has to be registered before Init runs; otherwise this call would start another
    // search or creation from within the first.
    seenInInit = Instance();
  }
  void Deinit() override {
    ++deinits;
    if (deinitSink != nullptr) ++*deinitSink;
  }
};
TUMBO_COMPONENT(Service, "Tests.Service");

// A made object is named with this prefix and the registered type name.
constexpr const char* kMadeName = "[SINGLETON]Tests.Service";

using MonoSingletonTest = tumbo_test::WorldTest;

TEST_F(MonoSingletonTest, FindsTheSceneComponentAndInitsItOnce) {
  Service* placed = world().CreateGameObject("Placed")->AddComponent<Service>();
  // Asked before the first frame, so Init runs from here; the Start that follows in Step must not
  // repeat it.
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(Service::Instance(), placed);
  Step();
  EXPECT_EQ(placed->inits, 1) << "its own Start changes nothing";
  EXPECT_EQ(placed->deinits, 0);
  EXPECT_EQ(placed->seenInInit, placed) << "Init reads the instance being initialised";
  EXPECT_EQ(engine::GameObject::Find(kMadeName), nullptr);
}

TEST_F(MonoSingletonTest, MakesANamedObjectThatReadsItselfWhileWaking) {
  Service* made = Service::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), kMadeName);
  EXPECT_EQ(made->seenInAwake, made);
  EXPECT_EQ(made->inits, 1);
  Step();
  EXPECT_EQ(made->inits, 1);
}

TEST_F(MonoSingletonTest, StartRegistersTheFirstAndDeinitsADuplicate) {
  Service* first = world().CreateGameObject("First")->AddComponent<Service>();
  Service* second = world().CreateGameObject("Second")->AddComponent<Service>();
  int secondDeinits = 0;
  // Set before the frame, because the duplicate's Start is what calls Deinit.
  second->deinitSink = &secondDeinits;
  Step();
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_EQ(first->inits, 1);
  EXPECT_EQ(second->inits, 0);
  EXPECT_EQ(secondDeinits, 1);
  EXPECT_NE(engine::GameObject::Find("Second"), nullptr) << "the base destroys no duplicate";
  // Destroying the duplicate calls Deinit a second time, so Deinit has to bear being run twice on
  // one object.
  world().Destroy(&second->gameObject());
  Step();
  EXPECT_EQ(secondDeinits, 2);
  EXPECT_EQ(Service::Instance(), first);
}

TEST_F(MonoSingletonTest, DestroyedInstanceIsReplaced) {
  Service* first = Service::Instance();
  world().Destroy(&first->gameObject());
  EXPECT_EQ(Service::Instance(), first) << "readable until the end of the frame";
  // The frame completes the destruction; the next call then makes a new object with its own single
  // Init.
  Step();
  Service* next = Service::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->inits, 1);
  EXPECT_EQ(next->name(), kMadeName);
}

TEST_F(MonoSingletonTest, AfterQuitTheLiveInstanceStaysAndNothingIsMade) {
  Service* first = Service::Instance();
  world().Quit();
  EXPECT_EQ(Service::Instance(), first);
  // Quitting keeps the live instance readable, but once it is gone the answer is null and no
  // replacement is made.
  world().Destroy(&first->gameObject());
  Step();
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(engine::GameObject::Find(kMadeName), nullptr);
  Restart();
  EXPECT_NE(Service::Instance(), nullptr) << "a new world forgets the quit";
}

}  // namespace
