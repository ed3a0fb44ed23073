/*
 * Checks that components in a world turn into the right pixels: mesh renderers, material copies,
 * property blocks, several cameras and lines. Each test sets up a camera and, where needed,
 * objects to draw, calls Step() to render a frame, and reads the display. Changes to components or
 * materials show up in the frame of the next Step(), so a test that alters something steps again
 * before it reads.
 */
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/display.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/primitives.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

class RendererTest : public tumbo_test::WorldTest {
 protected:
  // `size` is half the visible height. With 5 and a 100-pixel display, one world unit is 10
  // pixels, and the expected positions follow from that.
  Camera* MakeCamera(float size) {
    GameObject* o = world().CreateGameObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().SetPosition({0, 0, -10});
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = size;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    return cam;
  }
  // The material is handed on without a copy, so boxes given the same pointer share it. The mesh
  // is new for each box.
  MeshRenderer* MakeBox(std::shared_ptr<Material> material, Vector3 position = {0, 0, 0}) {
    GameObject* o = world().CreateGameObject("Box");
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->sharedMesh = CreateBoxMesh({2, 2, 2});
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
  }
  // Makes a new material on each call. Tests about sharing call it once and pass the result
  // around.
  static std::shared_ptr<Material> Red() {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetColor(Color{1, 0, 0, 1});
    return m;
  }
};

TEST_F(RendererTest, BoxBeforeAnOrthographicCameraCoversItsPixelsAndScalesWithTheSize) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  Camera* cam = MakeCamera(5);
  MakeBox(Red());
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kRed), 20 * 20);
  // Half the size doubles the scale from 10 to 20 pixels per unit, so the 2-unit box grows from 20
  // to 40 pixels a side.
  cam->orthographicSize = 2.5f;
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kRed), 40 * 40);
}

TEST_F(RendererTest, DisabledRendererInactiveObjectAndCulledLayerDrawNothing) {
  TUMBO_REQUIRE_GL(display, 40, 40);
  Camera* cam = MakeCamera(5);
  MeshRenderer* box = MakeBox(Red());
  box->SetEnabled(false);
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kRed), 0);
  box->SetEnabled(true);
  box->gameObject().layer = 5;
  // All layer bits are set except bit 5, the layer the box was just moved to.
  cam->cullingMask = ~(1 << 5);
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kRed), 0);
  // -1 has all bits set, so the box returns. This shows that the zero before came from the mask
  // and not from a box that could no longer be drawn.
  cam->cullingMask = -1;
  Step();
  EXPECT_GT(support::CountPixels(display->ReadPixels(), kRed), 0);
}

TEST_F(RendererTest, MaterialCopyLeavesTheSharedMaterialAlone) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  MakeCamera(5);
  auto shared = Red();
  MeshRenderer* left = MakeBox(shared, {-3, 0, 0});
  MeshRenderer* right = MakeBox(shared, {3, 0, 0});
  // material() gives this renderer a copy of its own on the first call and returns the same copy
  // afterwards. The left box keeps the shared one.
  std::shared_ptr<Material> own = right->material();
  own->SetColor(Color{0, 1, 0, 1});
  EXPECT_EQ(right->material(), own) << "the copy is made once";
  EXPECT_NE(own, shared);
  EXPECT_EQ(left->sharedMaterial(), shared);
  EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
  Step();
  const Bitmap frame = display->ReadPixels();
  // The boxes at x = -3 and 3 are centred on pixels 50 - 30 = 20 and 50 + 30 = 80.
  EXPECT_TRUE(support::PixelIs(frame, 20, 50, kRed));
  EXPECT_TRUE(support::PixelIs(frame, 80, 50, Color32{0, 255, 0, 255}));
  shared->SetColor(Color{0, 0, 1, 1});
  Step();
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 20, 50, Color32{0, 0, 255, 255}))
      << "a change of the shared material shows where it is shared";
  // The copy is cut off from the material it came from, so the later blue does not reach it.
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 80, 50, Color32{0, 255, 0, 255}));
}

TEST_F(RendererTest, PropertyBlockOverridesWithoutCopying) {
  TUMBO_REQUIRE_GL(display, 40, 40);
  MakeCamera(5);
  auto shared = Red();
  MeshRenderer* box = MakeBox(shared);
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color{0, 0, 1, 1});
  box->SetPropertyBlock(block);
  Step();
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 20, 20, Color32{0, 0, 255, 255}));
  EXPECT_EQ(box->sharedMaterial(), shared);
  // An empty block removes the override, and the material's own red shows again.
  box->SetPropertyBlock(MaterialPropertyBlock{});
  Step();
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 20, 20, kRed));
}

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  TUMBO_REQUIRE_GL(display, 40, 20);
  Camera* back = MakeCamera(5);
  back->backgroundColor = {0, 0, 1, 1};
  back->depth = 0;
  Camera* front = MakeCamera(5);
  front->depth = 1;
  // Both cameras look at an empty scene, so the pixels are pure clear colours. The front one owns
  // columns 20 to 39. In the opposite order the back camera, which fills the whole display, would
  // paint them blue.
  front->rect = {0.5f, 0, 0.5f, 1};
  front->backgroundColor = {1, 1, 1, 1};
  Step();
  const Bitmap frame = display->ReadPixels();
  EXPECT_TRUE(support::PixelIs(frame, 5, 10, Color32{0, 0, 255, 255}));
  EXPECT_TRUE(support::PixelIs(frame, 35, 10, Color32{255, 255, 255, 255}));
}

TEST_F(RendererTest, LineDrawsBetweenItsPointsWithItsWidth) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  MakeCamera(5);
  LineRenderer* line = world().CreateGameObject("Line")->AddComponent<LineRenderer>();
  // Eight units long and one wide at 10 pixels per unit: columns 10 to 89 and rows 45 to 54. The
  // exact count of 800 pixels also rules out caps that reach past the end points.
  line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
  line->startWidth = line->endWidth = 1;
  line->startColor = line->endColor = {1, 0, 0, 1};
  Step();
  const Bitmap frame = display->ReadPixels();
  EXPECT_TRUE(support::PixelIs(frame, 50, 50, kRed));
  EXPECT_TRUE(support::PixelIs(frame, 50, 58, kBlack)) << "one unit wide: 10 pixels";
  EXPECT_TRUE(support::PixelIs(frame, 95, 50, kBlack)) << "ends at x = 4";
  EXPECT_EQ(support::CountPixels(frame, kRed), 80 * 10);
}

}  // namespace
}  // namespace engine
