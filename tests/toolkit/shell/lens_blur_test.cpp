/*
 * Checks when the lens blur attaches its post-process material to the camera, and what the blur
 * does to rendered pixels. The fixture puts settings and renderer on one camera and shows it a
 * single vertical edge between red and black. Blurring that edge creates in-between reds, which
 * Mixed counts per row as a measure of blur. The first test needs no rendered image, while the
 * second reads pixels back from an offscreen display.
 */
#include "toolkit/shell/lens_blur.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/source_tree.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Color32;

class LensBlurTest : public tumbo_test::WorldTest {
 protected:
  LensBlurTest() {
    // The game's own shader, from the demo content.
    std::ifstream shader(engine::DemoContentDir() / "shaders/Tumbo/PostProcessing/LensBlur.glsl");
    std::stringstream text;
    text << shader.rdbuf();
    content.Write("shaders/Tumbo/PostProcessing/LensBlur.glsl", text.str());

    engine::GameObject* eye = world().CreateGameObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<engine::Camera>();
    // With an orthographic camera at x = 0, world x = 0 falls on the middle column of the image
    // whatever the depth.
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    settings = eye->AddComponent<LensBlur>();
    eye->AddComponent<LensBlurRenderer>();

    // Red over the left half of the view, black on the right.
    engine::GameObject* box = world().CreateGameObject("Red");
    // A width of 10 around x = -5 spans -10 to 0, which puts the box's right side exactly on the
    // middle of the view.
    box->transform().SetPosition({-5, 0, 0});
    box->AddComponent<engine::MeshFilter>()->sharedMesh = engine::CreateBoxMesh({10, 20, 1});
    auto red = std::make_shared<engine::Material>("Unlit/Color");
    red->SetColor({1, 0, 0, 1});
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
  }
  /// Pixels of row `y` that are neither red nor black.
  static int Mixed(const engine::Bitmap& image, int y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) {
      // Red alone is enough to read, since green and blue are 0 in both scene colours. The margins
      // of 8 at either end absorb rounding, so nearly pure pixels do not count as blurred.
      const Color32 p = image.GetPixel(x, y);
      n += (p.r > 8 && p.r < 247) ? 1 : 0;
    }
    return n;
  }

  engine::Camera* camera = nullptr;
  LensBlur* settings = nullptr;
};

TEST_F(LensBlurTest, ActiveOnlyWithAGradientBandsAndStrength) {
  struct Case {
    const char* label;
    void (*change)(LensBlur&);
    bool active;
  };
  for (const Case& c : {
           Case{"defaults", [](LensBlur&) {}, true},
           Case{"disabled", [](LensBlur& s) { s.SetEnabled(false); }, false},
           Case{"no gradient", [](LensBlur& s) { s.texture = nullptr; }, false},
           Case{"no bands", [](LensBlur& s) { s.sizeTop = s.sizeBottom = 0; }, false},
           Case{"one band", [](LensBlur& s) { s.sizeTop = 0; }, true},
           Case{"no strength", [](LensBlur& s) { s.strength = 0; }, false},
       }) {
    // The cases share one settings object, so all fields a case may change are put back before its
    // change is applied. One band with a nonzero size is enough to keep the effect active.
    settings->strength = 1;
    settings->texture = engine::Texture2D::whiteTexture();
    settings->sizeTop = settings->sizeBottom = 0.2f;
    settings->SetEnabled(true);
    c.change(*settings);
    Step(1);
    EXPECT_EQ(settings->IsActive(), c.active) << c.label;
    EXPECT_EQ(camera->postProcessMaterial != nullptr, c.active) << c.label;
    if (c.active) {
      EXPECT_EQ(camera->postProcessMaterial->contentShader()->name(), LensBlurRenderer::kShader);
      EXPECT_FLOAT_EQ(camera->postProcessMaterial->GetFloat("_sizeTop"), settings->sizeTop) << c.label;
    }
  }
}

TEST_F(LensBlurTest, TheBandsBlurAndTheMiddleStaysSharp) {
  TUMBO_REQUIRE_GL(display, 120, 100);
  settings->SetEnabled(false);
  Step(1);
  // This unblurred image is the control: without mixed pixels here, those found later must come
  // from the blur and not from how the edge is drawn.
  const engine::Bitmap sharp = display->ReadPixels();
  settings->SetEnabled(true);
  settings->sizeTop = 0.25f;
  settings->sizeBottom = 0.1f;
  Step(1);
  const engine::Bitmap blurred = display->ReadPixels();
  EXPECT_EQ(Mixed(sharp, 95), 0);
  EXPECT_EQ(Mixed(blurred, 50), 0) << "the middle is not blurred";
  EXPECT_GT(Mixed(blurred, 98), 4) << "the top band blurs the edge";  // rows are bottom first
  EXPECT_GT(Mixed(blurred, 1), 4) << "the bottom band blurs the edge";

  // A gradient from none at the band's inner edge to full at the screen's edge.
  auto ramp = std::make_shared<engine::Texture2D>(8, 1);
  // Dividing by 7 makes the eight texels run from exactly 0 to exactly 1.
  for (int x = 0; x < 8; ++x) ramp->SetPixel(x, 0, {x / 7.0f, x / 7.0f, x / 7.0f, 1});
  ramp->Apply();
  settings->texture = ramp;
  Step(1);
  const engine::Bitmap shaped = display->ReadPixels();
  EXPECT_GT(Mixed(shaped, 98), Mixed(shaped, 80)) << "the gradient: more blur towards the screen's edge";
}

}  // namespace
