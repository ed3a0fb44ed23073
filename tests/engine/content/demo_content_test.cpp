// Every scene of the demo's build list loads and plays headless without an
// error line.

#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "support/world_fixture.hpp"

namespace {

std::filesystem::path DemoContent() { return engine::DemoContentDir(); }

TEST(DemoContent, EveryBuildSceneLoadsAndPlaysWithoutErrors) {
  // The menu's rating prompt counts starts in the preferences: keep them out
  // of the user's data folder.
  tumbo_test::TempDir data;
  engine::Application::SetPersistentDataPath(data.path());
  engine::PlayerPrefs::ResetForTests();
  std::vector<std::string> scenes;
  {
    engine::World world({.contentRoot = DemoContent()});
    scenes = world.scenes().buildList();
  }
  ASSERT_FALSE(scenes.empty());
  for (const std::string& name : scenes) {
    engine::LogCapture log;
    engine::World world({.contentRoot = DemoContent()});
    world.scenes().LoadSceneNow(name);
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
    for (const engine::LogLine& line : log.Lines()) {
      EXPECT_NE(line.level, engine::LogLevel::Error) << name << ": " << line.text;
    }
  }
  engine::PlayerPrefs::ResetForTests();
}

}  // namespace
