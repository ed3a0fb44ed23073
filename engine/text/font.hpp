#pragma once
/// `Font`: a TrueType face rasterised with stb_truetype into one atlas
/// texture, glyph by glyph at the pixel sizes asked for. Glyphs are white
/// with the coverage in alpha, so a UI vertex colour tints them. The atlas
/// grows by pages never; when it is full, glyphs that do not fit draw as
/// nothing and one error is logged.
///
/// Which face draws a character is decided here, once (`Font::For`):
/// 1. the label's own font, when it has one;
/// 2. DejaVu Sans in the run's style (Debian's fonts-dejavu-core), for Latin,
///    Greek, Cyrillic and symbols;
/// 3. WenQuanYi Micro Hei (fonts-wqy-microhei, the first face of its .ttc
///    collection), regular whatever the style, for Chinese (simplified and
///    traditional), kana, hangul and whatever DejaVu lacks.
/// The first face of that chain that has a glyph for the code point draws
/// it; a code point that no face has draws as the first face's missing-glyph
/// box. A fallback face that cannot be loaded is left out of the chain, with
/// one error in the log.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Font {
 public:
  struct Glyph {
    /// Atlas area in texture coordinates.
    Rect uv;
    /// Bottom left of the glyph's box from the pen on the baseline, pixels, y up.
    Vector2 offset{0, 0};
    Vector2 size{0, 0};
    float advance = 0;
  };

  /// Reads a .ttf file, or face `faceIndex` of a .ttc collection; a missing
  /// or malformed file, or a face the collection lacks, raises a
  /// `ContentError`.
  [[nodiscard]] static std::shared_ptr<Font> Load(const std::filesystem::path& path, int faceIndex = 0);
  /// DejaVu Sans in the style, from the system's DejaVu folder, loaded once.
  [[nodiscard]] static const std::shared_ptr<Font>& Default(FontStyle style = FontStyle::Normal);
  /// The CJK face of the chain (loaded once), or null when it is not installed.
  [[nodiscard]] static Font* Cjk();
  /// The face that draws `codepoint` in a run of `style` whose label asked
  /// for `preferred` (null: none), by the chain above.
  [[nodiscard]] static Font* For(uint32_t codepoint, Font* preferred, FontStyle style);

  /// True when the face maps the code point to a glyph of its own.
  [[nodiscard]] bool HasGlyph(uint32_t codepoint) const;

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  std::string name;

  /// The glyph of a code point at a pixel size (rasterised on first use).
  /// Unknown code points give the font's missing-glyph box.
  [[nodiscard]] const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  [[nodiscard]] float Kerning(uint32_t left, uint32_t right, int pixelSize) const;
  /// Above the baseline, pixels.
  [[nodiscard]] float Ascent(int pixelSize) const;
  /// Below the baseline, pixels, positive.
  [[nodiscard]] float Descent(int pixelSize) const;
  [[nodiscard]] float LineHeight(int pixelSize) const;
  [[nodiscard]] const std::shared_ptr<Texture2D>& atlas() const { return _atlas; }

 private:
  Font() = default;
  [[nodiscard]] float Scale(int pixelSize) const;

  struct Impl;
  std::unique_ptr<Impl> _impl;
  std::vector<unsigned char> _data;
  std::shared_ptr<Texture2D> _atlas;
  std::map<std::pair<uint32_t, int>, Glyph> _glyphs;
  int _shelfX = 1;
  int _shelfY = 1;
  int _shelfHeight = 0;
  bool _fullLogged = false;
};

}  // namespace engine
