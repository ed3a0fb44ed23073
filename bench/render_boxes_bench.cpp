// An offscreen frame of 1,000 boxes that share a mesh and a material against
// an offscreen frame that only clears.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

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

void BM_ClearOnly(benchmark::State& state) {
  engine::Display* display = SharedDisplay();
  if (display == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  const engine::ViewSetup view = View();
  for (auto _ : state) {
    display->graphics().DrawView(view, {});
    Finish(*display);
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_ThousandBoxes(benchmark::State& state) {
  engine::Display* display = SharedDisplay();
  if (display == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  const auto box = engine::CreateBoxMesh({0.5f, 0.5f, 0.5f});
  engine::Material material("Standard");
  material.SetColor(engine::Color{0.9f, 0.5f, 0.2f, 1});
  std::vector<engine::DrawItem> items;
  for (int i = 0; i < kBoxes; ++i) {
    const engine::Vector3 p{static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 12,
                            static_cast<float>(i % 7)};
    items.push_back(
        {.mesh = box.get(),
         .material = &material,
         .localToWorld = glm::translate(engine::Matrix4x4{1}, p) *
                         glm::mat4_cast(engine::Euler(static_cast<float>(i), static_cast<float>(i * 3), 0))});
  }
  const engine::ViewSetup view = View();
  // A clear-only baseline of this run, so the note can give the cost per box.
  const auto clearStart = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    display->graphics().DrawView(view, {});
    Finish(*display);
  }
  const double clearMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clearStart).count() / 20;
  int calls = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    display->graphics().ResetStats();
    display->graphics().DrawView(view, items);
    calls = display->graphics().drawCalls();
    Finish(*display);
  }
  const double frameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["drawCalls"] = calls;
  static bool noted = false;
  if (!noted && state.iterations() >= 10) {
    noted = true;
    char line[160];
    std::snprintf(line, sizeof(line),
                  "frame of %d boxes %.3f ms, clear only %.3f ms, %.2f us per box, %d draw calls", kBoxes,
                  frameMs, clearMs, (frameMs - clearMs) * 1000.0 / kBoxes, calls);
    bench::Note(line);
  }
}
BENCHMARK(BM_ThousandBoxes)->Unit(benchmark::kMillisecond);

TUMBO_RATIO(boxes_vs_clear, "BM_ThousandBoxes", "BM_ClearOnly", "<=", 20);

}  // namespace
