#pragma once
/// Text replacers: substitute placeholders ("{0}") in this object's label
/// every frame, after all updates.
///
/// At start a replacer gathers every replacer on its object and below it
/// (depth first, this object's own first, inactive objects included). It
/// drives the label (`isFirst`) unless a gathered one already does; the
/// driver remembers the label texts as they are then (`initialText`,
/// `initialTmpText`) and keeps the gathered list, less its leading entries
/// that are itself, as `replacers`. Every replacer then runs `InitData()`.
///
/// Each frame only the driver acts: it runs its `UpdateReplace()`, sets each
/// label to its initial text with `toReplace` replaced by `ReplaceBy()`, then
/// for each of `replacers` in order runs that one's `UpdateReplace()` and
/// replaces its `toReplace` by its `ReplaceBy()` in the label's current
/// text. So the substitution follows changes of `ReplaceBy` every frame.
/// Replacement is `Replace` below.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

namespace Oskavel::Tools {

class TextReplacerBase : public engine::MonoBehaviour {
 public:
  std::string toReplace = "{0}";
  /// This object's plain UI text and rich-text label, taken at start.
  engine::Handle<engine::Text> area;
  engine::Handle<engine::RichTextLabel> tmpArea;
  std::string initialText;
  std::string initialTmpText;
  bool isFirst = false;
  /// Held, never invoked.
  std::function<void()> callBackUpdate;
  std::vector<engine::Handle<TextReplacerBase>> replacers;

  static void Describe(engine::Fields<TextReplacerBase>& f) {
    f.Add("toReplace", &TextReplacerBase::toReplace);
  }

  virtual void SetReplaceBy(std::string value) = 0;
  [[nodiscard]] virtual const std::string& ReplaceBy() const = 0;
  void Start() override;
  virtual void InitData() = 0;
  virtual void UpdateReplace() = 0;
  void LateUpdate() override;

  /// `text` with every occurrence of `toReplace` replaced by `by`, found
  /// left to right without overlap; the search goes on after the inserted
  /// text, so a `by` that holds `toReplace` is not replaced again. An empty
  /// `toReplace` replaces nothing.
  [[nodiscard]] static std::string Replace(std::string_view text, std::string_view toReplace,
                                           std::string_view by);
};

/// A replacer whose replacement is its own `replaceBy` field ("" at first),
/// which content or other components set ("SetReplaceBy").
class TextReplacerWithField : public TextReplacerBase {
 public:
  std::string replaceBy;

  static void Describe(engine::Fields<TextReplacerWithField>& f);
  void SetReplaceBy(std::string value) override { replaceBy = std::move(value); }
  [[nodiscard]] const std::string& ReplaceBy() const override { return replaceBy; }
  void InitData() override {}
  void UpdateReplace() override {}
};

/// Replaces its placeholder by `replaceBy`.
class TextReplacer : public TextReplacerWithField {
 public:
  static void Describe(engine::Fields<TextReplacer>& f) { f.Inherit<TextReplacerWithField>(); }
};

/// Replaces its placeholder by the whole text resource "version" (unchanged
/// when there is none).
class TextReplacer_Version : public TextReplacerWithField {
 public:
  static void Describe(engine::Fields<TextReplacer_Version>& f) { f.Inherit<TextReplacerWithField>(); }
  void InitData() override;
};

}  // namespace Oskavel::Tools
