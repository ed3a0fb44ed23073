#pragma once
/// A reference to one named entry of a bank: the bank (`item`), the entry's
/// name (`trigger`) and its position in the bank's list (`index`, −1 when the
/// name is not found). All three are stored with the data; a kind made in
/// code with its bank set looks the name up (`IndexOf`).

#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools::Property {

template <class T>
class DataEnum {
 public:
  virtual ~DataEnum() = default;

  /// The bank, or for animations the scene object carrying the animator.
  engine::Handle<T> item;
  /// The entry's name, or the animator parameter's name.
  std::string trigger;
  /// The entry's position in the bank's list; −1 when not found.
  int index = -1;

  static void Describe(engine::Fields<DataEnum>& f) {
    f.Add("item", &DataEnum::item).Add("trigger", &DataEnum::trigger).Add("index", &DataEnum::index);
  }

 protected:
  DataEnum() = default;
  DataEnum(T* bank, std::string name) : item(bank), trigger(std::move(name)) {}

  /// Position of the first element of `list` whose name (`nameOf`) equals
  /// `trigger`; −1 when none.
  template <class List, class NameOf>
  [[nodiscard]] int IndexOf(const List& list, NameOf nameOf) const {
    int i = 0;
    for (const auto& element : list) {
      if (nameOf(element) == trigger) return i;
      ++i;
    }
    return -1;
  }
};

}  // namespace Oskavel::Tools::Property
