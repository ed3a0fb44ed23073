#pragma once
/// A list kept in the order that its elements give themselves
/// (`IPrioritizable<T>`). Elements are shared: the queue holds them without
/// owning them alone, and an empty pointer stands for none.

#include <algorithm>
#include <concepts>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/math/prioritizable.hpp"

namespace Oskavel::Tools {

template <typename T>
requires std::derived_from<T, IPrioritizable<T>>
class PriorityQueue {
 public:
  using Element = std::shared_ptr<T>;

  PriorityQueue() = default;
  explicit PriorityQueue(std::span<const Element> elements) { Push(elements); }
  PriorityQueue(std::initializer_list<Element> elements) { Push(elements); }

  [[nodiscard]] int Count() const { return static_cast<int>(list.size()); }

  /// Inserts each non-empty element, in order, before the first element that
  /// ranks after it; elements that rank equal keep the order they were pushed.
  void Push(std::span<const Element> elements) {
    for (const Element& e : elements) {
      if (!e) continue;
      const auto after =
          std::find_if(list.begin(), list.end(), [&](const Element& x) { return x->Prioritize(*e) > 0; });
      list.insert(after, e);
    }
  }
  void Push(std::initializer_list<Element> elements) {
    Push(std::span<const Element>(elements.begin(), elements.size()));
  }

  /// Removes and returns the first element; empty when the queue is.
  Element Pop() {
    if (list.empty()) return {};
    Element first = std::move(list.front());
    list.erase(list.begin());
    return first;
  }
  /// The first element, left in place; empty when the queue is.
  [[nodiscard]] Element Peek() const { return list.empty() ? Element{} : list.front(); }

  /// Removes the first occurrence of this very element; true if there was one.
  bool Remove(const Element& e) {
    const auto it = std::find(list.begin(), list.end(), e);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  }
  void Clear() { list.clear(); }

 private:
  std::vector<Element> list;
};

}  // namespace Oskavel::Tools
