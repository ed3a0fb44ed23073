#pragma once
/// `Text`: a UI label. Its text is laid out in its rectangle as
/// text_layout.hpp describes: rich-text tags when `supportRichText`,
/// wrapping at the rectangle's width unless `horizontalOverflow` is
/// `Overflow`, aligned by `alignment`, `fontSize` in canvas units.
/// A label is never a pointer target unless `raycastTarget` is set (it is
/// by default, as for every graphic).

#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool supportRichText = true;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

  Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }
  static void Describe(Fields<Text>& f);

  [[nodiscard]] TextSettings settings() const;
  void Populate(UiMesh& mesh) override;
  /// The rectangle the glyphs covered when last drawn, screen pixels.
  [[nodiscard]] const Rect& drawnRect() const { return _drawn; }

 private:
  Rect _drawn;
};

/// `RichTextLabel`: a label that always reads rich-text tags (scene files
/// cannot turn `supportRichText` off); otherwise a `Text`. Components that
/// tell plain UI texts from rich-text labels find it among the latter only
/// (`IsRichTextLabel`).
class RichTextLabel : public Text {
 public:
  RichTextLabel() { supportRichText = true; }
  static void Describe(Fields<RichTextLabel>& f);
};

/// True for a `RichTextLabel`, false for a plain `Text`.
[[nodiscard]] inline bool IsRichTextLabel(const Text& text) {
  return dynamic_cast<const RichTextLabel*>(&text) != nullptr;
}

}  // namespace engine
