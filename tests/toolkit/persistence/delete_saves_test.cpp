/*
 * Presses a scene's DeleteSaves component on a main and an extra store that were both written
 * beforehand. The stores are then read again from disk, so the zeros checked at the end come from
 * the files.
 */
#include "toolkit/persistence/delete_saves.hpp"

#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/persistence/save.hpp"

namespace {

class DeleteSavesTest : public tumbo_test::WorldTest {
 protected:
  DeleteSavesTest() {
    engine::Application::SetPersistentDataPath(data.path());
    Save::ResetForTests();
  }
  ~DeleteSavesTest() override { Save::ResetForTests(); }
  tumbo_test::TempDir data;
};

TEST_F(DeleteSavesTest, DeleteAllFromASceneEmptiesAndWritesEveryStore) {
  content.Write("scenes/Menu.json",
                R"({"objects": [{"name": "Reset", "components": [{"type": "DeleteSaves"}]}]})");
  world().scenes().LoadSceneNow("Menu");
  auto* button = engine::GameObject::Find("Reset")->GetComponent<Oskavel::TumboKruffel::DeleteSaves>();
  ASSERT_NE(button, nullptr);
  const std::string extra = (data.path() / "extra").string();
  Save::Load(extra);
  Save::SetEntry("level", 4);
  Save::SetEntry(extra, "score", 10);
  ASSERT_TRUE(Save::SaveData());

  button->DeleteAll();
  // Without this reset the reads below would be answered from memory and could pass even if
  // DeleteAll had written nothing.
  Save::ResetForTests();
  Save::Load(extra);
  EXPECT_EQ(Save::GetEntry<int32_t>("level"), 0);
  EXPECT_EQ(Save::GetEntry<int32_t>(extra, "score"), 0);
  EXPECT_FALSE(log.ContainsError("Save")) << log.Text();
}

}  // namespace
