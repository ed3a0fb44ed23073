#pragma once
/// The on-screen debug pickers' common part: a drop-down with its switch
/// button, shown and hidden together with the picker's own background image.
/// `Switch` toggles; at start the picker fills its options and hides.

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectable.hpp"

namespace Oskavel::Tools {

class PickerBase : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::Button> switchLevel;
  engine::Handle<engine::Dropdown> dropdown;
  /// Set in the scene; the picker does not act on it.
  engine::Handle<engine::Button> hideOrVisible;
  engine::Handle<engine::Image> _background;
  bool isVisible = true;

  void Switch();

 protected:
  /// Takes the background, replaces the options by `names`, clears the
  /// choice and hides.
  void StartPicker(const std::vector<std::string>& names);
  /// The chosen option's index when it names one of `count` entries; else
  /// logs that nothing is chosen and returns -1.
  [[nodiscard]] int Chosen(int count, const char* what) const;

  template <class T>
  static void DescribePicker(engine::Fields<T>& f) {
    f.Add("switchLevel", &T::switchLevel)
        .Add("dropdown", &T::dropdown)
        .Add("hideOrVisible", &T::hideOrVisible);
    f.Add("isVisible", &T::isVisible);
    f.template Operation<&T::Switch>("Switch");
  }

 private:
  void Show(bool shown);
};

class LevelList : public PickerBase {
 public:
  /// Loads the build's scene of the chosen index at once, without the
  /// curtain.
  void LoadLevel();
  /// An option's text: the build entry without its folders and extension.
  [[nodiscard]] static std::string OptionText(const std::string& path);

  void Start() override;

  static void Describe(engine::Fields<LevelList>& f);
};

}  // namespace Oskavel::Tools
