// Extensions_IList, Extensions_object and Extensions_IEnumerable.
#include "toolkit/core/extensions_list.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::Tools::Extensions::Extensions_IEnumerable;
using Oskavel::Tools::Extensions::Extensions_IList;
using Oskavel::Tools::Extensions::Extensions_object;

/// An indexable list that throws for an index outside it.
struct Checked {
  std::vector<int> items;
  [[nodiscard]] size_t size() const { return items.size(); }
  // at() throws for a bad index, where a plain vector's operator[] would be undefined behaviour
  // and might go unnoticed.
  int& operator[](size_t i) { return items.at(i); }
  const int& operator[](size_t i) const { return items.at(i); }
  [[nodiscard]] auto begin() const { return items.begin(); }
  [[nodiscard]] auto end() const { return items.end(); }
};

TEST(Extensions_IList, FindsByPredicateAndByValue) {
  // The 7 appears twice to show that the first match wins, and the 0 is there because it equals
  // the default value of int.
  const std::vector<int> list{4, 7, 0, 7};
  struct Case {
    const char* name;
    std::function<bool(const int&)> match;
    int index;
  };
  for (const Case& c :
       {Case{"first match", [](const int& v) { return v == 7; }, 1},
        Case{"a zero is a value like any", [](const int& v) { return v == 0; }, 2},
        Case{"no match", [](const int& v) { return v > 100; }, -1}, Case{"missing predicate", nullptr, -1}}) {
    EXPECT_EQ(Extensions_IList::FindIndex(list, c.match), c.index) << c.name;
    // Without a match Find gives 0, the same result as finding the real zero at index 2; only
    // FindIndex tells the two apart.
    EXPECT_EQ(Extensions_IList::Find(list, c.match), c.index < 0 ? 0 : list[static_cast<size_t>(c.index)])
        << c.name;
  }
  EXPECT_EQ(Extensions_IList::FindIndex(list, 7), 1);
  EXPECT_EQ(Extensions_IList::FindIndex(list, 0), 2) << "a plain zero is not a missing value";
  EXPECT_EQ(Extensions_IList::FindIndex(list, 5), -1);
  const std::array<std::string, 2> words{"a", "b"};
  EXPECT_EQ(Extensions_IList::FindIndex(words, std::string("b")), 1) << "any indexable list";
  EXPECT_TRUE(Extensions_IList::Contains(words, std::string("a")));
  // A list can also be passed by pointer, and a null one contains nothing.
  const std::vector<int>* missing = nullptr;
  EXPECT_FALSE(Extensions_IList::Contains(missing, 4));
  EXPECT_TRUE(Extensions_IList::Contains(&list, 4));
}

TEST(Extensions_IList, AMissingReferenceMatchesNothingEvenWhenTheListHoldsNone) {
  int a = 1;
  const std::vector<int*> pointers{nullptr, &a};
  // Index 0 does hold a null pointer, yet searching for null gives -1: a null argument means there
  // is nothing to look for. The empty handle below follows the same rule.
  EXPECT_EQ(Extensions_IList::FindIndex(pointers, static_cast<int*>(nullptr)), -1);
  EXPECT_EQ(Extensions_IList::FindIndex(pointers, &a), 1);
  const std::vector<engine::Handle<engine::GameObject>> handles{nullptr};
  EXPECT_EQ(Extensions_IList::FindIndex(handles, engine::Handle<engine::GameObject>()), -1);
}

TEST(Extensions_IList, ForEachVisitsInOrderAndSkipsAMissingAction) {
  std::vector<int> list{1, 2, 3};
  std::string seen;
  // The action takes its element by reference, so the multiplication changes the list itself.
  Extensions_IList::ForEach(list, [&](int& v) {
    seen += std::to_string(v);
    v *= 10;
  });
  EXPECT_EQ(seen, "123");
  EXPECT_EQ(list, (std::vector<int>{10, 20, 30}));
  Extensions_IList::ForEach(list, nullptr);
  EXPECT_EQ(list, (std::vector<int>{10, 20, 30}));
}

TEST(Extensions_IList, SwapIgnoresIndicesOutsideTheList) {
  struct Case {
    int i;
    int j;
    std::vector<int> want;
  };
  // One bad index is enough to leave the list alone: -1 is below it and 3 equals its size. The
  // pair 3, 3 checks that equal indices outside the list are not read either.
  for (const Case& c : {Case{0, 2, {3, 2, 1}}, Case{1, 1, {1, 2, 3}}, Case{-1, 0, {1, 2, 3}},
                        Case{0, 3, {1, 2, 3}}, Case{3, 3, {1, 2, 3}}}) {
    Checked list{{1, 2, 3}};
    EXPECT_NO_THROW(Extensions_IList::Swap(list, c.i, c.j)) << c.i << ", " << c.j;
    EXPECT_EQ(list.items, c.want) << c.i << ", " << c.j;
  }
}

