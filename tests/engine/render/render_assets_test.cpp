#include "engine/render/render_assets.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

class RenderAssetsTest : public tumbo_test::WorldTest {};

TEST_F(RenderAssetsTest, SceneFileNamesMeshesMaterialsAndCameraFields) {
  content.Write("materials/Belt.json", R"({"shader": "Unlit/Texture", "color": [1, 0, 0],
    "mainTextureOffset": [0.25, 0], "floats": {"_Speed": 2}})");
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
  ASSERT_EQ(r->sharedMaterials.size(), 2u);
  EXPECT_EQ(r->sharedMaterials[0], r->sharedMaterials[1]) << "one asset, shared";
  EXPECT_EQ(r->sharedMaterial()->shader(), "Unlit/Texture");
  EXPECT_EQ(r->sharedMaterial()->mainTextureOffset(), (Vector2{0.25f, 0}));
  EXPECT_EQ(r->sharedMaterial()->GetFloat("_Speed"), 2);
  EXPECT_EQ(r->sortingOrder, 4);
  EXPECT_EQ(GameObject::Find("Belt")->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 24);
}

TEST_F(RenderAssetsTest, BadAssetsStopTheLoadNamingFileAndPlace) {
  content.Write("materials/Bad.json", R"({"shader": "Standard", "colour": [1, 0, 0]})");
  content.Write("materials/Broken.json", R"({"shader": )");
  content.Write("materials/NoTexture.json", R"({"mainTexture": "textures/Missing"})");
  struct Case {
    const char* field;
    const char* message;
  };
  for (const Case& c :
       {Case{R"("sharedMaterials": ["materials/Ghost"])", "/sharedMaterials/0: no asset \"materials/Ghost\""},
        Case{R"("sharedMaterials": ["materials/Bad"])", "Bad.json /colour: unknown material field"},
        Case{R"("sharedMaterials": ["materials/Broken"])", "Broken.json /: malformed JSON"},
        Case{R"("sharedMaterials": ["materials/NoTexture"])",
             "/mainTexture: no texture \"textures/Missing\""},
        Case{R"("sharedMaterials": [3])", "/sharedMaterials/0: expected an asset path"}}) {
    const std::string text =
        std::string(R"({"objects": [{"components": [{"type": "MeshRenderer", )") + c.field + "}]}]}";
    try {
      LoadSceneText(world(), text, "levels/bad.json", 7);
      ADD_FAILURE() << "no error for " << c.field;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
