/*
 * Fills placeholders in label texts by keeping the original text as a template and rebuilding the
 * label from it. `Start` settles which replacer drives and captures the templates; `LateUpdate`
 * then passes the text through the driver's substitution and the gathered ones, each working on
 * the previous result. Subclasses supply the replacement through `ReplaceBy`, prepared in
 * `InitData` or refreshed in `UpdateReplace`.
 */
#include "toolkit/localisation/text_replacer.hpp"

#include "engine/content/resources.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/operations.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(TextReplacer, "Oskavel.Tools.TextReplacer");
TUMBO_COMPONENT(TextReplacer_Version, "Oskavel.Tools.TextReplacer_Version");

std::string TextReplacerBase::Replace(std::string_view text, std::string_view toReplace,
                                      std::string_view by) {
  // An empty pattern is found at every position without moving `from` forward, so the loop below
  // would never end.
  if (toReplace.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  // For "a{0}b{0}" with "x", the matches at 1 and 5 move `from` to 4 and then 8, giving "axbx".
  for (size_t at = text.find(toReplace); at != std::string_view::npos; at = text.find(toReplace, from)) {
    out.append(text, from, at - from).append(by);
    from = at + toReplace.size();
  }
  out.append(text, from);
  return out;
}

void TextReplacerBase::Start() {
  const std::vector<TextReplacerBase*> gathered =
      gameObject().GetComponentsInChildren<TextReplacerBase>(true);
  // The outcome depends on start order: a replacer that started earlier has its flag set already,
  // and this one then gives way to it.
  isFirst = true;
  for (const TextReplacerBase* r : gathered) {
    if (r != this && r->isFirst) isFirst = false;
  }
  area.Reset();
  for (engine::Text* text : gameObject().GetComponents<engine::Text>()) {
    // A rich-text label is also an `engine::Text`, so it must be passed over here; `tmpArea` holds
    // it instead.
    if (!engine::IsRichTextLabel(*text)) {
      area = text;
      break;
    }
  }
  tmpArea = gameObject().GetComponent<engine::RichTextLabel>();
  if (isFirst) {
    if (const engine::Text* a = area.Get()) initialText = a->text;
    if (const engine::RichTextLabel* a = tmpArea.Get()) initialTmpText = a->text;
    size_t lead = 0;
    while (lead < gathered.size() && gathered[lead] == this) ++lead;
    replacers.assign(gathered.begin() + static_cast<long>(lead), gathered.end());
  }
  InitData();
}

void TextReplacerBase::LateUpdate() {
  if (!isFirst) return;
  UpdateReplace();
  engine::Text* a = area.Get();
  engine::RichTextLabel* b = tmpArea.Get();
  // Starting from the stored template is essential: once substituted, the placeholder is gone from
  // the label and a changed value would find nothing to replace.
  if (a != nullptr) a->text = Replace(initialText, toReplace, ReplaceBy());
  if (b != nullptr) b->text = Replace(initialTmpText, toReplace, ReplaceBy());
  for (const auto& handle : replacers) {
    TextReplacerBase* r = handle.Get();
    if (r == nullptr) continue;
    r->UpdateReplace();
    // Works on the text left by the earlier steps: "{0}/{1}" becomes "3/{1}", then "3/5". A
    // placeholder brought in by an earlier replacement is therefore substituted too.
    if (a != nullptr) a->text = Replace(a->text, r->toReplace, r->ReplaceBy());
    if (b != nullptr) b->text = Replace(b->text, r->toReplace, r->ReplaceBy());
  }
}

void TextReplacerWithField::Describe(engine::Fields<TextReplacerWithField>& f) {
  f.Inherit<TextReplacerBase>().Add("replaceBy", &TextReplacerWithField::replaceBy);
  f.Operation<&TextReplacerWithField::SetReplaceBy>("SetReplaceBy");
}

void TextReplacer_Version::InitData() {
  if (const engine::TextAsset* version = engine::Resources::Load<engine::TextAsset>("version")) {
    SetReplaceBy(version->text());
  }
}

}  // namespace Oskavel::Tools
