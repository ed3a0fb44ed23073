#pragma once
/// `Extensions_IList`: helpers over any indexable list (`size()` and `[]`).
/// A missing predicate or action (an empty function) makes an operation
/// answer as when nothing matched, without looking at the list; a list passed
/// by pointer may be missing.

#include <functional>
#include <ranges>
#include <utility>

#include "engine/core/random.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/extensions_object.hpp"

namespace Oskavel::Tools::Extensions {

class Extensions_IList {
 public:
  template <class L>
  using Value = std::ranges::range_value_t<L>;
  template <class L>
  using Predicate = std::function<bool(const Value<L>&)>;

  /// Index of the first element for which `toMatch` is true; -1 when none.
  template <class L>
  [[nodiscard]] static int FindIndex(const L& list, const Predicate<L>& toMatch) {
    if (!toMatch) return -1;
    for (size_t i = 0; i < list.size(); ++i) {
      if (toMatch(list[i])) return static_cast<int>(i);
    }
    return -1;
  }
  /// Index of the first element equal to `toMatch`; -1 when none, or when
  /// `toMatch` is a missing reference (a null pointer, a handle reading none).
  template <class L>
  [[nodiscard]] static int FindIndex(const L& list, const Value<L>& toMatch) {
    if (IsMissing(toMatch)) return -1;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == toMatch) return static_cast<int>(i);
    }
    return -1;
  }
  /// The first element for which `toMatch` is true; the default value when none.
  template <class L>
  [[nodiscard]] static Value<L> Find(const L& list, const Predicate<L>& toMatch) {
    const int i = FindIndex(list, toMatch);
    return i < 0 ? Value<L>{} : list[static_cast<size_t>(i)];
  }
  /// `action` on each element in order.
  template <class L>
  static void ForEach(L& list, const std::function<void(Value<L>&)>& action) {
    if (!action) return;
    for (size_t i = 0; i < list.size(); ++i) action(list[i]);
  }
  template <class L>
  [[nodiscard]] static bool Contains(const L& list, const Value<L>& toFind) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == toFind) return true;
    }
    return false;
  }
  /// False for a missing list.
  template <class L>
  [[nodiscard]] static bool Contains(const L* list, const Value<L>& toFind) {
    return list != nullptr && Contains(*list, toFind);
  }
  /// An element at an index drawn uniformly in [0, count) from the world's
  /// generator; the default value for an empty list.
  template <class L>
  [[nodiscard]] static Value<L> GetRandom(const L& list) {
    if (list.size() == 0) return Value<L>{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  /// Exchanges two elements; nothing when either index is outside the list.
  template <class L>
  static void Swap(L& list, int i, int j) {
    const auto count = static_cast<long long>(list.size());
    if (i < 0 || j < 0 || i >= count || j >= count) return;
    using std::swap;
    swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
  /// Forward Fisher-Yates: for i from 0 to count - 2, swaps element i with
  /// one drawn from [i, count) by `rand`.
  template <class L>
  static void Shuffle(L& list, engine::Rng& rand) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i + 1 < count; ++i) Swap(list, i, rand.Range(i, count));
  }

 private:
  template <class V>
  [[nodiscard]] static bool IsMissing(const V& v) {
    if constexpr (std::is_pointer_v<V> || detail::IsHandle<V>::value) {
      return Extensions_object::IsNull(v);
    } else {
      return false;
    }
  }
};

}  // namespace Oskavel::Tools::Extensions
