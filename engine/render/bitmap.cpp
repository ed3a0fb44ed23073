/*
 * Keeps pixels as tightly packed RGBA bytes and moves them in and out of image files through
 * stb_image, whose implementation is compiled into this unit. Both loaders ask stb for four
 * channels whatever the source holds, then share one path that checks for failure, copies the
 * pixels, frees stb's buffer and flips the rows. Saving flips a copy, so the bitmap itself keeps
 * its bottom row first.
 */
#include "engine/render/bitmap.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/error.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Channels are clamped before scaling, so out-of-range values saturate instead of wrapping in the
// byte; 0.5 becomes 127.5 and rounds to 128.
Color32 ToColor32(const Color& c) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color ToColor(Color32 c) { return Color{c.r, c.g, c.b, c.a} / 255.0f; }

Bitmap::Bitmap(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _bytes(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

Color32 Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color32{0, 0, 0, 0};
  // Widening y to size_t first keeps the product from overflowing int. In an image 4 pixels wide,
  // pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &_bytes[(static_cast<size_t>(y) * _width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = &_bytes[(static_cast<size_t>(y) * _width + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Bitmap::Fill(Color32 c) {
  for (size_t i = 0; i < _bytes.size(); i += 4) {
    _bytes[i] = c.r, _bytes[i + 1] = c.g, _bytes[i + 2] = c.b, _bytes[i + 3] = c.a;
  }
}

namespace {
// Swaps rows in place from the outside in, through a one-row buffer. With height 5 it swaps rows 0
// and 4, then 1 and 3, and leaves row 2 alone.
void FlipRows(std::vector<uint8_t>& bytes, int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &bytes[static_cast<size_t>(y) * stride];
    uint8_t* b = &bytes[static_cast<size_t>(height - 1 - y) * stride];
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

// Takes ownership of `pixels`, which must hold four bytes per pixel; null means that decoding
// failed.
Bitmap FromStb(stbi_uc* pixels, int width, int height, const std::string& origin) {
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    throw ContentError(origin + ": cannot decode image: " + (reason != nullptr ? reason : "unknown error"));
  }
  Bitmap image(width, height);
  std::memcpy(image.bytes().data(), pixels, image.bytes().size());
  stbi_image_free(pixels);
  FlipRows(image.bytes(), width, height);
  return image;
}
}  // namespace

Bitmap Bitmap::LoadPng(const std::filesystem::path& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  return FromStb(pixels, width, height, path.string());
}

Bitmap Bitmap::DecodePng(const uint8_t* data, size_t size, const std::string& origin) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  return FromStb(pixels, width, height, origin);
}

void Bitmap::SavePng(const std::filesystem::path& path) const {
  if (path.has_parent_path()) {
    std::error_code ec;
    // The error code is dropped because a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  std::vector<uint8_t> flipped = _bytes;
  FlipRows(flipped, _width, _height);
  if (empty() || stbi_write_png(path.c_str(), _width, _height, 4, flipped.data(), _width * 4) == 0) {
    throw Error("cannot write PNG " + path.string());
  }
}

}  // namespace engine
