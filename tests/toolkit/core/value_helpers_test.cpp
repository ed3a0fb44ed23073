// MinMaxSlider, LayerMaskEnum, EnumMask and DataEnum.
#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/core/data_enum.hpp"
#include "toolkit/core/enum_mask.hpp"
#include "toolkit/core/layer_mask_enum.hpp"
#include "toolkit/core/min_max_slider.hpp"

namespace Tests {
// Sorted by value the members are A, B, C, which differs from the order here and in the name
// table. Mask bits follow the sorted position, not the value: C is bit 2, not bit 7.
enum class Letter { C = 7, A = 1, B = 3 };
}

template <>
struct engine::EnumNames<Tests::Letter> {
  static constexpr std::pair<Tests::Letter, const char*> values[] = {
      {Tests::Letter::C, "C"}, {Tests::Letter::A, "A"}, {Tests::Letter::B, "B"}};
};

namespace {

using namespace Oskavel::Tools::Property;

MinMaxSlider Slider(float limitMin, float limitMax, float min, float max, bool reversed = false) {
  MinMaxSlider s;
  s.limitMin = limitMin;
  s.limitMax = limitMax;
  s.min = min;
  s.max = max;
  s.reverseSlider = reversed;
  return s;
}

TEST(MinMaxSlider, EvaluatesAndNormalises) {
  struct Case {
    MinMaxSlider slider;
    float t;
    float evaluate;
    float normalized;
  };
  // Evaluate clamps t to 0..1 and moves from min to max, so 0.5 gives 1.0 and 2 gives 1.1.
  // NormalizedValue places t between the limits instead: (0.5 + 3) / 6 = 7/12. Reversing turns
  // 0.25 into 0.75 there but leaves Evaluate alone, and limits of equal value give 0.
  for (const Case& c :
       {Case{Slider(-3, 3, 0.9f, 1.1f), 0.5f, 1.0f, 7.0f / 12.0f},
        Case{Slider(-3, 3, 0.9f, 1.1f), 2, 1.1f, 5.0f / 6.0f},
        Case{Slider(-3, 3, 0.9f, 1.1f), -1, 0.9f, 1.0f / 3.0f},
        Case{Slider(0, 10, 0, 1, true), 2.5f, 1.0f, 0.75f}, Case{Slider(2, 2, 0, 1), 2, 1.0f, 0.0f}}) {
    EXPECT_NEAR(c.slider.Evaluate(c.t), c.evaluate, 1e-6f) << c.t;
    EXPECT_NEAR(c.slider.NormalizedValue(c.t), c.normalized, 1e-6f) << c.t;
  }
}

class MinMaxSliderDraw : public tumbo_test::WorldTest {};

TEST_F(MinMaxSliderDraw, DrawsInsideTheRangeEvenWhenReversed) {
  for (const MinMaxSlider& s : {Slider(-3, 3, 0.9f, 1.1f), Slider(-3, 3, 2, -1), Slider(-3, 3, 1, 1)}) {
    // The second slider has min 2 above max -1, so the bounds are sorted before the draws are
    // compared.
    const float lo = std::min(s.min, s.max);
    const float hi = std::max(s.min, s.max);
    for (int i = 0; i < 200; ++i) {
      const float v = s.Random();
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
}

TEST(LayerMaskEnum, ShiftsByTheLowFiveBits) {
  struct Case {
    int id;
    int mask;
  };
  // 32 has its low five bits clear and shifts by 0; -1 has them all set and shifts by 31.
  for (const Case& c : {Case{0, 1}, Case{8, 256}, Case{31, static_cast<int>(0x80000000u)}, Case{32, 1},
                        Case{-1, static_cast<int>(0x80000000u)}}) {
    LayerMaskEnum layer;
    layer.id = c.id;
    EXPECT_EQ(layer.BitMask(), c.mask) << c.id;
  }
}

TEST(EnumMask, SetsBitsInsideTheRangeOnly) {
  EnumMask m;
  // Valid bits are 0 to 30; the sign bit 31 is refused like the others.
  for (int i : {-1, 31, 32, 100}) {
    m.Set(i);
    m.Inverse(i);
    EXPECT_FALSE(m.IsSet(i)) << i;
  }
  EXPECT_EQ(m.raw(), 0);
  m.Set(0);
  m.Set(30);
  // Bit 2 was clear, so inverting sets it; with bit 0 that makes the 5 below.
  m.Inverse(2);
  EXPECT_TRUE(m.IsSet(30));
  EXPECT_EQ(m.raw(), (1 << 30) | 5);
  m.USet(30);
  m.USet(-5);
  EXPECT_EQ(m, 5);
  EXPECT_NE(m, 4);
  EnumMask other;
  other.flag = 6;
  // 5 is 101 and 6 is 110 in binary, which share 4 and together make 7.
  EXPECT_EQ(m & other, 4);
  EXPECT_EQ(m | other, 7);
  EXPECT_NE(m, other);
}

TEST(EnumMask, NamesTheSetMembersInValueOrder) {
  struct Case {
    int flag;
    const char* text;
  };
  // Bit n stands for the n-th member by value, so 101 gives A and C. Bit 3 has no member, and a
  // mask without a named bit prints the same text as an empty one.
  for (const Case& c : {Case{0, "( ... )"}, Case{0b101, "A, C"}, Case{0b010, "B"}, Case{0b1000, "( ... )"}}) {
    EnumMask m;
    m.flag = c.flag;
    EXPECT_EQ(m.ToString<Tests::Letter>(), c.text) << c.flag;
  }
}

struct Shelf : engine::Object {
  std::vector<std::string> names;
};

class ShelfEntry : public DataEnum<Shelf> {
 public:
  ShelfEntry(Shelf* shelf, std::string name) : DataEnum<Shelf>(shelf, std::move(name)) {
    // Looks the name up once, while being built. Without a shelf the lookup is skipped and index
    // keeps its -1.
    if (Shelf* s = item.Get()) index = IndexOf(s->names, [](const std::string& n) { return n; });
  }
};

TEST(DataEnum, MadeWithItsBankLooksTheNameUp) {
  Shelf shelf;
  shelf.names = {"pop", "ding", "ding"};
  // "ding" occurs at 1 and 2, and the first match counts.
  EXPECT_EQ(ShelfEntry(&shelf, "ding").index, 1);
  EXPECT_EQ(ShelfEntry(&shelf, "boom").index, -1);
  EXPECT_EQ(ShelfEntry(nullptr, "ding").index, -1);
}

}  // namespace
