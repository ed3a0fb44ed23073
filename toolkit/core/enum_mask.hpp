#pragma once
/// A bit set over the members of an enumeration: bit i stands for the i-th
/// member in value order (the enumeration's `engine::EnumNames` list sorted
/// by value). Positions run from 0 to 30; others read false and change
/// nothing.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/fields.hpp"

namespace Oskavel::Tools::Property {

class EnumMask {
 public:
  int flag = 0;

  [[nodiscard]] int raw() const { return flag; }
  [[nodiscard]] bool IsSet(int i) const { return Inside(i) && (flag & (1 << i)) != 0; }
  void Set(int i) {
    if (Inside(i)) flag |= 1 << i;
  }
  void USet(int i) {
    if (Inside(i)) flag &= ~(1 << i);
  }
  void Inverse(int i) {
    if (Inside(i)) flag ^= 1 << i;
  }

  /// The names of the set members of E in member order, joined by ", ";
  /// "( ... )" when none is set.
  template <class E>
  [[nodiscard]] std::string ToString() const;

  friend int operator&(const EnumMask& a, const EnumMask& b) { return a.flag & b.flag; }
  friend int operator|(const EnumMask& a, const EnumMask& b) { return a.flag | b.flag; }
  friend bool operator==(const EnumMask& a, const EnumMask& b) { return a.flag == b.flag; }
  friend bool operator==(const EnumMask& a, int b) { return a.flag == b; }

  static void Describe(engine::Fields<EnumMask>& f) { f.Add("flag", &EnumMask::flag); }

 private:
  [[nodiscard]] static bool Inside(int i) { return i >= 0 && i <= 30; }
};

template <class E>
std::string EnumMask::ToString() const {
  std::vector<std::pair<E, const char*>> members(std::begin(engine::EnumNames<E>::values),
                                                 std::end(engine::EnumNames<E>::values));
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (size_t i = 0; i < members.size(); ++i) {
    if (!IsSet(static_cast<int>(i))) continue;
    if (!out.empty()) out += ", ";
    out += members[i].second;
  }
  return out.empty() ? "( ... )" : out;
}

}  // namespace Oskavel::Tools::Property
