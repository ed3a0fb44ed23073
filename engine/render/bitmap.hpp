#pragma once
/// `Bitmap`: RGBA pixels with 8 bits per channel in CPU memory. Row 0 is the
/// bottom row, as in textures and in pixels read back from the GPU; PNG files
/// are written and read top row first, so `LoadPng` and `SavePng` flip.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

/// A colour with 8 bits per channel.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

[[nodiscard]] Color32 ToColor32(const Color& c);
[[nodiscard]] Color ToColor(Color32 c);

class Bitmap {
 public:
  Bitmap() = default;
  /// Transparent black pixels; negative sizes read as 0.
  Bitmap(int width, int height);

  [[nodiscard]] int width() const { return _width; }
  [[nodiscard]] int height() const { return _height; }
  [[nodiscard]] bool empty() const { return _width == 0 || _height == 0; }

  /// Pixel (x, y) from the bottom left; outside the image reads transparent black.
  [[nodiscard]] Color32 GetPixel(int x, int y) const;
  /// Writes inside the image; outside does nothing.
  void SetPixel(int x, int y, Color32 c);
  void Fill(Color32 c);

  /// Rows bottom first, 4 bytes per pixel.
  [[nodiscard]] const std::vector<uint8_t>& bytes() const { return _bytes; }
  [[nodiscard]] std::vector<uint8_t>& bytes() { return _bytes; }

  /// Reads a PNG (or any format stb_image reads). A missing or malformed file
  /// raises a `ContentError` naming the file and the decoder's reason.
  [[nodiscard]] static Bitmap LoadPng(const std::filesystem::path& path);
  /// Decodes an image held in memory; `origin` names it in the error.
  [[nodiscard]] static Bitmap DecodePng(const uint8_t* data, size_t size, const std::string& origin);
  /// Writes the image as a PNG, creating the parent folder; raises an `Error`
  /// naming the path when it cannot be written.
  void SavePng(const std::filesystem::path& path) const;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _bytes;
};

}  // namespace engine
