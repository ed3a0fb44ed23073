#pragma once
/// `Dropdown`: a choice among `options`. A click opens the list: one row per
/// option under the drop-down, each a button with its label; a click on a
/// row selects it, closes the list and, when the value changed, invokes
/// `onValueChanged`. `captionText` shows the chosen option's text.

#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    Sprite image;
    static void Describe(Fields<OptionData>& f) {
      f.Add("text", &OptionData::text).Add("image", &OptionData::image);
    }
  };

  std::vector<OptionData> options;
  Handle<Text> captionText;
  /// Height of one row of the open list, canvas units.
  float itemHeight = 30;
  Event<int> onValueChanged;

  static void Describe(Fields<Dropdown>& f);

  [[nodiscard]] int value() const { return _value; }
  /// Clamped to the options; notifies when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  void Show();
  void Hide();
  [[nodiscard]] bool isExpanded() const { return static_cast<bool>(_list); }

  void Start() override { RefreshShownValue(); }
  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;

 private:
  int _value = 0;
  Handle<GameObject> _list;
};

}  // namespace engine
