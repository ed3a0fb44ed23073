/*
 * Checks that a Singleton is made on first use, initialised once and made anew after the world
 * restarts.
 */
#include "toolkit/core/singleton.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

class Settings : public Oskavel::Tools::Singleton<Settings> {
 public:
  int inits = 0;
  Settings* seenInInit = nullptr;

 protected:
  void Init() override {
    ++inits;
    // Must already yield this object, so registration comes before Init.
    seenInInit = Instance();
  }
};

using SingletonTest = tumbo_test::WorldTest;

TEST_F(SingletonTest, MadeOnceAndInitedOnceUntilTheWorldEnds) {
  Settings* a = Settings::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Settings::Instance(), a);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->seenInInit, a);
  // Ends the world; a is not used afterwards.
  Restart();
  Settings* b = Settings::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->inits, 1) << "a new world makes a fresh instance";
}

}  // namespace
