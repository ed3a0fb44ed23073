/*
 * Renders particles into an offscreen target, then reads the pixels back and counts them by exact
 * colour. The fixture supplies an orthographic camera and systems whose particles stand still at a
 * known size, so the covered area can be worked out beforehand: on a 100 pixel target, size 2
 * fills 20 x 20 pixels. Emit creates the particles, Step draws the frame and ReadPixels fetches
 * it, in that order.
 */
#include "engine/particles/particle_system_renderer.hpp"

#include <gtest/gtest.h>

#include "engine/particles/particle_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/scene/transform.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

// The camera's clear colour as it reads back; a pixel equal to it counts as not drawn on.
constexpr Color32 kBlack{0, 0, 0, 255};

class ParticleRendererTest : public tumbo_test::WorldTest {
 protected:
  /// An orthographic camera 10 units high over a 100 x 100 target: 10
  /// pixels per unit, the origin at pixel (50, 50).
  Camera* MakeCamera(Vector3 position = {0, 0, -10}, Vector3 euler = {0, 0, 0}) {
    GameObject* o = world().CreateGameObject("Main Camera");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    return cam;
  }
  /// A system whose particles stand still where they are emitted, at the
  /// object's origin, with the given colour and size.
  ParticleSystem* MakeSystem(Vector3 position, Color color, float size) {
    GameObject* o = world().CreateGameObject("Fx");
    o->transform().SetPosition(position);
    // The object stays inactive while its components are added and set up, so that when it becomes
    // active playOnAwake is already off and the renderer is in place.
    o->SetActive(false);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 100;
    ps->main.startSize = size;
    ps->main.startColor = color;
    // With no emission over time, Emit is the only source of particles and the tests know their
    // exact number. The lifetime of 100 keeps them alive through the few steps of a test.
    ps->emission.rateOverTime = 0;
    ps->shape.enabled = false;
    o->AddComponent<ParticleSystemRenderer>();
    o->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleRendererTest, BillboardsDrawAtTheirParticlesWithTheirColourAndSize) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  MakeCamera();
  struct Case {
    Vector3 position;
    Color color;
    float size;
    Color32 pixel;
    int side;
  };
  const Case cases[] = {
      {{-3, 2, 0}, {1, 0, 0, 1}, 1, {255, 0, 0, 255}, 10},
      {{2, -2, 0}, {0, 1, 0, 1}, 2, {0, 255, 0, 255}, 20},
      {{3, 3, 0}, {0, 0, 1, 1}, 0.6f, {0, 0, 255, 255}, 6},
  };
  for (const Case& c : cases) MakeSystem(c.position, c.color, c.size)->Emit(1);
  Step();
  const Bitmap frame = display->ReadPixels();
  for (const Case& c : cases) {
    // The first case lands at x = 50 - 30 = 20 and y = 50 + 20 = 70, so a higher world position
    // means a higher row number.
    const int x = 50 + static_cast<int>(c.position.x * 10);
    const int y = 50 + static_cast<int>(c.position.y * 10);
    EXPECT_TRUE(support::PixelIs(frame, x, y, c.pixel)) << c.position.x << ", " << c.position.y;
    // Counting over the whole frame also catches a quad that is too large or drawn in a second
    // place. Size 0.6 gives 6 x 6 = 36 pixels.
    EXPECT_EQ(support::CountPixels(frame, c.pixel), c.side * c.side);
  }
  // No case covers the origin, so the centre must still show the background.
  EXPECT_TRUE(support::PixelIs(frame, 50, 50, kBlack));
}

TEST_F(ParticleRendererTest, ADisabledSystemDrawsNothing) {
  TUMBO_REQUIRE_GL(display, 40, 40);
  MakeCamera();
  ParticleSystem* ps = MakeSystem({0, 0, 0}, {1, 1, 1, 1}, 1);
  ps->Emit(1);
  ps->SetEnabled(false);
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kBlack), 40 * 40);
  // Nothing is emitted again: the particle from before must have outlasted the disabled step. The
  // target is 40 pixels for 10 units, so size 1 covers 4 x 4 pixels.
  ps->SetEnabled(true);
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), Color32{255, 255, 255, 255}), 4 * 4);
}

TEST_F(ParticleRendererTest, BillboardsFaceATurnedCamera) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  // Looking straight down: a quad lying in the XY plane would be seen edge on.
  MakeCamera({0, 10, 0}, {90, 0, 0});
  MakeSystem({0, 0, 0}, {1, 1, 1, 1}, 2)->Emit(1);
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), Color32{255, 255, 255, 255}), 20 * 20);
}

TEST_F(ParticleRendererTest, MeshModeDrawsTheMeshWithTheMaterialTintedByEachParticle) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  MakeCamera();
  ParticleSystem* ps = MakeSystem({0, 0, 0}, {1, 1, 0, 1}, 3);
  auto* renderer = ps->gameObject().GetComponent<ParticleSystemRenderer>();
  auto material = std::make_shared<Material>("Unlit/Color");
  material->SetColor(Color{0, 1, 1, 1});
  renderer->SetSharedMaterial(material);
  renderer->renderMode = ParticleSystemRenderMode::Mesh;
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kBlack), 100 * 100) << "no particles, nothing drawn";
  ps->Emit(1);
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kBlack), 100 * 100) << "no mesh, nothing drawn";
  // The box has side 1 and the particle size 3 scales it, which makes 30 pixels on this target.
  renderer->mesh = CreateBoxMesh({1, 1, 1});
  ps->transform().SetPosition({2, 0, 0});
  Step();
  const Bitmap frame = display->ReadPixels();
  // Yellow particle times cyan material: green, a 30 pixel square moved
  // with the object (local simulation space).
  EXPECT_EQ(support::CountPixels(frame, Color32{0, 255, 0, 255}), 30 * 30);
  EXPECT_TRUE(support::PixelIs(frame, 70, 50, Color32{0, 255, 0, 255}));
  EXPECT_EQ(display->graphics().drawCalls(), 1);
  // Five particles now share one spot, as the first is still alive.
  ps->Emit(4);
  // Starts the count afresh, so that it covers the next Step alone.
  display->graphics().ResetStats();
  Step();
  EXPECT_EQ(display->graphics().drawCalls(), 1) << "one instanced call for the system's particles";
}

}  // namespace
}  // namespace engine
