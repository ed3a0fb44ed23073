#include "engine/app/scene_watcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/play_loop.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/core/log.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/world_fixture.hpp"

namespace {

/// Where Level1's file puts the pastry.
const engine::Vector3 kPastryStart{-10.836f, 4.16f, 0};

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Level1 of a copy of the demo content, played headless by a loop that
/// watches it, as `tumbo --watch --headless` does.
class SceneWatcherTest : public testing::Test {
 protected:
  SceneWatcherTest() {
    std::filesystem::copy(engine::DemoContentDir(), content.path(), std::filesystem::copy_options::recursive);
    engine::Screen::SetSize(1280, 720);
    _world = std::make_unique<engine::World>(engine::WorldSettings{.contentRoot = content.path()});
    engine::PlayLoopOptions watch;
    watch.watch = true;
    _loop = std::make_unique<engine::PlayLoop>(*_world, nullptr, watch);
    _world->scenes().LoadSceneNow("Level1");
  }
  ~SceneWatcherTest() override {
    _loop.reset();
    _world.reset();
    engine::Screen::SetSize(800, 600);
  }

  engine::SceneWatcher& watcher() { return *_loop->watcher(); }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i, ++_played) ASSERT_TRUE(_loop->Frame());
  }
  /// Plays up to the frame after which the watcher polls next.
  void PlayToNextPoll() {
    Play(engine::SceneWatcher::kPollFrames - _played % engine::SceneWatcher::kPollFrames);
  }
  /// Writes a file of the content copy, with a modification time later than
  /// any before, as an editor saving it does.
  void Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = content.path() / relative;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++_saves));
  }
  static engine::Vector3 PastryPosition() {
    const engine::GameObject* pastry = engine::GameObject::FindWithTag("base");
    return pastry != nullptr ? pastry->transform().position() : engine::Vector3{1e9f, 1e9f, 1e9f};
  }

  static int PastryId() {
    const engine::GameObject* pastry = engine::GameObject::FindWithTag("base");
    return pastry != nullptr ? pastry->GetInstanceID() : 0;
  }

  tumbo_test::TempDir content;
  engine::LogCapture log;

 private:
  std::unique_ptr<engine::World> _world;
  std::unique_ptr<engine::PlayLoop> _loop;
  int _saves = 0;
  int _played = 0;
};

struct WatchedFileCase {
  const char* what;
  /// A file Level1 loads, relative to the content folder.
  const char* file;
  /// An object of that file that gets an unknown key.
  const char* object;
  /// The JSON pointer the load error names.
  const char* pointer;
};

const WatchedFileCase kWatchedFiles[] = {
    {"the scene file", "scenes/Level1.json", "/objects/0", "/objects/0/bogus"},
    {"a template it uses", "templates/GroundBlock.json", "", "/bogus"},
    {"a material it uses", "materials/Ground.json", "", "/bogus"},
};

TEST_F(SceneWatcherTest, BrokenFileKeepsTheSceneAndShowsTheErrorMendedFileRestartsIt) {
  for (const WatchedFileCase& c : kWatchedFiles) {
    SCOPED_TRACE(c.what);
    Play(90);
    ASSERT_NE(engine::GameObject::FindWithTag("base"), nullptr);
    const int pastry = PastryId();
    // Behind the start gate the pastry only settles a little.
    ASSERT_GT(glm::distance(PastryPosition(), kPastryStart), 0.01f) << "the pastry should have moved";
    EXPECT_FALSE(watcher().Poll()) << "nothing changed yet";

    const std::string original = ReadText(content.path() / c.file);
    nlohmann::json broken = nlohmann::json::parse(original);
    broken[nlohmann::json::json_pointer(c.object)]["bogus"] = 1;
    Write(c.file, broken.dump());
    log.Clear();
    PlayToNextPoll();
    const std::string where = std::string(c.file) + " " + c.pointer + ":";
    EXPECT_TRUE(log.ContainsError(where)) << log.Text();
    EXPECT_NE(watcher().error().find(where), std::string::npos) << watcher().error();
    EXPECT_EQ(PastryId(), pastry) << "the running scene stays";
    EXPECT_GT(glm::distance(PastryPosition(), kPastryStart), 0.01f);
    PlayToNextPoll();
    EXPECT_EQ(log.Count(where), 1) << "a broken file is not retried until it changes";
    EXPECT_EQ(PastryId(), pastry);

    Write(c.file, original);
    log.Clear();
    const int reloads = watcher().reloads();
    PlayToNextPoll();
    EXPECT_EQ(watcher().reloads(), reloads + 1);
    EXPECT_TRUE(watcher().error().empty()) << watcher().error();
    EXPECT_TRUE(log.Contains("Reloaded Level1")) << log.Text();
    EXPECT_FALSE(log.ContainsError("")) << log.Text();
    EXPECT_NE(PastryId(), pastry) << "a new pastry";
    // The reload happened after the last frame: the new pastry has not moved.
    EXPECT_LT(glm::distance(PastryPosition(), kPastryStart), 1e-4f) << "the pastry restarts at its start";
  }
}

TEST_F(SceneWatcherTest, WatchesTheFilesTheSceneLoadedOnly) {
  PlayToNextPoll();
  const std::vector<std::filesystem::path> files = watcher().files();
  auto watched = [&](const std::string& relative) {
    return std::find(files.begin(), files.end(), content.path() / relative) != files.end();
  };
  EXPECT_TRUE(watched("scenes/Level1.json"));
  EXPECT_TRUE(watched("templates/GroundBlock.json"));
  EXPECT_TRUE(watched("materials/Ground.json"));
  EXPECT_FALSE(watched("scenes/Level2.json"));
  EXPECT_FALSE(watched("templates/Pendulum.json")) << "Level2's template, not Level1's";

  // Another scene's file changes: nothing reloads.
  Write("scenes/Level2.json", "{}");
  PlayToNextPoll();
  EXPECT_EQ(watcher().reloads(), 0);
  EXPECT_TRUE(watcher().error().empty());
}

}  // namespace
