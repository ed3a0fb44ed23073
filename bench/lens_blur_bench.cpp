// A 1280 x 720 offscreen frame of the same scene drawn through the lens-blur
// pass, against the same frame through a pass that only copies the picture
// (a note: the blur's cost over any full-screen pass).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/source_tree.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/display.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "toolkit/shell/lens_blur.hpp"

namespace {

// One text serves both stages, split by the VERTEX and FRAGMENT defines. Positions go to clip
// space untransformed, so the mesh drawn must already span -1 to 1 to fill the picture.
constexpr const char* kCopy = R"(uniform sampler2D _MainTex;
#ifdef VERTEX
out vec2 v_UV;
void main() { gl_Position = vec4(a_Position.xy, 0.0, 1.0); v_UV = a_UV; }
#endif
#ifdef FRAGMENT
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb, 1.0); }
#endif
)";

// Both statics are set on the first call only, so the two benchmarks share one display, and a
// failed open is not retried: each later call returns null too.
engine::Display* SharedDisplay() {
  static engine::Display display;
  static const bool open = display.Open({.width = 1280, .height = 720, .headless = true});
  return open ? &display : nullptr;
}

/// The same camera and boxes on both sides; `blur` picks the pass.
void Frames(benchmark::State& state, bool blur) {
  engine::Display* display = SharedDisplay();
  if (display == nullptr) {
    // Ends the run before the timing loop, so a machine without GL reports an error instead of a
    // time.
    state.SkipWithError("no GL context");
    return;
  }
  engine::World world({.contentRoot = engine::DemoContentDir()});
  engine::GameObject* eye = world.CreateGameObject("Camera");
  eye->transform().SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* box = world.CreateGameObject("Box");
    // Five columns by four rows, 2 units apart: box 7 has column 2 and row 1, which puts it at x =
    // 0, y = -1.
    box->transform().SetPosition({static_cast<float>(i % 5) * 2 - 4, static_cast<float>(i / 5) * 2 - 3, 0});
    box->AddComponent<engine::MeshFilter>()->sharedMesh = engine::CreateBoxMesh({1, 1, 1});
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("Standard"));
  }
  if (blur) {
    eye->AddComponent<LensBlur>();
    eye->AddComponent<LensBlurRenderer>();
  } else {
    // The plain side needs a full-screen pass of its own, or the ratio would also count what any
    // such pass costs.
    auto copy = std::make_shared<engine::Material>();
    copy->SetShader(std::make_shared<engine::Shader>("Bench/Copy", kCopy, "Copy.glsl"));
    camera->postProcessMaterial = copy;
  }
  world.Frame(1.0f / 60);  // compiles the shaders
  for (auto _ : state) {
    world.Frame(1.0f / 60);
    // Reading the picture back makes the loop wait for the drawing to finish; without it, mostly
    // the queueing of GL commands would be timed. Both sides pay for the read.
    benchmark::DoNotOptimize(display->ReadPixels());
  }
}

void BM_CopyPass(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_CopyPass)->Unit(benchmark::kMillisecond);

void BM_LensBlurPass(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_LensBlurPass)->Unit(benchmark::kMillisecond);

}  // namespace

// Takes no limit, unlike TUMBO_RATIO. The strings must match the registered benchmark names.
TUMBO_NOTE_RATIO(lens_blur_over_copy_1280x720, "BM_LensBlurPass", "BM_CopyPass");
