/*
 * Flattens the node tree of a glTF model into one vertex list and one index list in the engine's
 * frame. LoadGltfMesh parses the file with tinygltf and hands the root nodes to a Gather, whose
 * AddNode walks down the hierarchy multiplying transforms. AddPrimitive then pulls numbers out of
 * the raw buffers through Read. The Gather's vectors grow from primitive to primitive and are
 * moved into the Mesh at the end. Indices outside a model list surface as std::out_of_range from
 * the at() calls and leave as ContentError.
 */
#include "engine/render/gltf_loader.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/error.hpp"

namespace engine {
namespace {

struct Gather {
  // Held by reference, so the model must outlive the Gather; both are locals of LoadGltfMesh.
  const tinygltf::Model& model;
  std::string file;
  std::vector<Vector3> positions;
  // Normals and uv grow only for primitives that carry them, so either list can end up shorter
  // than positions. LoadGltfMesh compares the sizes and uses a list only when it matches the
  // vertex count.
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;

  // Reads accessor element i as up to 4 floats.
  Vector4 Read(int accessorIndex, size_t i) const {
    const tinygltf::Accessor& a = model.accessors.at(static_cast<size_t>(accessorIndex));
    const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(a.bufferView));
    const tinygltf::Buffer& buffer = model.buffers.at(static_cast<size_t>(view.buffer));
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // A byteStride of 0 means tightly packed elements. A float VEC3 then takes 3 * 4 = 12 bytes,
    // so with both offsets 0 element 5 starts at byte 60 and the buffer must hold at least 72
    // bytes.
    const size_t stride = view.byteStride != 0 ? view.byteStride : static_cast<size_t>(components * size);
    const size_t offset = view.byteOffset + a.byteOffset + i * stride;
    if (offset + static_cast<size_t>(components * size) > buffer.data.size()) {
      throw ContentError(file + ": accessor " + std::to_string(accessorIndex) + " reads past its buffer");
    }
    const unsigned char* p = buffer.data.data() + offset;
    Vector4 out{0, 0, 0, 0};
    // Components the accessor lacks stay 0, and a matrix type is cut to its first four.
    for (int c = 0; c < components && c < 4; ++c) {
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
          // Copied with memcpy because p need not be aligned for the type being read.
          std::memcpy(&v, p + c * 4, 4);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u = 0;
          std::memcpy(&u, p + c * 4, 4);
          v = static_cast<float>(u);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u = 0;
          std::memcpy(&u, p + c * 2, 2);
          v = static_cast<float>(u);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          v = static_cast<float>(p[c]);
          break;
        default:
          throw ContentError(file + ": accessor " + std::to_string(accessorIndex) +
                             " has an unsupported component type");
      }
      out[c] = v;
    }
    return out;
  }

  size_t Count(int accessorIndex) const {
    return model.accessors.at(static_cast<size_t>(accessorIndex)).count;
  }

