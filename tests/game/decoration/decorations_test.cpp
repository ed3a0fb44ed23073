/*
 * Looks up decoration records by part and index, in an asset loaded from a file or made in memory.
 * The asset has a list for each part and an index built from them, which goes by the list a record
 * is in and not by the type it states. Lookups return pointers into that index, so the tests can
 * compare addresses.
 */
#include "game/decoration/decorations.hpp"

#include <gtest/gtest.h>

#include "engine/app/source_tree.hpp"
#include "game/decoration/patisseries.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::TumboKruffel::BasePart;
using Oskavel::TumboKruffel::Decorations;

class DecorationsAsset : public tumbo_test::WorldTest {
 protected:
  /// An asset with `decorations` records, one topping marked "Glitter" and
  /// no glitters.
  Decorations& Write(int decorations) {
    std::string list;
    // Every record claims to be a topping although it is in the decorations list, so a type taken
    // from the file would show up in the tests.
    for (int i = 0; i < decorations; ++i) list += std::string(i ? ", " : "") + R"({"type": "Topping"})";
    content.Write("resources/Decorations.json", R"({"type": "Oskavel.TumboKruffel.Decorations",
      "decorations": [)" + list + R"(], "toppings": [{"type": "Glitter"}]})");
    return *Decorations::GetDefaultData();
  }
};

TEST_F(DecorationsAsset, TheListARecordIsInDecidesItsPart) {
  Decorations& d = Write(2);
  EXPECT_EQ(d.GetDecorationData(BasePart::Topping, 0)->type, BasePart::Topping);
  EXPECT_EQ(d.toppings[0].type, BasePart::Topping) << "the asset's record is rewritten too";
  EXPECT_EQ(d.GetDecorationData(BasePart::Decoration, 1)->type, BasePart::Decoration);
  // A second Init must not append to the first: the list keeps 2 records and does not grow to 4.
  d.Init();
  EXPECT_EQ(d.datas->at(BasePart::Decoration).size(), 2u) << "Init starts the index again";
}

TEST_F(DecorationsAsset, IndexesClampIntoThePartsList) {
  struct Case {
    BasePart part;
    int index;
    int expected;  // -1: none
  };
  Decorations& d = Write(12);
  // With 12 records the last index is 11, so 99 gives 11 and -3 gives 0. An empty list or an
  // unknown part gives null.
  for (const Case& c :
       {Case{BasePart::Decoration, 99, 11}, Case{BasePart::Decoration, 11, 11},
        Case{BasePart::Decoration, 4, 4}, Case{BasePart::Decoration, -3, 0}, Case{BasePart::Topping, 5, 0},
        Case{BasePart::Glitter, 0, -1}, Case{static_cast<BasePart>(7), 0, -1}}) {
    const auto* got = d.GetDecorationData(c.part, c.index);
    // The part is looked up with at() only if a record is expected, so the unknown part never
    // reaches it.
    const auto* expected = c.expected < 0 ? nullptr : &d.datas->at(c.part)[static_cast<size_t>(c.expected)];
    EXPECT_EQ(got, expected) << static_cast<int>(c.part) << " " << c.index;
  }
}

TEST_F(DecorationsAsset, IndexesBeforeInitBuildTheIndex) {
  auto made = engine::ScriptableObject::CreateInstance<Decorations>();
  made->glitters.resize(2);
  EXPECT_FALSE(made->datas);
  // The first lookup has to build the index itself, from the two glitters added above.
  const auto* got = made->GetDecorationData(BasePart::Glitter, 1);
  ASSERT_TRUE(made->datas);
  EXPECT_EQ(got, &made->datas->at(BasePart::Glitter)[1]);
}

TEST(DemoLooks, TheDemoContentsLooksLoad) {
  engine::LogCapture log;
  engine::World world({.contentRoot = engine::DemoContentDir()});
  Decorations* decorations = Decorations::GetDefaultData();
  ASSERT_NE(decorations, nullptr);
  // An empty list gives null, so a record at index 0 shows that the part has at least one.
  for (BasePart part : {BasePart::Glitter, BasePart::Decoration, BasePart::Topping}) {
    EXPECT_NE(decorations->GetDecorationData(part, 0), nullptr) << static_cast<int>(part);
  }
  auto* patisseries = Oskavel::TumboKruffel::Patisseries::GetDefaultData();
  ASSERT_NE(patisseries, nullptr);
  EXPECT_FALSE(patisseries->patisseries.empty());
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
