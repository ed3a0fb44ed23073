/*
 * Keeps a texture's pixels in a CPU-side bitmap and converts between its stored 32-bit colours and
 * `Color` on each read or write, except in block copies, which move raw bytes. Writers leave
 * `_version` alone; `Apply` alone advances it, so a batch of edits can be published with one call.
 * Rows are stored one after another, y times width plus x.
 */
#include "engine/render/texture.hpp"

#include <cstring>

namespace engine {

Texture2D::Texture2D(int width, int height) : _image(width, height) {}

Texture2D::Texture2D(Bitmap image) : _image(std::move(image)) {}

Texture2D::~Texture2D() { detail::ReleaseGpuTexture(_gpu); }

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::filesystem::path& path) {
  auto texture = std::make_shared<Texture2D>(Bitmap::LoadPng(path));
  texture->name = path.stem().string();
  return texture;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  // Built on the first call and shared from then on, so writing to its pixel changes it for every
  // holder.
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->name = "white";
    t->SetPixel(0, 0, Color{1, 1, 1, 1});
    return t;
  }();
  return white;
}

Color Texture2D::GetPixel(int x, int y) const {
  const int w = width();
  const int h = height();
  // An empty texture has no valid index to wrap or clamp to, so it must leave here.
  if (w == 0 || h == 0) return Color{0, 0, 0, 0};
  if (wrapMode == TextureWrapMode::Repeat) {
    x = WrapIndex(x, w);
    y = WrapIndex(y, h);
  } else {
    x = Clamp(x, 0, w - 1);
    y = Clamp(y, 0, h - 1);
  }
  return ToColor(_image.GetPixel(x, y));
}

void Texture2D::SetPixel(int x, int y, const Color& c) { _image.SetPixel(x, y, ToColor32(c)); }

void Texture2D::SetPixels(std::span<const Color> colors) {
  // Widening before the multiplication keeps large dimensions from overflowing `int`.
  if (colors.size() != static_cast<size_t>(width()) * static_cast<size_t>(height())) return;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x)
      _image.SetPixel(x, y, ToColor32(colors[static_cast<size_t>(y) * width() + x]));
  }
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(static_cast<size_t>(width()) * height());
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) out.push_back(ToColor(_image.GetPixel(x, y)));
  }
  return out;
}

bool Texture2D::CopyPixels(const Texture2D& source, int x, int y, int blockWidth, int blockHeight, int destX,
                           int destY) {
  // Subtracting instead of adding `at + extent` avoids overflow: at 6, extent 4, size 8 gives 4 <=
  // 2, which is refused.
  const auto inside = [](int at, int extent, int size) { return at >= 0 && extent <= size - at; };
  if (blockWidth <= 0 || blockHeight <= 0) return false;
  if (!inside(x, blockWidth, source.width()) || !inside(y, blockHeight, source.height())) return false;
  if (!inside(destX, blockWidth, width()) || !inside(destY, blockHeight, height())) return false;
  const size_t rowBytes = static_cast<size_t>(blockWidth) * 4;
  const uint8_t* from = source._image.bytes().data();
  uint8_t* to = _image.bytes().data();
  // Within one texture, a block moving up copies its top row first, so no row is overwritten before it is
  // read.
  const bool topFirst = &source == this && destY > y;
  for (int i = 0; i < blockHeight; ++i) {
    const int row = topFirst ? blockHeight - 1 - i : i;
    const size_t src = (static_cast<size_t>(y + row) * source.width() + x) * 4;
    const size_t dst = (static_cast<size_t>(destY + row) * width() + destX) * 4;
    // When a block shifts sideways within its own rows, source and destination bytes overlap,
    // which `memcpy` does not allow.
    std::memmove(to + dst, from + src, rowBytes);
  }
  return true;
}

void Texture2D::Apply() { ++_version; }

}  // namespace engine