  // Appends one primitive, its vertices transformed by m and then mirrored. Anything but a
  // triangle list, or a primitive without positions, is passed over without an error.
  void AddPrimitive(const tinygltf::Primitive& prim, const Matrix4x4& m) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;
    const auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return;
    const auto nrm = prim.attributes.find("NORMAL");
    const auto tex = prim.attributes.find("TEXCOORD_0");
    // Taken before any vertex is added, because a primitive's indices count from its own first
    // vertex. With 24 vertices already gathered, local index 3 becomes 27.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const size_t n = Count(pos->second);
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale;
    // cutting to 3x3 drops the translation.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < n; ++i) {
      Vector3 p = Vector3(m * Vector4(Vector3(Read(pos->second, i)), 1));
      positions.push_back({p.x, p.y, -p.z});
      if (nrm != prim.attributes.end()) {
        const Vector3 q = Normalized(normalMatrix * Vector3(Read(nrm->second, i)));
        normals.push_back({q.x, q.y, -q.z});
      }
      // glTF puts v = 0 at the top of the image; textures here start at the bottom.
      if (tex != prim.attributes.end()) {
        const Vector4 t = Read(tex->second, i);
        uv.push_back({t.x, 1.0f - t.y});
      }
    }
    std::vector<uint32_t> local;
    if (prim.indices >= 0) {
      for (size_t i = 0; i < Count(prim.indices); ++i)
        local.push_back(static_cast<uint32_t>(Read(prim.indices, i).x));
    } else {
      for (size_t i = 0; i < n; ++i) local.push_back(static_cast<uint32_t>(i));
    }
    // One or two leftover indices at the end do not form a triangle and are ignored.
    for (size_t i = 0; i + 2 < local.size(); i += 3) {
      // Mirroring Z turns the winding; swap to keep the front faces in front.
      triangles.insert(triangles.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
    }
  }

  // Adds a node's mesh and then its children, depth first. Roots start at depth 0; the limit turns
  // a cycle in the child lists into an error instead of endless recursion.
  void AddNode(int index, const Matrix4x4& parent, int depth) {
    if (depth > 64) throw ContentError(file + ": node hierarchy too deep or cyclic");
    const tinygltf::Node& node = model.nodes.at(static_cast<size_t>(index));
    Matrix4x4 local{1};
    // A full matrix takes precedence over the separate parts. Both glTF and glm store columns
    // first, so the 16 values copy straight across.
    if (node.matrix.size() == 16) {
      for (int i = 0; i < 16; ++i)
        glm::value_ptr(local)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    } else {
      // The parts multiply up as translation * rotation * scale, so a vertex is scaled first and
      // moved last. Changing the order of these steps changes the placement.
      if (node.translation.size() == 3) {
        local = glm::translate(local, Vector3(node.translation[0], node.translation[1], node.translation[2]));
      }
      if (node.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
        local *= glm::mat4_cast(
            Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                       static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
      }
      if (node.scale.size() == 3)
        local = glm::scale(local, Vector3(node.scale[0], node.scale[1], node.scale[2]));
    }
    const Matrix4x4 world = parent * local;
    // A mesh shared by two nodes is added twice, once with each world transform.
    if (node.mesh >= 0) {
      for (const tinygltf::Primitive& prim : model.meshes.at(static_cast<size_t>(node.mesh)).primitives)
        AddPrimitive(prim, world);
    }
    for (int child : node.children) AddNode(child, world, depth + 1);
  }
};

}  // namespace

std::shared_ptr<Mesh> LoadGltfMesh(const std::filesystem::path& path) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err;
  std::string warn;
  const bool binary = path.extension() == ".glb";
  const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path.string())
                         : loader.LoadASCIIFromFile(&model, &err, &warn, path.string());
  if (!ok) throw ContentError(path.string() + ": cannot read glTF: " + (err.empty() ? "unknown error" : err));
  Gather g{model, path.string(), {}, {}, {}, {}};
  try {
    // Starts from the default scene, or from scene 0 when none is named. A file without scenes
    // still loads: its meshes are added untransformed.
    if (!model.scenes.empty()) {
      const size_t scene = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
      for (int node : model.scenes.at(scene).nodes) g.AddNode(node, Matrix4x4{1}, 0);
    } else {
      for (const tinygltf::Mesh& mesh : model.meshes) {
        for (const tinygltf::Primitive& prim : mesh.primitives) g.AddPrimitive(prim, Matrix4x4{1});
      }
    }
  } catch (const std::out_of_range&) {
    throw ContentError(path.string() + ": an index points outside its list");
  }
  if (g.triangles.empty()) throw ContentError(path.string() + ": no triangles");
  auto mesh = std::make_shared<Mesh>();
  mesh->name = path.stem().string();
  // Must be worked out before positions is moved from on the next line. If some primitives had
  // normals and others did not, the sizes differ and the normals are recomputed for the whole
  // mesh.
  const bool hasNormals = g.normals.size() == g.positions.size();
  mesh->SetVertices(std::move(g.positions));
  if (g.uv.size() == mesh->vertices().size()) mesh->SetUVs(std::move(g.uv));
  mesh->SetTriangles(std::move(g.triangles));
  if (hasNormals) {
    mesh->SetNormals(std::move(g.normals));
  } else {
    mesh->RecalculateNormals();
  }
  return mesh;
}

}  // namespace engine
