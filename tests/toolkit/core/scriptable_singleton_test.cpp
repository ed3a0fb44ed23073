/*
 * Checks the two ways a ScriptableSingleton comes into being: loaded from its resource file, or
 * created with default values when the file is missing or cannot be used. Palette notes each hook
 * as it runs, so the order of the steps tells which way was taken. Both ways end with Init, and
 * later calls return the same object.
 */
#include "toolkit/core/scriptable_singleton.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world_fixture.hpp"

namespace {

class Palette : public Oskavel::Tools::ScriptableSingleton<Palette> {
 public:
  int size = 3;
  std::vector<std::string> steps;
  // Just size is a field, so the steps are written by the hooks alone and cannot come from a file.
  static void Describe(engine::Fields<Palette>& f) { f.Add("size", &Palette::size); }

 protected:
  void Init() override { steps.push_back("Init"); }
  void Create() override { steps.push_back("Create"); }
  void Load() override { steps.push_back("Load"); }
};
TUMBO_DATA_ASSET(Palette, "Tests.Palette");

struct ScriptableCase {
  const char* name;
  const char* file;  // text of resources/Palette.json, or null for none
  std::vector<std::string> steps;
  int size;
  const char* error;  // part of the logged error, or null
};

class ScriptableSingletonTest : public tumbo_test::WorldTest,
                                public testing::WithParamInterface<ScriptableCase> {};

TEST_P(ScriptableSingletonTest, LoadsTheResourceElseCreates) {
  const ScriptableCase& c = GetParam();
  // Written before the first Instance() call, since that call does the loading.
  if (c.file != nullptr) content.Write("resources/Palette.json", c.file);
  Palette* p = Palette::Instance();
  ASSERT_NE(p, nullptr);
  // The second call comes before the steps are compared, so hooks that ran again would show up in
  // the list.
  EXPECT_EQ(Palette::Instance(), p);
  EXPECT_EQ(p->steps, c.steps);
  EXPECT_EQ(p->size, c.size);
  if (c.error != nullptr) {
    EXPECT_TRUE(log.ContainsError(c.error)) << log.Text();
  }
}

// A file with a bad value or an unknown type counts as unusable: the result goes through Create,
// not Load, and keeps the default size of 3. The error is logged with the place in the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptableSingletonTest,
    testing::Values(
        ScriptableCase{"Found", R"({"type": "Tests.Palette", "size": 7})", {"Load", "Init"}, 7, nullptr},
        ScriptableCase{"Missing", nullptr, {"Create", "Init"}, 3, nullptr},
        ScriptableCase{"BadField",
                       R"({"type": "Tests.Palette", "size": "big"})",
                       {"Create", "Init"},
                       3,
                       "resources/Palette.json /size: expected"},
        ScriptableCase{"UnknownType",
                       R"({"type": "Tests.Nothing"})",
                       {"Create", "Init"},
                       3,
                       "/type: unknown data-asset type"}),
    [](const testing::TestParamInfo<ScriptableCase>& info) { return std::string(info.param.name); });

}  // namespace
