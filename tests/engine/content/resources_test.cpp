/*
 * Small files are written below the resources folder and looked up by path, covering data assets,
 * templates and text, their order, and that each is loaded once. Two kinds of failure are kept
 * apart: a malformed file throws a ContentError that names the file and the place in it, while a
 * lookup that finds nothing returns null and logs a line. The last test stands apart and checks
 * the form and uniqueness of generated ids.
 */
#include "engine/content/resources.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "engine/core/error.hpp"
#include "engine/core/guid.hpp"
#include "support/world_fixture.hpp"

namespace {

class Palette : public engine::ScriptableObject {
 public:
  std::vector<engine::Color> colours;
  bool IsDefault = false;
  engine::Handle<engine::GameObject> prefab;
  // The names given here are the JSON keys. A key that is not listed is refused as an unknown
  // field, which the "shade" case below relies on.
  static void Describe(engine::Fields<Palette>& f) {
    f.Add("colours", &Palette::colours).Add("IsDefault", &Palette::IsDefault).Add("prefab", &Palette::prefab);
  }
};
// Files may give the type by this full name or by its last part, "Palette", as Warm.json does.
TUMBO_DATA_ASSET(Palette, "Tests.Palette");

// The fixture shares its name with the engine's class, so the tests have to write
// engine::Resources in full.
class Resources : public tumbo_test::WorldTest {};

TEST_F(Resources, DataAssetsLoadOnceInPathOrder) {
  content.Write("resources/b/Warm.json", R"({"type": "Palette", "colours": ["#FF0000"]})");
  content.Write("resources/a/Cold.json", R"({"type": "Tests.Palette", "name": "Icy", "IsDefault": true})");
  content.Write("resources/Crate.json", R"({"name": "Crate"})");
  content.Write("resources/z/Other.json", R"({"type": "Tests.Palette", "prefab": "asset:resources/Crate"})");
  // The files were written out of path order, so the order a, b, z cannot come from the order of
  // writing. Crate has no type, is an object template and is not counted.
  const auto all = engine::Resources::LoadAll<Palette>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name, "Icy");
  EXPECT_TRUE(all[0]->IsDefault);
  EXPECT_EQ(all[1]->name, "Warm");
  EXPECT_EQ(all[1]->colours.size(), 1u);
  EXPECT_EQ(all[2]->prefab.Get(), engine::Resources::Load<engine::GameObject>("Crate"));
  EXPECT_TRUE(all[2]->prefab->isTemplate());
  EXPECT_EQ(engine::Resources::Load<Palette>("b/Warm"), all[1]);  // loaded once
  EXPECT_EQ(engine::Resources::LoadAll<Palette>("b").size(), 1u);
  EXPECT_EQ(engine::Resources::Load<Palette>("missing"), nullptr);
  EXPECT_EQ(engine::Resources::Load<Palette>("Crate"), nullptr);  // not a palette
}

TEST_F(Resources, BadAssetFilesNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c :
       {Case{R"({"type": "Nope"})", "/type: unknown data-asset type \"Nope\""},
        Case{R"({"type": "Palette", "colours": [1]})", "/colours/0: expected an array of 3 to 4 numbers"},
        Case{R"({"type": "Palette", "shade": 1})", "/shade: unknown field \"shade\""},
        Case{R"({"type": 3})", "/type: expected a data-asset type name"}}) {
    // Each case reuses the name Bad, and an asset is loaded only once, so the fixture is restarted
    // before the new text is written.
    Restart();
    content.Write("resources/Bad.json", c.text);
    try {
      (void)engine::Resources::Load<Palette>("Bad");
      // Reached only when the load did not throw.
      ADD_FAILURE() << c.text;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("Bad.json " + std::string(c.message)), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(Resources, TextFilesAreTextAssetsFoundByName) {
  // The literal is split because a hex escape takes every hex digit that follows, and the "1" of
  // the version would become part of the last byte.
  content.Write("resources/version.txt",
                "\xEF\xBB\xBF"
                "1.4.2\n");
  // The explicit length keeps the zero byte; built from the pointer alone, the string would end
  // after "a".
  content.Write("resources/Notes/Credits.txt", std::string("a\0b", 3));
  content.Write("resources/Notes/Credits.json", R"({"name": "Credits"})");
  engine::TextAsset* version = engine::Resources::Load<engine::TextAsset>("version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->name, "version");
  EXPECT_EQ(version->text(), "1.4.2\n");
  // Three bytes of mark and six of text make nine; text() leaves the mark out.
  EXPECT_EQ(version->bytes().size(), 9u) << "the bytes keep the byte-order mark";
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("version"), version);  // loaded once

  // One path, two files: each kind finds its own, and the path is listed once.
  engine::TextAsset* credits = engine::Resources::Load<engine::TextAsset>("Notes/Credits");
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->text(), std::string("a\0b", 3));
  EXPECT_NE(engine::Resources::Load<engine::GameObject>("Notes/Credits"), nullptr);
  EXPECT_EQ(engine::ResourceIndex::Of(world()).paths(),
            (std::vector<std::string>{"Notes/Credits", "version"}));
  EXPECT_EQ(engine::Resources::LoadAll<engine::TextAsset>(),
            (std::vector<engine::TextAsset*>{credits, version}));
  EXPECT_EQ(engine::Resources::LoadAll<engine::Object>("Notes").size(), 2u);
  EXPECT_FALSE(log.Contains("no resource")) << log.Text();
}

TEST_F(Resources, AMissingResourceIsNoneAndLogged) {
  content.Write("resources/Crate.json", R"({"name": "Crate"})");
  content.Write("resources/readme.md", "not a resource");
  struct Case {
    // Returning the base type lets loads of different asset types share one table.
    std::function<engine::Object*()> load;
    const char* line;
  };
  // A resource of another kind and a file with an extension that is not a resource count as
  // missing, just like a path with no file.
  for (const Case& c : {Case{[] { return engine::Resources::Load<engine::TextAsset>("missing"); },
                             "Resources: no text resource \"missing\""},
                        Case{[] { return engine::Resources::Load<engine::TextAsset>("Crate"); },
                             "Resources: no text resource \"Crate\""},
                        Case{[] { return engine::Resources::Load<engine::TextAsset>("readme"); },
                             "Resources: no text resource \"readme\""},
                        Case{[] { return engine::Resources::Load<Palette>("missing"); },
                             "Resources: no resource \"missing\""}}) {
    // Clearing makes sure the line found was logged by this case and not by an earlier one.
    log.Clear();
    EXPECT_EQ(c.load(), nullptr) << c.line;
    EXPECT_TRUE(log.Contains(c.line)) << log.Text();
  }
}

TEST(Guid, HasTheTextualFormAndDoesNotRepeat) {
  // The fixed 4 and the group starting with 8, 9, a or b are the version and variant marks of a
  // random UUID.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string g = engine::NewGuid();
    ASSERT_TRUE(std::regex_match(g, form)) << g;
    seen.insert(g);
  }
  // A set drops duplicates, so one repeated id would leave fewer than 1000.
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
