/*
 * Implements the canvas and the elements that draw on it, and registers their types and the fields
 * a scene file can set. A canvas announces itself to the UI system when enabled and withdraws when
 * disabled; it gathers its active graphics on request. Drawing goes through `Populate`, where an
 * element adds its geometry to the mesh from its screen rectangle, its tint and, for images, its
 * transformed texture coordinates. Labels scale their settings to screen pixels first and leave
 * the geometry to the text layout.
 */
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<TextAnchor, const char*> values[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
};

void Canvas::Describe(Fields<Canvas>& f) {
  f.Add("sortingOrder", &Canvas::sortingOrder).Add("scaleFactor", &Canvas::scaleFactor);
}
void Graphic::Describe(Fields<Graphic>& f) {
  f.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
}
void Image::Describe(Fields<Image>& f) { f.Inherit<Graphic>().Add("sprite", &Image::sprite); }
void RawImage::Describe(Fields<RawImage>& f) {
  f.Inherit<Graphic>().Add("texture", &RawImage::texture).Add("uvRect", &RawImage::uvRect);
}
namespace {
// Shared by both label types. It is a template because the field list is typed by the component
// described, while the members come from `Text`.
template <class T>
void DescribeLabel(Fields<T>& f, bool richTextField) {
  f.template Inherit<Graphic>()
      .Add("text", &Text::text)
      .Add("fontSize", &Text::fontSize)
      .Add("alignment", &Text::alignment)
      .Add("fontStyle", &Text::fontStyle);
  // `RichTextLabel` passes false, so its files have no such field and the switch keeps the value
  // the class gives it.
  if (richTextField) f.Add("supportRichText", &Text::supportRichText);
  f.Add("lineSpacing", &Text::lineSpacing).Add("horizontalOverflow", &Text::horizontalOverflow);
}
}  // namespace

void Text::Describe(Fields<Text>& f) { DescribeLabel(f, true); }
void RichTextLabel::Describe(Fields<RichTextLabel>& f) { DescribeLabel(f, false); }

TUMBO_COMPONENT(engine::Canvas, "Canvas");
TUMBO_COMPONENT(engine::Image, "Image");
TUMBO_COMPONENT(engine::RawImage, "RawImage");
TUMBO_COMPONENT(engine::Text, "Text");
TUMBO_COMPONENT(engine::RichTextLabel, "RichTextLabel");

namespace {
// Null without a current world or without a UI system in it; enabling or disabling a canvas then
// does nothing here.
UiSystem* System() {
  World* world = World::Current();
  return world != nullptr ? world->GetSystem<UiSystem>() : nullptr;
}
}  // namespace

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    // Goes on past the first match up to the top, so the last canvas found, the outermost, wins.
    // Whether a canvas is enabled is not looked at.
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

bool Canvas::isRootCanvas() const { return RootOf(gameObject()) == this; }

std::vector<Graphic*> Canvas::graphics() const {
  std::vector<Graphic*> out;
  for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>()) {
    if (g->isActiveAndEnabled()) out.push_back(g);
  }
  return out;
}

void Canvas::OnEnable() {
  // Nested canvases are added as well, since nothing here tests for a root.
  if (UiSystem* s = System()) s->AddCanvas(*this);
}
void Canvas::OnDisable() {
  if (UiSystem* s = System()) s->RemoveCanvas(*this);
}

RectTransform& Graphic::rectTransform() {
  RectTransform* r = gameObject().GetComponent<RectTransform>();
  // Can add a component to the object, so even a hit test or a draw may change it.
  return r != nullptr ? *r : *gameObject().AddComponent<RectTransform>();
}

std::shared_ptr<Material> Graphic::material() {
  // Until someone asks for the material, the element has none, and `tint` and
  // `ApplyTextureTransform` use the plain colour and coordinates.
  if (_material == nullptr) {
    _material = std::make_shared<Material>("UI/Default");
    _material->name = "Default UI Material";
  }
  return _material;
}

// Tests the rectangle alone, so transparent parts of an image and the gaps around a label's
// letters take hits too.
bool Graphic::Raycast(Vector2 p) { return raycastTarget && rectTransform().screenRect().Contains(p); }

Color Graphic::tint() const { return _material != nullptr ? color * _material->color() : color; }

Rect Graphic::ApplyTextureTransform(const Rect& uv) const {
  if (_material == nullptr) return uv;
  const Vector2 scale = _material->mainTextureScale();
  const Vector2 offset = _material->mainTextureOffset();
  // The offset moves the origin but not the size: the full rectangle 0, 0, 1, 1 with scale 2, 1
  // and offset 0.5, 0 becomes 0.5, 0, 2, 1.
  return {uv.x * scale.x + offset.x, uv.y * scale.y + offset.y, uv.width * scale.x, uv.height * scale.y};
}

void Image::Populate(UiMesh& mesh) {
  mesh.AddQuad(sprite.texture, rectTransform().screenRect(), ApplyTextureTransform(sprite.uvRect()), tint());
}

void RawImage::Populate(UiMesh& mesh) {
  mesh.AddQuad(texture, rectTransform().screenRect(), ApplyTextureTransform(uvRect), tint());
}

// The font size here is in the label's own units; `Populate` replaces it with the pixel size
// before layout.
TextSettings Text::settings() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.color = tint();
  s.alignment = alignment;
  s.richText = supportRichText;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.lineSpacing = lineSpacing;
  s.fontStyle = fontStyle;
  return s;
}

void Text::Populate(UiMesh& mesh) {
  TextSettings s = settings();
  const float scale = const_cast<Text*>(this)->rectTransform().scaleFactor();
  // Rounds to whole pixels and keeps at least 1: size 15 at scale 1.5 is 22.5 and gives 23, while
  // size 10 at scale 0.01 would round to 0 and gives 1.
  s.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  // Sizes in size tags are in the same units as `fontSize`, so the layout needs the scale to keep
  // them in proportion to the rest.
  s.tagScale = scale;
  _drawn = LayoutText(text, s, rectTransform().screenRect(), mesh);
}

}  // namespace engine
