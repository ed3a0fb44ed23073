/*
 * Loads small glTF files written to a temporary directory and checks that the mesh is turned into
 * the engine's left-handed frame with its front faces kept, and that unusable files raise an error
 * with their path.
 */
#include "engine/render/gltf_loader.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

// One triangle in the XY plane at z = 1, facing +Z in glTF's right-handed frame.
constexpr const char* kTriangle = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [0, 0, 1]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36,
    "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";

TEST(GltfLoaderTest, MirrorsIntoTheLeftHandedFrameAndKeepsFrontFaces) {
  tumbo_test::TempDir dir;
  const auto mesh = LoadGltfMesh(dir.Write("tri.gltf", kTriangle));
  // The file gives positions only, so the normals checked below are made by the loader. Mirroring
  // one axis reverses the turn of a triangle, so its corner order has to be reversed too.
  ASSERT_EQ(mesh->vertexCount(), 3);
  // The mesh itself is flat at z = 0; the node moves it to 1 and the mirroring makes that -1.
  EXPECT_EQ(mesh->vertices()[1], (Vector3{1, 0, -1})) << "z mirrored after the node's translation";
  // Seen from -Z (where the glTF front now faces), the triangle is the front.
  EXPECT_LT(mesh->normals()[0].z, -0.99f);
}

TEST(GltfLoaderTest, BadFilesRaiseErrorsNamingThem) {
  tumbo_test::TempDir dir;
  // The first text is cut off in the middle of the JSON; the second is valid JSON but holds no
  // mesh.
  for (const auto& [name, text] : {std::pair{"broken.gltf", "{\"asset\": "},
                                   std::pair{"empty.gltf", R"({"asset": {"version": "2.0"}})"}}) {
    const auto path = dir.Write(name, text);
    try {
      static_cast<void>(LoadGltfMesh(path));
      ADD_FAILURE() << name;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
  // A file that cannot be found gives the same error type as one with bad content.
  EXPECT_THROW(static_cast<void>(LoadGltfMesh(dir.path() / "missing.glb")), ContentError);
}

}  // namespace
}  // namespace engine
