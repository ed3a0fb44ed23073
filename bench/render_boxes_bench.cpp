// Offscreen frames of 1,000 boxes that share one mesh: with one material
// against one material each (batching: the first is one instanced draw call,
// the second a thousand), and against a frame that only clears (a note: the
// cost of the boxes themselves).

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/camera_math.hpp"
#include "engine/render/display.hpp"
#include "engine/render/primitives.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kBoxes = 1000;

engine::Display* SharedDisplay() {
  static engine::Display display;
  static const bool open = display.Open({.width = 640, .height = 360, .headless = true});
  return open ? &display : nullptr;
}

engine::ViewSetup View() {
  const engine::CameraView cam({.fieldOfView = 60}, {0, 0, -30}, engine::kIdentity, 640, 360);
  return {cam.worldToCameraMatrix(), cam.projectionMatrix(), cam.pixelRect(),
          engine::CameraClearFlags::SolidColor, engine::Color{0, 0, 0, 1}};
}

void Finish(engine::Display& display) {
  // Reading the frame back waits for it, so the time includes the rasteriser.
  static_cast<void>(display.ReadPixels());
}

/// The same 1,000 boxes in every frame: one mesh, the same places, and
/// materials that all look alike. With `separate` each box has its own copy
/// of the material, so no two neighbours can share a draw call; the copies
/// lie in order in memory, so the draw order, and every pixel, stays the
/// same.
struct Boxes {
  std::shared_ptr<engine::Mesh> mesh = engine::CreateBoxMesh({0.5f, 0.5f, 0.5f});
  std::vector<engine::Material> materials;
  std::vector<engine::DrawItem> items;

  explicit Boxes(bool separate) {
    engine::Material material("Standard");
    material.SetColor(engine::Color{0.9f, 0.5f, 0.2f, 1});
    materials = std::vector<engine::Material>(separate ? kBoxes : 1, material);
    for (int i = 0; i < kBoxes; ++i) {
      const engine::Vector3 p{static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 12,
                              static_cast<float>(i % 7)};
      items.push_back({.mesh = mesh.get(),
                       .material = &materials[separate ? i : 0],
                       .localToWorld = glm::translate(engine::Matrix4x4{1}, p) *
                                       glm::mat4_cast(engine::Euler(static_cast<float>(i),
                                                                    static_cast<float>(i * 3), 0))});
    }
  }
};

/// Draws `items` every iteration and reports the frame's draw calls.
void DrawFrames(benchmark::State& state, std::span<const engine::DrawItem> items) {
  engine::Display* display = SharedDisplay();
  if (display == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  const engine::ViewSetup view = View();
  // An untimed frame first: it uploads the mesh.
  display->graphics().DrawView(view, items);
  Finish(*display);
  int calls = 0;
  for (auto _ : state) {
    display->graphics().ResetStats();
    display->graphics().DrawView(view, items);
    calls = display->graphics().drawCalls();
    Finish(*display);
  }
  state.counters["drawCalls"] = calls;
}

// Clears and reads the frame back: what every frame below does besides its
// boxes.
void BM_ClearOnly(benchmark::State& state) { DrawFrames(state, {}); }
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

// The 1,000 boxes with one material: one instanced draw call.
void BM_ThousandBoxes(benchmark::State& state) {
  const Boxes boxes(false);
  DrawFrames(state, boxes.items);
}
BENCHMARK(BM_ThousandBoxes)->Unit(benchmark::kMillisecond);

// The same boxes with a material each: a draw call, and a material bound,
// per box.
void BM_ThousandMaterials(benchmark::State& state) {
  const Boxes boxes(true);
  DrawFrames(state, boxes.items);
}
BENCHMARK(BM_ThousandMaterials)->Unit(benchmark::kMillisecond);

}  // namespace

// The same boxes, frames and pixels, batched into one call against a call per
// box, by time: a note, since a draw call with its material's uniforms now
// costs little beside the software rasteriser's fill of 1,000 boxes, so time
// no longer tells the two apart.
TUMBO_NOTE_RATIO(boxes_batched_over_unbatched, "BM_ThousandBoxes", "BM_ThousandMaterials");
// The ratio that fails when batching is lost: the same two frames by the
// renderer's count of draw calls, which does not depend on the machine: 0.001
// while the boxes of one material batch, 1 when they do not.
TUMBO_COUNTER_RATIO(boxes_batched_draw_calls, "BM_ThousandBoxes", "BM_ThousandMaterials", "drawCalls",
                    "<=", 0.01);
// The boxes' frame against clearing and reading back alone.
TUMBO_NOTE_RATIO(boxes_vs_clear, "BM_ThousandBoxes", "BM_ClearOnly");
