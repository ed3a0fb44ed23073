#pragma once
/// `Graphics`: the GL device behind the display. It draws lists of meshes
/// with materials for one camera view, and UI geometry in screen pixels. It
/// exists while a `Display` is open (`Graphics::current()` is null
/// otherwise); all calls happen on the main thread, inside a frame.
///
/// Draw order within one view, for meshes, lines and sprites alike: by
/// sorting layer, then sorting order, then the material's render queue;
/// transparent queues (3000 and up, sprites among them) then draw back to
/// front, depth-tested but without writing depth. Items next to each other in
/// that order that share mesh, material and property block are drawn as one
/// instanced call; each instance keeps its own matrix and colour.
///
/// A view with a `postProcess` material draws into a texture of its
/// viewport's size instead (starting from the target's pixels there when it
/// clears only depth or nothing), then one quad over the viewport draws that
/// texture through the material, bound as its "_MainTex", without blending
/// or depth; the pass's matrices are identity and the quad spans -1..1 with
/// uv 0..1.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/rect.hpp"

namespace engine {

/// What a camera clears before it draws (values as stored in scene files).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 localToWorld{1};
  /// Overrides of the material's values, or null.
  const MaterialProperties* block = nullptr;
  /// Multiplies the material's colour and the mesh's vertex colours for
  /// this item alone (particles carry their colours here).
  Color color{1, 1, 1, 1};
  int sortingLayer = 0;
  int sortingOrder = 0;
};

struct ViewSetup {
  Matrix4x4 worldToCamera{1};
  Matrix4x4 projection{1};
  /// Viewport on the target in pixels from the bottom left.
  Rect pixelRect{0, 0, 1, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  /// Scaled game seconds, the shaders' `u_Time`.
  float time = 0;
  /// Full-screen material the view is drawn through, or null.
  const Material* postProcess = nullptr;
};

/// One end of a debug line, in world space.
struct LineVertex {
  Vector3 position{0, 0, 0};
  Color color{1, 1, 1, 1};
};

/// One vertex of UI geometry: screen pixels from the bottom left.
struct UiVertex {
  Vector2 position{0, 0};
  Vector2 uv{0, 0};
  Color color{1, 1, 1, 1};
};

/// The one directional light of the lit shader.
struct LightSetup {
  /// Direction the light travels, in world space.
  Vector3 direction = Normalized(Vector3{-0.3f, -1.0f, 0.5f});
  Color color{1, 1, 1, 1};
  Color ambient{0.35f, 0.35f, 0.35f, 1};
};

class Graphics {
 public:
  /// The device of the open display, or null.
  [[nodiscard]] static Graphics* current();

  Graphics();
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  LightSetup light;

  /// Clears as the view asks and draws the items into its viewport.
  void DrawView(const ViewSetup& view, std::span<const DrawItem> items);
  /// Draws UI triangles (three vertices each) over the whole target with a
  /// texture (white when null), alpha blended, without depth.
  void DrawUi(std::span<const UiVertex> triangles, const Texture2D* texture, int targetWidth,
              int targetHeight);
  /// Draws one-pixel lines (two vertices each) in the view's viewport,
  /// unlit, over everything drawn (no depth test), without clearing.
  void DrawLines(const ViewSetup& view, std::span<const LineVertex> lines);
  /// Clears the whole target.
  void Clear(const Color& color);
  /// Sends a texture's changed pixels to the GPU now instead of at its next
  /// draw (a video frame as soon as it is decoded).
  void Upload(const Texture2D& texture);

  /// GL draw calls since the last `ResetStats`.
  [[nodiscard]] int drawCalls() const { return _drawCalls; }
  void ResetStats() { _drawCalls = 0; }

 private:
  void DrawPostProcessed(const ViewSetup& view, std::span<const DrawItem> items, int x, int y, int w, int h);

  struct State;
  State* _state = nullptr;
  int _drawCalls = 0;
};

}  // namespace engine