TEST(Extensions_IList, ShuffleIsAForwardFisherYatesWithTheGivenGenerator) {
  engine::Rng rand(99);
  // The same seed gives the same numbers, so the expected order can be computed here instead of
  // being written down for one generator.
  engine::Rng replay(99);
  std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<int> want = list;
  // Eight elements take seven draws, each from i up to but not including the size; the last
  // element has nothing left to swap with. Shuffle must draw in this same order and with these
  // bounds, or the two lists differ.
  for (int i = 0; i + 1 < static_cast<int>(want.size()); ++i) {
    std::swap(want[static_cast<size_t>(i)],
              want[static_cast<size_t>(replay.Range(i, static_cast<int>(want.size())))]);
  }
  Extensions_IList::Shuffle(list, rand);
  EXPECT_EQ(list, want);
  // Lists of one and no elements have nothing to swap and must come back unchanged.
  std::vector<int> one{5};
  std::vector<int> none;
  Extensions_IList::Shuffle(one, rand);
  Extensions_IList::Shuffle(none, rand);
  EXPECT_EQ(one, (std::vector<int>{5}));
  EXPECT_TRUE(none.empty());
}

class RandomPick : public tumbo_test::WorldTest {};

TEST_F(RandomPick, DrawsEveryIndexAndGivesTheDefaultForAnEmptyList) {
  const std::vector<std::string> list{"a", "b", "c"};
  std::set<std::string> drawn;
  // With an even draw, the chance that 200 tries miss one of three elements is far below one in a
  // billion, so the test does not fail by bad luck.
  for (int i = 0; i < 200; ++i) drawn.insert(Extensions_IList::GetRandom(list));
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Extensions_IList::GetRandom(std::vector<std::string>{}), "");
  // Checked would throw if index 0 of the empty list were read; the 0 is the default int.
  EXPECT_EQ(Extensions_IList::GetRandom(Checked{}), 0) << "no element is read";
  EXPECT_EQ(Extensions_IList::GetRandom(std::vector<engine::GameObject*>{}), nullptr);
}

// The virtual destructor makes the type polymorphic, so typeid on a Shape reference or
// dereferenced pointer gives the object's real class.
struct Shape {
  virtual ~Shape() = default;
};
struct Circle : Shape {};

class Destroyable : public tumbo_test::WorldTest {};

TEST_F(Destroyable, IsNullCoversDefaultsEmptyReferencesAndDestroyedObjects) {
  engine::GameObject* o = world().CreateGameObject("Gone");
  const engine::Handle<engine::GameObject> handle(o);
  EXPECT_FALSE(Extensions_object::IsNull(handle));
  world().Destroy(o);
  // Destruction takes effect at the end of a frame, so the handle is checked after one has run.
  Step();
  EXPECT_TRUE(Extensions_object::IsNull(handle)) << "a destroyed object reads as none";
  int x = 3;
  // Here a zero number counts as null, unlike in FindIndex, where it is a value that can be found.
  EXPECT_TRUE(Extensions_object::IsNull(0));
  EXPECT_FALSE(Extensions_object::IsNull(3));
  EXPECT_TRUE(Extensions_object::IsNull(0.0f));
  EXPECT_TRUE(Extensions_object::IsNull(static_cast<int*>(nullptr)));
  EXPECT_FALSE(Extensions_object::IsNull(&x));
  EXPECT_TRUE(Extensions_object::IsNull(std::string()));
  EXPECT_FALSE(Extensions_object::IsNull(std::string("a")));
  EXPECT_TRUE(Extensions_object::IsNull(std::function<void()>()));
  EXPECT_FALSE(Extensions_object::IsNull(std::function<void()>([] {})));
  EXPECT_TRUE(Extensions_object::IsNull(std::shared_ptr<int>()));
  // A vector is null only as a whole: a single non-zero component, as in 0, 1, 0 below, makes it a
  // value.
  EXPECT_TRUE(Extensions_object::IsNull(engine::Vector3{}));
  EXPECT_FALSE(Extensions_object::IsNull(engine::Vector3{0, 1, 0}));
}

TEST(Extensions_IEnumerable, IsOfWantsTheExactType) {
  // Type lists are compared entry by entry, so Circle does not answer for its base Shape.
  const std::vector<std::type_index> types{typeid(int), typeid(Circle)};
  EXPECT_TRUE(Extensions_IEnumerable::IsOf<Circle>(types));
  EXPECT_FALSE(Extensions_IEnumerable::IsOf<Shape>(types));
  Circle circle;
  Shape shape;
  // The leading null has no type to compare and must be passed over for the circle behind it to be
  // found.
  const std::vector<Shape*> objects{nullptr, &circle};
  EXPECT_TRUE(Extensions_IEnumerable::IsOf<Circle>(objects));
  EXPECT_FALSE(Extensions_IEnumerable::IsOf<Shape>(objects)) << "a subclass is not exactly the type";
  EXPECT_TRUE(Extensions_IEnumerable::IsOf<Shape>(std::vector<Shape*>{&shape}));
}

}  // namespace
