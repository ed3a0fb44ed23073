/*
 * Opens TrueType faces with stb_truetype, measures them, and draws glyphs on demand into an atlas
 * texture per font. Load checks the file and prepares an empty atlas; GetGlyph later rasterizes a
 * codepoint at a pixel size, packs it on shelves and caches the result. The metric methods turn
 * font units into pixels through Scale. For picks the font for a codepoint, falling back on fonts
 * that Default and Cjk load once and keep in statics.
 */
#include "engine/text/font.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
constexpr int kAtlasSize = 1024;
}

// Keeps the stb_truetype type inside this source file.
struct Font::Impl {
  stbtt_fontinfo info{};
};

// Defined here, where Impl is complete, because deleting it through _impl needs the full type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path, int faceIndex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path.string() + ": cannot open font");
  std::shared_ptr<Font> font(new Font());
  // stbtt_fontinfo points into these bytes instead of copying them, so _data must stay unchanged
  // as long as the font lives.
  font->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->_impl = std::make_unique<Impl>();
  // stb_truetype is never told the buffer's length, so the 12 header bytes read next must be known
  // to exist.
  if (font->_data.size() < 12) throw ContentError(path.string() + ": not a TrueType font");
  const int faces = stbtt_GetNumberOfFonts(font->_data.data());
  if (faces <= 0) throw ContentError(path.string() + ": not a TrueType font");
  if (faceIndex < 0 || faceIndex >= faces) {
    throw ContentError(path.string() + ": no face " + std::to_string(faceIndex) + " (the file has " +
                       std::to_string(faces) + ")");
  }
  // A collection's table of face offsets must lie inside the file.
  const bool collection = std::memcmp(font->_data.data(), "ttcf", 4) == 0;
  // The header takes 12 bytes and each face offset 4: face 2 needs at least 12 + 4 * 3 = 24 bytes.
  if (collection && 12 + 4 * (static_cast<size_t>(faceIndex) + 1) > font->_data.size()) {
    throw ContentError(path.string() + ": not a TrueType font");
  }
  const int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), faceIndex);
  if (offset < 0 || stbtt_InitFont(&font->_impl->info, font->_data.data(), offset) == 0) {
    throw ContentError(path.string() + ": not a TrueType font");
  }
  font->name = path.stem().string();
  if (faceIndex > 0) font->name += "#" + std::to_string(faceIndex);
  font->_atlas = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize);
  font->_atlas->name = font->name + " atlas";
  font->_atlas->wrapMode = TextureWrapMode::Clamp;
  // The top-right texel stays opaque white, so untextured UI can share the atlas.
  font->_atlas->SetPixel(kAtlasSize - 1, kAtlasSize - 1, Color{1, 1, 1, 1});
  return font;
}

const std::shared_ptr<Font>& Font::Default(FontStyle style) {
  static const char* files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                "DejaVuSans-BoldOblique.ttf"};
  static std::shared_ptr<Font> fonts[4];
  // The mask keeps the index within the four files: bit 0 selects bold, bit 1 oblique, so 3 is
  // both.
  const int i = static_cast<int>(style) & 3;
  // If Load throws, the slot stays null and the next call tries again.
  if (fonts[i] == nullptr) fonts[i] = Load(std::filesystem::path(TUMBO_FONT_DIR) / files[i]);
  return fonts[i];
}

Font* Font::Cjk() {
  // Runs once; a failed load is remembered as null, so the error is logged a single time and the
  // file isn't tried again.
  static const std::shared_ptr<Font> cjk = []() -> std::shared_ptr<Font> {
    try {
      return Load(TUMBO_CJK_FONT);
    } catch (const ContentError& e) {
      Log::Error(std::string(e.what()) + "; Chinese text draws as boxes");
      return nullptr;
    }
  }();
  return cjk.get();
}

