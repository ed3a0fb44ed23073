/*
 * Checks tables that pair names with ids, from entries made in code to a table loaded as a data
 * asset. GUIDs answers lookups in both directions of use: listing ids and names, and finding a
 * name or the default entry by id. GUIDSelect holds just an id and reads its name through the
 * default GUIDData. A GUID made in code draws an id, while an entry read from a file keeps what is
 * stored.
 */
#include "toolkit/core/guids.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "engine/scene/world.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::Tools::GUID;
using Oskavel::Tools::GUIDData;
using Oskavel::Tools::GUIDs;
using Oskavel::Tools::GUIDSelect;

// Starts from an unfilled GUID, so no id is drawn just to be overwritten.
GUID Entry(const std::string& name, const std::string& id) {
  GUID g = GUID::Unfilled();
  g.name = name;
  g.id = id;
  return g;
}

TEST(GUIDs, LooksNamesUpAndRebuildsWhenTheTableGrows) {
  GUIDs table;
  table._data = {Entry("Menu", "a"), Entry("Level", "b")};
  table._defaultValue = "b";
  EXPECT_EQ(table.GetIds(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(table.NameFromId("b"), "Level");
  EXPECT_EQ(table.NameFromId("zzz"), "");
  EXPECT_EQ(table.NameFromId(""), "");
  ASSERT_NE(table.DefaultValue(), nullptr);
  EXPECT_EQ(table.DefaultValue()->name, "Level");

  // Lookups have already run, so anything kept from them must be renewed once _data has grown.
  table._data.push_back(Entry("Pause", "c"));
  EXPECT_EQ(table.NameFromId("c"), "Pause");
  EXPECT_EQ(table.GetNames(), (std::vector<std::string>{"Menu", "Level", "Pause"}));
  table._defaultValue = "nope";
  EXPECT_EQ(table.DefaultValue(), nullptr);
}

TEST(GUID, MadeInCodeDrawsAFreshIdWithoutTouchingTheGameGenerator) {
  engine::World world;
  // Takes the first draw of a short-lived second world as the reference. The outer world has drawn
  // nothing yet, so an id taken from engine::Random would shift the value compared below.
  const float before = [] {
    engine::World probe;
    return engine::Random::value();
  }();
  const GUID a;
  const GUID b;
  EXPECT_TRUE(
      std::regex_match(a.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
      << a.id;
  EXPECT_NE(a.id, b.id);
  EXPECT_EQ(engine::Random::value(), before);  // same seed, same first draw
  EXPECT_EQ(GUID::Unfilled().id, "");
}

class GUIDSelectTest : public tumbo_test::WorldTest {};

TEST_F(GUIDSelectTest, ReadsNamesFromTheDefaultTable) {
  GUIDSelect select;
  select.value = "b";
  EXPECT_EQ(select.Name(), "");  // no table at all
  content.Write("resources/Names.json", R"({"type": "Oskavel.Tools.GUIDData",
      "data": {"_data": [{"name": "Menu", "id": "a"}, {"name": "Level", "id": "b"}], "_defaultValue": "a"}})");
  // The lookup above has already run without a table, so a new world is started to find the file.
  // The select object lives on and sees the new table.
  Restart();
  EXPECT_EQ(select.Name(), "Level");
  select.value = "x";
  EXPECT_EQ(select.Name(), "");
  GUIDData* data = GUIDData::GetDefaultData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetIds(), (std::vector<std::string>{"a", "b"}));  // ids as stored
}

TEST_F(GUIDSelectTest, AnEntryWithoutIdInTheFileKeepsAnEmptyId) {
  // The short type name is accepted here as well as the full one. Drawing an id for the incomplete
  // entry would give it a different one on each load.
  content.Write("resources/Names.json", R"({"type": "GUIDData", "data": {"_data": [{"name": "Menu"}]}})");
  GUIDData* data = GUIDData::GetDefaultData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetIds(), (std::vector<std::string>{""}));
}

}  // namespace
