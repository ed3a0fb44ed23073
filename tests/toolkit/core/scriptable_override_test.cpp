/*
 * Checks how a ScriptableOverride type loads its assets and settles on a single default. The decks
 * are written as files first, GetDatas then loads and initialises them once, and GetDefaultData
 * picks one by the IsDefault flags and corrects the flags to match. Because the loaded list is
 * kept, files have to be in place before the first call.
 */
#include "toolkit/core/scriptable_override.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

class Deck : public Oskavel::Tools::ScriptableOverride<Deck> {
 public:
  int inits = 0;
  void Init() override { ++inits; }
  // Brings in the fields of the base, so IsDefault can be read from the files.
  static void Describe(engine::Fields<Deck>& f) { f.Inherit<Oskavel::Tools::ScriptableOverride<Deck>>(); }
};
TUMBO_DATA_ASSET(Deck, "Tests.Deck");

class ScriptableOverride : public tumbo_test::WorldTest {
 protected:
  // Files are numbered in the order of the flags, so the index in the list is also the index in
  // GetDatas.
  void WriteDecks(std::initializer_list<bool> flags) {
    int i = 0;
    for (bool flag : flags) {
      content.Write("resources/decks/" + std::to_string(i++) + ".json",
                    std::string(R"({"type": "Tests.Deck", "IsDefault": )") + (flag ? "true" : "false") + "}");
    }
  }
};

TEST_F(ScriptableOverride, OneDefaultWhateverTheFlags) {
  struct Case {
    std::initializer_list<bool> flags;
    size_t expected;
  };
  // Of several flagged assets the first wins and the others are cleared; with none flagged the
  // first asset is chosen and gets the flag.
  for (const Case& c : {Case{{false, true, true}, 1}, Case{{false, false}, 0}, Case{{true}, 0}}) {
    // Drops the list loaded for the previous case. The old files go too, or the single deck of the
    // last case would be joined by earlier ones.
    Restart();
    std::filesystem::remove_all(content.path() / "resources");
    WriteDecks(c.flags);
    const auto& all = Deck::GetDatas();
    ASSERT_EQ(all.size(), c.flags.size());
    Deck* chosen = Deck::GetDefaultData();
    EXPECT_EQ(chosen, all[c.expected]);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->IsDefault, i == c.expected) << i;
  }
}

TEST_F(ScriptableOverride, LoadsOnceAndInitsOnce) {
  WriteDecks({false});
  const auto& first = Deck::GetDatas();
  content.Write("resources/decks/9.json", R"({"type": "Tests.Deck"})");
  const auto& again = Deck::GetDatas();
  EXPECT_EQ(&first, &again);
  ASSERT_EQ(again.size(), 1u);  // files added later are not seen
  EXPECT_EQ(again[0]->inits, 1);
  (void)Deck::GetDefaultData();
  EXPECT_EQ(again[0]->inits, 1);
}

TEST_F(ScriptableOverride, NoAssetsGiveNoDefault) {
  EXPECT_TRUE(Deck::GetDatas().empty());
  EXPECT_EQ(Deck::GetDefaultData(), nullptr);
}

TEST_F(ScriptableOverride, AClearedFlagChoosesAgain) {
  WriteDecks({true, false});
  const auto& all = Deck::GetDatas();
  ASSERT_EQ(Deck::GetDefaultData(), all[0]);
  // The change is made in memory after a default was chosen, so the second call must read the
  // flags again.
  all[0]->IsDefault = false;
  all[1]->IsDefault = true;
  EXPECT_EQ(Deck::GetDefaultData(), all[1]);
}

TEST_F(ScriptableOverride, InitGuidFillsOnlyAnEmptyGuid) {
  WriteDecks({false});
  Deck* deck = Deck::GetDatas()[0];
  EXPECT_EQ(deck->GUID(), "");
  deck->InitGUID();
  const std::string first = deck->GUID();
  // 32 hex digits and four hyphens.
  EXPECT_EQ(first.size(), 36u);
  deck->InitGUID();
  EXPECT_EQ(deck->GUID(), first);
}

}  // namespace
