/*
 * Writes JSON assets into the test's content folder, loads scenes that name them, and checks what
 * arrives in the components. The path runs from a scene file through its component fields to
 * material files, and from there to shaders and textures. The first two tests load a scene by name
 * with LoadSceneNow and then look objects up. The last one feeds scene text straight to
 * LoadSceneText and expects a ContentError that tells where the fault lies. Assets have to be
 * written before the load that refers to them.
 */
#include "engine/render/render_assets.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

class RenderAssetsTest : public tumbo_test::WorldTest {};

TEST_F(RenderAssetsTest, SceneFileNamesMeshesMaterialsAndCameraFields) {
  content.Write("materials/Belt.json", R"({"shader": "Unlit/Texture", "color": [1, 0, 0],
    "mainTextureOffset": [0.25, 0], "floats": {"_Speed": 2}})");
  // The belt lists one material under two spellings, with and without the "asset:" prefix, and
  // both must resolve to the same object. The camera's rect gives only x and width, which leaves y
  // at 0 and height at 1. No file is written for meshes/Cube, so the name has to resolve without
  // one.
  content.Write("scenes/Level.json", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true,
      "orthographicSize": 3, "clearFlags": "SolidColor", "rect": {"x": 0.5, "width": 0.5}}]},
    {"name": "Belt", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Cube"},
      {"type": "MeshRenderer", "sharedMaterials": ["asset:materials/Belt", "materials/Belt"], "sortingOrder": 4}]}]})");
  world().scenes().LoadSceneNow("Level");
  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->orthographicSize, 3);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(cam->rect, (Rect{0.5f, 0, 0.5f, 1})) << "unnamed fields keep their defaults";
  const MeshRenderer* r = GameObject::Find("Belt")->GetComponent<MeshRenderer>();
  // Stops the test here if the count is wrong, since the lines below index both entries.
  ASSERT_EQ(r->sharedMaterials.size(), 2u);
  EXPECT_EQ(r->sharedMaterials[0], r->sharedMaterials[1]) << "one asset, shared";
  EXPECT_EQ(r->sharedMaterial()->shader(), "Unlit/Texture");
  EXPECT_EQ(r->sharedMaterial()->mainTextureOffset(), (Vector2{0.25f, 0}));
  EXPECT_EQ(r->sharedMaterial()->GetFloat("_Speed"), 2);
  EXPECT_EQ(r->sortingOrder, 4);
  // 24 vertices are 6 faces with 4 corners each: corners are not shared between faces.
  EXPECT_EQ(GameObject::Find("Belt")->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 24);
}

TEST_F(RenderAssetsTest, SceneFileNamesContentShadersPostProcessingAndSprites) {
  // A source without stages is enough because nothing is drawn in this test: loading reads the
  // shader but does not need it to compile.
  content.Write("shaders/Tumbo/Invert.glsl", "// no stages needed to load\n");
  content.Write("materials/Invert.json",
                R"({"shader": "shaders/Tumbo/Invert", "floats": {"_Strength": 0.5}})");
  Bitmap dot(2, 2);
  dot.SavePng(content.path() / "textures/Dot.png");
  content.Write("scenes/Level.json", R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera", "postProcessMaterial": "materials/Invert"}]},
    {"name": "Star", "components": [{"type": "SpriteRenderer", "sprite": {"texture": "textures/Dot",
      "pixelsPerUnit": 10, "pivot": [0, 1]}, "color": [0, 1, 0], "flipX": true, "sortingOrder": 3}]}]})");
  world().scenes().LoadSceneNow("Level");
  const Camera* cam = GameObject::Find("Cam")->GetComponent<Camera>();
  ASSERT_NE(cam->postProcessMaterial, nullptr);
  ASSERT_NE(cam->postProcessMaterial->contentShader(), nullptr);
  // The shader's name is its content path without the leading "shaders/" and without the
  // extension.
  EXPECT_EQ(cam->postProcessMaterial->shader(), "Tumbo/Invert");
  EXPECT_EQ(std::filesystem::path(cam->postProcessMaterial->contentShader()->file()),
            content.path() / "shaders/Tumbo/Invert.glsl")
      << "errors name the file";
  EXPECT_EQ(cam->postProcessMaterial->GetFloat("_Strength"), 0.5f);
  const SpriteRenderer* star = GameObject::Find("Star")->GetComponent<SpriteRenderer>();
  ASSERT_NE(star->sprite.texture, nullptr);
  EXPECT_EQ(star->sprite.texture->width(), 2);
  EXPECT_EQ(star->sprite.pixelsPerUnit, 10);
  EXPECT_EQ(star->sprite.pivot, (Vector2{0, 1}));
  // The scene gives three numbers, and the missing alpha becomes 1.
  EXPECT_EQ(star->color, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(star->flipX);
  EXPECT_FALSE(star->flipY);
  EXPECT_EQ(star->sortingOrder, 3);
}

TEST_F(RenderAssetsTest, BadAssetsStopTheLoadNamingFileAndPlace) {
  // "colour" is not a field the material loader knows. An unknown key has to stop the load instead
  // of being ignored, so that spelling mistakes surface.
  content.Write("materials/Bad.json", R"({"shader": "Standard", "colour": [1, 0, 0]})");
  // The text ends after the key, so parsing fails before any field is reached and the error names
  // the root "/" as its place.
  content.Write("materials/Broken.json", R"({"shader": )");
  content.Write("materials/NoTexture.json", R"({"mainTexture": "textures/Missing"})");
  content.Write("materials/NoShader.json", R"({"shader": "shaders/Missing"})");
  struct Case {
    // One JSON member, spliced into a MeshRenderer below; `message` is a part of the expected
    // error text.
    const char* field;
    const char* message;
  };
  for (const Case& c :
       {Case{R"("sharedMaterials": ["materials/Ghost"])", "/sharedMaterials/0: no asset \"materials/Ghost\""},
        Case{R"("sharedMaterials": ["materials/Bad"])", "Bad.json /colour: unknown material field"},
        Case{R"("sharedMaterials": ["materials/Broken"])", "Broken.json /: malformed JSON"},
        Case{R"("sharedMaterials": ["materials/NoTexture"])",
             "/mainTexture: no texture \"textures/Missing\""},
        Case{R"("sharedMaterials": ["materials/NoShader"])",
             "NoShader.json /shader: no shader \"shaders/Missing\""},
        Case{R"("sharedMaterials": [3])", "/sharedMaterials/0: expected an asset path"}}) {
    // The tail closes the component, its list, the object, the object list and the root in that
    // order. The last case becomes {"objects": [{"components": [{"type": "MeshRenderer",
    // "sharedMaterials": [3]}]}]}.
    const std::string text =
        std::string(R"({"objects": [{"components": [{"type": "MeshRenderer", )") + c.field + "}]}]}";
    try {
      LoadSceneText(world(), text, "levels/bad.json", 7);
      // Reached only when the load did not throw. An exception of another type is not caught here
      // and ends the whole loop.
      ADD_FAILURE() << "no error for " << c.field;
    } catch (const ContentError& e) {
      // Searches for a substring, because the full message may hold more than the part under test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
