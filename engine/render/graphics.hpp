#pragma once
/// `Graphics`: the GL device behind the display. It draws lists of meshes
/// with materials for one camera view, and UI geometry in screen pixels. It
/// exists while a `Display` is open (`Graphics::current()` is null
/// otherwise); all calls happen on the main thread, inside a frame.
///
/// Draw order within one view: by sorting layer, then sorting order, then the
/// material's render queue; transparent queues (3000 and up) then draw back
/// to front. Items next to each other in that order that share mesh,
/// material and property block are drawn as one instanced call; each
/// instance keeps its own matrix and colour.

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
  /// Clears the whole target.
  void Clear(const Color& color);

  /// GL draw calls since the last `ResetStats`.
  [[nodiscard]] int drawCalls() const { return _drawCalls; }
  void ResetStats() { _drawCalls = 0; }

 private:
  struct State;
  State* _state = nullptr;
  int _drawCalls = 0;
};

}  // namespace engine