Font* Font::For(uint32_t codepoint, Font* preferred, FontStyle style) {
  if (preferred != nullptr && preferred->HasGlyph(codepoint)) return preferred;
  Font* latin = Default(style).get();
  if (latin->HasGlyph(codepoint)) return latin;
  if (Font* cjk = Cjk(); cjk != nullptr && cjk->HasGlyph(codepoint)) return cjk;
  // No font has the glyph, so the caller still gets a usable font, which draws its missing-glyph
  // shape.
  return preferred != nullptr ? preferred : latin;
}

bool Font::HasGlyph(uint32_t codepoint) const {
  // Glyph index 0 is the font's missing glyph.
  return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

// Pixels per font unit, such that ascent minus descent spans pixelSize. With ascent 1900 and
// descent -500, size 24 gives 24 / 2400 = 0.01, so Ascent is 19 and Descent 5.
float Font::Scale(int pixelSize) const {
  return stbtt_ScaleForPixelHeight(&_impl->info, static_cast<float>(std::max(pixelSize, 1)));
}

float Font::Ascent(int pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
  return static_cast<float>(ascent) * Scale(pixelSize);
}

float Font::Descent(int pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
  // The font stores descent as negative below the baseline; the result is a positive distance.
  return static_cast<float>(-descent) * Scale(pixelSize);
}

float Font::LineHeight(int pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
  return static_cast<float>(ascent - descent + gap) * Scale(pixelSize);
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left), static_cast<int>(right))) *
         Scale(pixelSize);
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
  // Clamped before the key is built, so sizes 300 and 256 share one cache entry.
  pixelSize = Clamp(pixelSize, 1, 256);
  const auto key = std::make_pair(codepoint, pixelSize);
  if (const auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  const float scale = Scale(pixelSize);
  Glyph glyph;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&_impl->info, static_cast<int>(codepoint), &advance, &bearing);
  glyph.advance = static_cast<float>(advance) * scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* bitmap =
      stbtt_GetCodepointBitmap(&_impl->info, scale, scale, static_cast<int>(codepoint), &w, &h, &xoff, &yoff);
  if (bitmap != nullptr && w > 0 && h > 0) {
    // The row is full: start a new shelf above the tallest glyph of this one. The extra 1 leaves
    // an empty texel between neighbours, so filtering doesn't mix them.
    if (_shelfX + w + 1 >= kAtlasSize) {
      _shelfX = 1;
      _shelfY += _shelfHeight + 1;
      _shelfHeight = 0;
    }
    if (_shelfY + h + 1 < kAtlasSize - 1) {
      // The atlas's rows run bottom first; the bitmap's top first.
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const float a = static_cast<float>(bitmap[y * w + x]) / 255.0f;
          _atlas->SetPixel(_shelfX + x, kAtlasSize - 1 - (_shelfY + y), Color{1, 1, 1, a});
        }
      }
      const float s = 1.0f / kAtlasSize;
      // The rectangle starts at the glyph's lowest row: with _shelfY 1 and h 10 the rows are 1022
      // down to 1013, and y is 1013 / 1024.
      glyph.uv = Rect{static_cast<float>(_shelfX) * s, static_cast<float>(kAtlasSize - _shelfY - h) * s,
                      static_cast<float>(w) * s, static_cast<float>(h) * s};
      // stb measures yoff downward from the baseline to the bitmap's top; this is its bottom edge,
      // measured upward. With yoff -12 and h 15 it is -3, three pixels below the baseline.
      glyph.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
      glyph.size = {static_cast<float>(w), static_cast<float>(h)};
      _shelfX += w + 1;
      _shelfHeight = std::max(_shelfHeight, h);
      _atlas->Apply();
    } else if (!_fullLogged) {
      _fullLogged = true;
      Log::Error("Font atlas full: " + name);
    }
  }
  if (bitmap != nullptr) stbtt_FreeBitmap(bitmap, nullptr);
  // Blank glyphs such as a space, and those that found no room, are cached too: they keep their
  // advance and are not rasterized again.
  return _glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine
