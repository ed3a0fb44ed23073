#pragma once
/// `Texture2D`: an RGBA picture drawn by materials. It is created in memory
/// (`SetPixel`/`SetPixels`, then `Apply`) or read from a PNG file. Pixel
/// changes reach the GPU at the next draw after `Apply`; changing `wrapMode`
/// or `filterMode` takes effect at the next draw without `Apply`.
/// Textures are shared assets held by `std::shared_ptr`; they live as long as
/// a material or a component holds them.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/gpu_resource.hpp"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture2D {
 public:
  /// A texture of the given size in transparent black.
  Texture2D(int width, int height);
  explicit Texture2D(Bitmap image);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  /// Reads a PNG; a missing or malformed file raises a `ContentError` naming it.
  [[nodiscard]] static std::shared_ptr<Texture2D> LoadPng(const std::filesystem::path& path);
  /// One shared opaque white pixel: what an unset texture property samples.
  [[nodiscard]] static const std::shared_ptr<Texture2D>& whiteTexture();

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;

  [[nodiscard]] int width() const { return _image.width(); }
  [[nodiscard]] int height() const { return _image.height(); }

  /// Pixel (x, y) from the bottom left; coordinates outside the texture
  /// follow `wrapMode` (repeat or clamp).
  [[nodiscard]] Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  /// Every pixel, rows bottom first; a list of the wrong length changes nothing.
  void SetPixels(std::span<const Color> colors);
  [[nodiscard]] std::vector<Color> GetPixels() const;
  /// Copies the block of `source` whose bottom-left pixel is (`x`, `y`),
  /// `blockWidth` × `blockHeight` pixels, into this texture with its
  /// bottom-left pixel at (`destX`, `destY`), row by row as bytes (no colour
  /// conversion, no wrapping); `source` may be this texture, the two blocks
  /// overlapping. Returns false and copies nothing when the block
  /// is empty or does not lie wholly inside both textures. Like `SetPixel`, it
  /// reaches the GPU after `Apply`.
  bool CopyPixels(const Texture2D& source, int x, int y, int blockWidth, int blockHeight, int destX,
                  int destY);
  /// Sends the pixel changes to the GPU at the next draw.
  void Apply();

  [[nodiscard]] const Bitmap& image() const { return _image; }
  /// The pixels to change in place (a video writes each frame here); its
  /// size is the texture's. Changes reach the GPU after `Apply`.
  [[nodiscard]] Bitmap& pixels() { return _image; }
  [[nodiscard]] uint64_t version() const { return _version; }
  detail::GpuResource& gpu() const { return _gpu; }

 private:
  Bitmap _image;
  uint64_t _version = 1;
  mutable detail::GpuResource _gpu;
};

}  // namespace engine
