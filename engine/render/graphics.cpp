/*
 * Turns draw items, UI triangles and debug lines into GL calls, and keeps the GPU copies of
 * meshes, textures and shaders up to date. A view is sorted, cut into runs of equal mesh and
 * material, and each run goes out as one instanced draw. Uploads happen lazily at bind time,
 * driven by version counters and by the id of the live GL context. A view with a post-process
 * material is first drawn into a texture, which that material then paints onto the original
 * framebuffer. GL state persists between calls, so each drawing method sets the switches it
 * depends on.
 */
#include "engine/render/graphics.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/shader_source.hpp"

namespace engine {
namespace detail {
namespace {
// 0 means no live context. It is also the default in `GpuResource`, which is why the release
// functions test for 0 before comparing.
uint32_t g_liveContext = 0;
// Only counts up, so the first context gets 1, the next one 2, and names stamped with 1 no longer
// match.
uint32_t g_nextContext = 1;
}  // namespace

uint32_t LiveContext() { return g_liveContext; }
uint32_t BeginContext() { return g_liveContext = g_nextContext++; }
void EndContext() { g_liveContext = 0; }

// Names from a closed context are only forgotten: the same number may belong to another object in
// the new one. Resetting the record makes the next bind create and upload again.
void ReleaseGpuTexture(GpuResource& r) {
  if (r.context != 0 && r.context == g_liveContext && r.names[0] != 0) glDeleteTextures(1, &r.names[0]);
  r = {};
}

// A mesh keeps its vertex array in `names[0]`, the vertex buffer in `names[1]`, the index buffer
// in `names[2]` and the index count in `names[3]`. The count is no GL name, so just two buffers
// are deleted.
void ReleaseGpuMesh(GpuResource& r) {
  if (r.context != 0 && r.context == g_liveContext) {
    glDeleteVertexArrays(1, &r.names[0]);
    glDeleteBuffers(2, &r.names[1]);
  }
  r = {};
}
}  // namespace detail

namespace {

Graphics* g_current = nullptr;

// A 4 by 4 matrix attribute takes four consecutive locations, one per column, here 4 to 7; the
// instance colour follows at 8.
constexpr GLuint kInstanceLocation = 4;
// After the four columns of the instance matrix.
constexpr GLuint kInstanceColorLocation = kInstanceLocation + 4;

// Copied byte for byte into the instance buffer. `BindMesh` takes its offsets and stride from this
// struct, while the column step there assumes four consecutive `Vector4` in `model`.
struct Instance {
  Matrix4x4 model{1};
  Color color{1, 1, 1, 1};
};
// Position, normal, uv, colour.
constexpr int kVertexFloats = 3 + 3 + 2 + 4;

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL's length counts the closing null and can be 0, so at least one character is reserved.
  // Returning through `c_str()` cuts the text at the first null.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log.c_str();
}

// Compiles both stages of a single-file source and links them; 0, with the
// driver's messages in `errors`, when that fails.
GLuint BuildProgram(const std::string& source, const std::string& file, std::vector<std::string>& errors) {
  GLuint stages[2] = {0, 0};
  bool compiled = true;
  for (int i = 0; i < 2; ++i) {
    // Both stages come from the same source; the prelude, chosen by `i == 0` for the vertex stage,
    // is what tells them apart. The loop goes on after a failed stage, so the messages of both are
    // collected.
    const std::string text = detail::ShaderPrelude(i == 0) + source;
    const char* chars = text.c_str();
    stages[i] = glCreateShader(i == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    glShaderSource(stages[i], 1, &chars, nullptr);
    glCompileShader(stages[i]);
    GLint ok = 0;
    glGetShaderiv(stages[i], GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
      compiled = false;
      detail::AppendShaderLog(errors, file, InfoLog(stages[i], false));
    }
  }
  GLuint program = 0;
  if (compiled) {
    program = glCreateProgram();
    glAttachShader(program, stages[0]);
    glAttachShader(program, stages[1]);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
      errors.push_back(file + ": link failed");
      detail::AppendShaderLog(errors, file, InfoLog(program, true));
      glDeleteProgram(program);
      program = 0;
    }
  }
  // Shaders attached to a program live on until the program is deleted, so the handles can be
  // dropped here whether or not linking worked.
  glDeleteShader(stages[0]);
  glDeleteShader(stages[1]);
  return program;
}

// A linked program with the locations of the engine's uniforms and the
// uniforms that material properties feed.
struct Program {
  // One uniform fed by material properties. `unit` has a meaning only for samplers.
  struct Slot {
    std::string name;
    GLenum type = 0;
    GLint location = -1;
    GLint unit = 0;
  };
  GLuint id = 0;
  std::vector<Slot> slots;
  GLint viewProj = -1, view = -1, proj = -1, lightDir = -1, lightColor = -1, ambient = -1, time = -1,
        screenSize = -1, lit = -1;

  // Lists the active uniforms once per program, so drawing needs no lookups by name. It leaves
  // `id` as the program in use, which the `glUniform1i` call for samplers depends on.
  static Program Reflect(GLuint id) {
    Program p;
    p.id = id;
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    GLint unit = 0;
    for (GLint i = 0; i < count; ++i) {
      char name[256] = {};
      GLsizei length = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
      const std::string n(name, static_cast<size_t>(length));
      // Names starting with `u_` are set by `UseProgram` or `ApplyMaterial` instead, and array
      // elements or struct members such as `a[0]` or `a.b` get no slot.
      if (n.rfind("u_", 0) == 0 || n.rfind("gl_", 0) == 0 || n.find_first_of("[.") != std::string::npos)
        continue;
      switch (type) {
        case GL_FLOAT:
        case GL_INT:
        case GL_BOOL:
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4:
        case GL_SAMPLER_2D:
          break;
        default:
          // Continues the loop over uniforms, not the switch: a type without a case in
          // `ApplyMaterial`, such as a matrix, gets no slot.
          continue;
      }
      Slot slot{n, type, glGetUniformLocation(id, n.c_str()), 0};
      if (type == GL_SAMPLER_2D) {
        // Samplers get texture units in order of discovery, so two of them use units 0 and 1. The
        // assignment is stored in the program and needs setting only once.
        slot.unit = unit++;
        glUniform1i(slot.location, slot.unit);
      }
      p.slots.push_back(std::move(slot));
    }
    // A uniform that the shader does not use has location -1, which GL ignores when setting
    // values, so `UseProgram` sets them all unconditionally.
    p.viewProj = glGetUniformLocation(id, "u_ViewProj");
    p.view = glGetUniformLocation(id, "u_View");
    p.proj = glGetUniformLocation(id, "u_Proj");
    p.lightDir = glGetUniformLocation(id, "u_LightDir");
    p.lightColor = glGetUniformLocation(id, "u_LightColor");
    p.ambient = glGetUniformLocation(id, "u_Ambient");
    p.time = glGetUniformLocation(id, "u_Time");
    p.screenSize = glGetUniformLocation(id, "u_ScreenSize");
    p.lit = glGetUniformLocation(id, "u_Lit");
    return p;
  }
};

// The engine's uniforms of one view.
struct Frame {
  Matrix4x4 view{1};
  Matrix4x4 projection{1};
  float time = 0;
  float width = 1;
  float height = 1;
};

// The device's content programs, for `ReleaseGpuShader`.
std::unordered_map<uint64_t, Program>* g_programs = nullptr;

bool EndsWith(const std::string& text, std::string_view end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Stands in for the instance buffer in draws that have none: a disabled attribute array reads a
// constant, here the identity matrix column by column and white. The disabled flags belong to the
// bound vertex array, so bind that first.
void SetIdentityInstance() {
  glDisableVertexAttribArray(kInstanceLocation);
  for (GLuint i = 0; i < 4; ++i) {
    glDisableVertexAttribArray(kInstanceLocation + i);
    glVertexAttrib4f(kInstanceLocation + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f,
                     i == 3 ? 1.0f : 0.0f);
  }
  glDisableVertexAttribArray(kInstanceColorLocation);
  glVertexAttrib4f(kInstanceColorLocation, 1, 1, 1, 1);
}

}  // namespace

// Everything the device owns on the GPU, plus scratch data. It must be destroyed while its context
// is current.
struct Graphics::State {
  Program builtIn;
  Program error;
  std::unordered_map<uint64_t, Program> programs;
  // Content shaders that failed to build, drawn with `error`.
  std::unordered_set<uint64_t> failed;
  // `UseUnlit` sets these two uniforms directly, without a material and without going through the
  // slots.
  GLint builtInColor = -1;
  GLint builtInScaleOffset = -1;
  // Shared by all mesh vertex arrays, which record its name when they are made; it has to keep
  // that name for the life of the device.
  GLuint instanceBuffer = 0;
  GLuint uiVao = 0;
  GLuint uiBuffer = 0;
  GLuint lineVao = 0;
  GLuint lineBuffer = 0;
  // The texture a post-processed view draws into.
  GLuint targetFbo = 0;
  GLuint targetColor = 0;
  GLuint targetDepth = 0;
  int targetWidth = 0;
  int targetHeight = 0;
  std::unique_ptr<Mesh> screenQuad;
  // Refilled for each batch; keeping the vector saves allocating it anew.
  std::vector<Instance> instances;

  // Builds a content shader on first use and caches it by shader id. An `unordered_map` keeps
  // references valid when it grows, so `DrawView` can hold on to the address of the result and
  // compare it.
  Program& ProgramFor(const Material& material) {
    const std::shared_ptr<Shader>& shader = material.contentShader();
    if (shader == nullptr) return builtIn;
    if (const auto it = programs.find(shader->id()); it != programs.end()) return it->second;
    if (failed.contains(shader->id())) return error;
    std::vector<std::string> errors;
    const GLuint id = BuildProgram(shader->source(), shader->file(), errors);
    if (id == 0) {
      for (const std::string& line : errors) Log::Error(line);
      Log::Error(shader->file() + ": shader \"" + shader->name() + "\" draws in the error colour");
      // Remembering the failure means that the source is compiled and its messages logged once,
      // not at each draw.
      failed.insert(shader->id());
      return error;
    }
    return programs.emplace(shader->id(), Program::Reflect(id)).first->second;
  }

  void UseProgram(const Program& p, const Frame& f, const LightSetup& light) {
    glUseProgram(p.id);
    // The view matrix is applied first, then the projection.
    const Matrix4x4 viewProj = f.projection * f.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(f.view));
    glUniformMatrix4fv(p.proj, 1, GL_FALSE, glm::value_ptr(f.projection));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(Normalized(light.direction)));
    glUniform4fv(p.lightColor, 1, glm::value_ptr(light.color));
    glUniform4fv(p.ambient, 1, glm::value_ptr(light.ambient));
    glUniform1f(p.time, f.time);
    // The last two components are the size of one pixel as a fraction of the view: 640 by 360
    // gives 0.0015625 and about 0.00278.
    glUniform4f(p.screenSize, f.width, f.height, 1.0f / f.width, 1.0f / f.height);
  }

  // The built-in program, unlit, white, with `texture` (white when null).
  void UseUnlit(const Frame& f, const LightSetup& light, const Texture2D* texture) {
    // Uniform values stay in a program between draws, so what `ApplyMaterial` last put into the
    // built-in program has to be overwritten here. Tint 1 and scale 1 with offset 0 leave the
    // texture unchanged.
    UseProgram(builtIn, f, light);
    glUniform1i(builtIn.lit, 0);
    glUniform4f(builtInColor, 1, 1, 1, 1);
    glUniform4f(builtInScaleOffset, 1, 1, 0, 0);
    BindTexture(texture, 0);
  }

  void BindGlTexture(GLuint name, GLint unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, name);
  }

  // Creates, uploads or refreshes the texture only as far as its version requires, then leaves it
  // bound to `unit`.
  void BindTexture(const Texture2D* texture, GLint unit) {
    const Texture2D& t = texture != nullptr ? *texture : *Texture2D::whiteTexture();
    detail::GpuResource& gpu = t.gpu();
    const bool stale = gpu.context != detail::LiveContext();
    // The old names went with their context, so they are dropped without deleting. This also
    // clears the stored version and size, which belong to storage that is gone.
    if (stale) gpu = {};
    if (gpu.names[0] == 0) {
      glGenTextures(1, &gpu.names[0]);
      gpu.context = detail::LiveContext();
    }
    BindGlTexture(gpu.names[0], unit);
    if (gpu.version != t.version()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // An empty image still gets storage of at least 1 by 1, allocated with no pixel data.
      const int width = std::max(t.width(), 1);
      const int height = std::max(t.height(), 1);
      const void* pixels = t.image().empty() ? nullptr : t.image().bytes().data();
      // Same size: the storage stays and only the pixels go (a video frame).
      if (pixels != nullptr && gpu.width == width && gpu.height == height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gpu.width = width;
        gpu.height = height;
      }
      gpu.version = t.version();
    }
    // Tracked apart from the upload: a texture uploaded at version 3 with another filter and later
    // switched to trilinear has `mipVersion` 0, so its mipmaps are built then, without a second
    // upload. Trilinear sampling without them would be incomplete in GL.
    if (t.filterMode == FilterMode::Trilinear && gpu.mipVersion != t.version()) {
      glGenerateMipmap(GL_TEXTURE_2D);
      gpu.mipVersion = t.version();
    }
    // Wrap and filter are set at each bind, so changing a mode takes effect without a new version
    // or upload.
    const GLint wrap = t.wrapMode == TextureWrapMode::Repeat   ? GL_REPEAT
                       : t.wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                               : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const bool point = t.filterMode == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point                                   ? GL_NEAREST
                    : t.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                            : GL_LINEAR);
  }

  // Returns the number of indices to draw.
  GLsizei BindMesh(const Mesh& mesh) {
    detail::GpuResource& gpu = mesh.gpu();
    if (gpu.context != detail::LiveContext()) gpu = {};
    // A vertex array remembers the attribute layout and the index buffer, so this setup runs once
    // per mesh and context; later binds need only the array itself.
    if (gpu.names[0] == 0) {
      glGenVertexArrays(1, &gpu.names[0]);
      glGenBuffers(2, &gpu.names[1]);
      gpu.context = detail::LiveContext();
      glBindVertexArray(gpu.names[0]);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.names[1]);
      // Twelve floats make 48 bytes per vertex, with the normal at byte 12, the uv at 24 and the
      // colour at 32. `Upload` must write in the same order.
      const GLsizei stride = kVertexFloats * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
      // `glVertexAttribPointer` captures the array buffer bound at that moment, so the switch has
      // to come after the vertex attributes and before the instance ones.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kInstanceLocation + i);
        glVertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + i * sizeof(Vector4)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(kInstanceLocation + i, 1);
      }
      glEnableVertexAttribArray(kInstanceColorLocation);
      glVertexAttribPointer(kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offsetof(Instance, color)));
      glVertexAttribDivisor(kInstanceColorLocation, 1);
      // This binding is stored in the vertex array, so it must be made while the mesh's array is
      // bound.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.names[2]);
    } else {
      glBindVertexArray(gpu.names[0]);
    }
    // Runs after the vertex array is bound, because `Upload` writes the indices to whichever
    // element buffer that array holds.
    if (gpu.version != mesh.version()) Upload(mesh);
    gpu.version = mesh.version();
    return static_cast<GLsizei>(gpu.names[3]);
  }

  // Rebuilds the interleaved vertex data and the index list in full; a change to one vertex sends
  // the whole mesh again.
  void Upload(const Mesh& mesh) {
    const size_t n = mesh.vertices().size();
    std::vector<float> data(n * kVertexFloats, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      float* v = &data[i * kVertexFloats];
      const Vector3 p = mesh.vertices()[i];
      // Attribute lists may be shorter than the vertex list: with five vertices and three colours,
      // vertices 3 and 4 are white. Missing normals and uvs become zero.
      const Vector3 nrm = i < mesh.normals().size() ? mesh.normals()[i] : Vector3{0, 0, 0};
      const Vector2 uv = i < mesh.uv().size() ? mesh.uv()[i] : Vector2{0, 0};
      const Color c = i < mesh.colors().size() ? mesh.colors()[i] : Color{1, 1, 1, 1};
      v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
      v[6] = uv.x, v[7] = uv.y, v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    // Triangles naming a missing vertex are dropped rather than read out of bounds.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles().size());
    const std::vector<uint32_t>& tris = mesh.triangles();
    // One or two leftover indices are ignored: with seven, the loop takes 0 to 2 and 3 to 5, then
    // stops at `i` = 6 because 8 is not below 7.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      if (tris[i] < n && tris[i + 1] < n && tris[i + 2] < n)
        indices.insert(indices.end(), {tris[i], tris[i + 1], tris[i + 2]});
    }
    detail::GpuResource& gpu = mesh.gpu();
    glBindBuffer(GL_ARRAY_BUFFER, gpu.names[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Counts the indices kept, not those the mesh lists; 0 makes `DrawInstances` skip the draw.
    gpu.names[3] = static_cast<uint32_t>(indices.size());
  }

  // Feeds every material uniform of `p`: the block's value, else the
  // material's, else the default; `source` (a GL texture) stands for
  // "_MainTex" when not 0.
  void ApplyMaterial(const Program& p, const Material& material, const MaterialProperties* block,
                     GLuint source = 0) {
    // Lighting is switched by the material's shader name, and only for the built-in program.
    // `u_Lit` has no slot, since `Reflect` passes over names with that prefix.
    if (&p == &builtIn) glUniform1i(p.lit, IsLit(material.shader()) ? 1 : 0);
    // Dereferences `block` only when told to, so callers must pass a condition that has already
    // ruled out null.
    auto pick = [&](bool inBlock) -> const MaterialProperties& { return inBlock ? *block : material; };
    for (const Program::Slot& slot : p.slots) {
      const std::string& n = slot.name;
      switch (slot.type) {
        case GL_FLOAT:
          glUniform1f(slot.location, pick(block != nullptr && block->HasFloat(n)).GetFloat(n));
          break;
        case GL_INT:
        case GL_BOOL:
          glUniform1i(slot.location, pick(block != nullptr && block->HasFloat(n)).GetInt(n));
          break;
        case GL_SAMPLER_2D:
          if (source != 0 && n == "_MainTex") {
            BindGlTexture(source, slot.unit);
          } else {
            BindTexture(pick(block != nullptr && block->HasTexture(n)).GetTexture(n).get(), slot.unit);
          }
          break;
        default: {
          const MaterialProperties& from = pick(block != nullptr && block->HasVector(n));
          // Only vector types get here, as `Reflect` admits no others. An unset `_MainTex_ST`
          // becomes scale 1 and offset 0, an unset `_Color` white, and other names zero. Smaller
          // uniforms take the first two or three components.
          const Vector4 v = from.HasVector(n)    ? from.GetVector(n)
                            : EndsWith(n, "_ST") ? Vector4{1, 1, 0, 0}
                            : n == "_Color"      ? Vector4{1, 1, 1, 1}
                                                 : Vector4{0, 0, 0, 0};
          if (slot.type == GL_FLOAT_VEC2) glUniform2fv(slot.location, 1, glm::value_ptr(v));
          if (slot.type == GL_FLOAT_VEC3) glUniform3fv(slot.location, 1, glm::value_ptr(v));
          if (slot.type == GL_FLOAT_VEC4) glUniform4fv(slot.location, 1, glm::value_ptr(v));
        }
      }
    }
    // The samplers may have left another unit active, while `EnsureTarget` binds its texture
    // without choosing one.
    glActiveTexture(GL_TEXTURE0);
  }

  // Draws `mesh` once per entry of `instances`; returns whether it drew.
  bool DrawInstances(const Mesh& mesh) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Replacing the storage keeps the buffer's name, so the vertex arrays that refer to it stay
    // valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
    const GLsizei count = BindMesh(mesh);
    // An empty mesh, or one whose triangles were all dropped, makes no draw call and is not
    // counted.
    if (count <= 0) return false;
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    return true;
  }

  // Keeps one target and gives it new storage when the size changes, so post-processed views of
  // different sizes make it anew at each switch. The early return binds nothing; callers bind the
  // framebuffer themselves.
  void EnsureTarget(int width, int height) {
    if (targetFbo != 0 && targetWidth == width && targetHeight == height) return;
    if (targetFbo == 0) {
      glGenFramebuffers(1, &targetFbo);
      glGenTextures(1, &targetColor);
      glGenRenderbuffers(1, &targetDepth);
    }
    glBindTexture(GL_TEXTURE_2D, targetColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture lacks; without a plain
    // filter it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
    targetWidth = width;
    targetHeight = height;
  }

  // Lit is the default: a name that is not listed here and does not begin with `UI/` counts as
  // lit.
  static bool IsLit(const std::string& shader) {
    return shader != "Unlit/Color" && shader != "Unlit/Texture" && shader != "Unlit/Transparent" &&
           shader.rfind("UI/", 0) != 0 && shader != "Sprites/Default";
  }
};

namespace detail {
// Does nothing when no device is open or the shader has no cached program, so it can be called for
// a shader that was never drawn.
void ReleaseGpuShader(uint64_t id) {
  if (g_programs == nullptr) return;
  const auto it = g_programs->find(id);
  if (it == g_programs->end()) return;
  glDeleteProgram(it->second.id);
  g_programs->erase(it);
}
}  // namespace detail

Graphics* Graphics::current() { return g_current; }

Graphics::Graphics() : _state(new State) {
  State& s = *_state;
  for (auto [program, source] :
       {std::pair{&s.builtIn, detail::kBuiltInShader}, {&s.error, detail::kErrorShader}}) {
    std::vector<std::string> errors;
    const GLuint id = BuildProgram(source, "built-in shader", errors);
    if (id == 0) {
      // If the first program failed, this id is still 0, which GL ignores; if the second did, it
      // frees the first. The destructor does not run when a constructor throws, so the state is
      // deleted here as well.
      glDeleteProgram(s.builtIn.id);
      delete _state;
      throw Error(errors.empty() ? "built-in shader failed" : errors.front());
    }
    *program = Program::Reflect(id);
  }
  s.builtInColor = glGetUniformLocation(s.builtIn.id, "_Color");
  s.builtInScaleOffset = glGetUniformLocation(s.builtIn.id, "_MainTex_ST");
  glGenBuffers(1, &s.instanceBuffer);
  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiBuffer);
  // UI and line vertices use the same locations as meshes (0 position, 2 uv, 3 colour), so the
  // built-in program serves all three. The attributes they lack are supplied as constants when
  // drawing.
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glGenVertexArrays(1, &s.lineVao);
  glGenBuffers(1, &s.lineBuffer);
  glBindVertexArray(s.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<void*>(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<void*>(offsetof(LineVertex, color)));
  glBindVertexArray(0);
  s.screenQuad = std::make_unique<Mesh>();
  // The corners are already in clip space, so with identity matrices the quad fills the viewport,
  // and uv (0, 0) falls on the bottom left.
  s.screenQuad->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  s.screenQuad->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  s.screenQuad->SetTriangles({0, 1, 2, 0, 2, 3});
  // Published last, so a constructor that throws leaves neither global pointing at deleted state.
  g_programs = &s.programs;
  g_current = this;
}

Graphics::~Graphics() {
  if (g_current == this) g_current = nullptr;
  State& s = *_state;
  // From here on `ReleaseGpuShader` returns at once instead of reaching into a map that is about
  // to be destroyed.
  g_programs = nullptr;
  // Dropped before the rest of the state, while the GL context is still there.
  s.screenQuad.reset();
  for (const auto& [id, program] : s.programs) glDeleteProgram(program.id);
  glDeleteProgram(s.builtIn.id);
  glDeleteProgram(s.error.id);
  glDeleteBuffers(1, &s.instanceBuffer);
  glDeleteBuffers(1, &s.uiBuffer);
  glDeleteVertexArrays(1, &s.uiVao);
  glDeleteBuffers(1, &s.lineBuffer);
  glDeleteVertexArrays(1, &s.lineVao);
  if (s.targetFbo != 0) {
    glDeleteFramebuffers(1, &s.targetFbo);
    glDeleteTextures(1, &s.targetColor);
    glDeleteRenderbuffers(1, &s.targetDepth);
  }
  delete _state;
}

// Binding does the upload, so a texture can be sent ahead of its first draw; if its version is
// already on the GPU, no pixels are sent.
void Graphics::Upload(const Texture2D& texture) { _state->BindTexture(&texture, 0); }

void Graphics::Clear(const Color& color) {
  // `glClear` obeys the scissor rectangle and the depth mask, so both are opened up to clear the
  // whole target.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Graphics::DrawView(const ViewSetup& view, std::span<const DrawItem> items) {
  State& s = *_state;
  const GLint x = static_cast<GLint>(std::lround(view.pixelRect.x));
  const GLint y = static_cast<GLint>(std::lround(view.pixelRect.y));
  const GLsizei w = static_cast<GLsizei>(std::lround(view.pixelRect.width));
  const GLsizei h = static_cast<GLsizei>(std::lround(view.pixelRect.height));
  // A view that rounds to no pixels is skipped before it clears anything.
  if (w <= 0 || h <= 0) return;
  if (view.postProcess != nullptr) {
    DrawPostProcessed(view, items, x, y, w, h);
    return;
  }
  glViewport(x, y, w, h);
  // The viewport does not limit `glClear`; the scissor keeps one camera's clear out of the rest of
  // the screen.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (view.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b,
                   view.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  struct Entry {
    const DrawItem* item;
    int queue;
    float depth;
  };
  std::vector<Entry> order;
  order.reserve(items.size());
  for (const DrawItem& item : items) {
    if (item.mesh == nullptr || item.material == nullptr) continue;
    // Depth is taken at the centre of the mesh's bounds in camera space, where a larger z is
    // farther away. One value stands for the whole item, so large overlapping meshes are ordered
    // only by their centres.
    const Vector3 centre =
        Vector3(view.worldToCamera * item.localToWorld * Vector4(item.mesh->bounds().center, 1));
    order.push_back({&item, item.material->renderQueue(), centre.z});
  }
  // Layer, order and queue decide first. From queue 3000 up, farther items go first so that
  // blending works: depth 9 is drawn before depth 2. Below that, comparing pointers merely brings
  // equal materials and meshes together for batching. Ties keep the order in which they were
  // submitted.
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.item->sortingLayer != b.item->sortingLayer) return a.item->sortingLayer < b.item->sortingLayer;
    if (a.item->sortingOrder != b.item->sortingOrder) return a.item->sortingOrder < b.item->sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= 3000) return a.depth > b.depth;
    if (a.item->material != b.item->material) return a.item->material < b.item->material;
    return a.item->mesh < b.item->mesh;
  });

  glEnable(GL_DEPTH_TEST);
  // Accepts equal depth, so an item drawn later at the same distance shows over the earlier one.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Left-handed frame: front faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Frame frame{view.worldToCamera, view.projection, view.time, static_cast<float>(w),
                    static_cast<float>(h)};

  const Program* boundProgram = nullptr;
  const Material* boundMaterial = nullptr;
  const MaterialProperties* boundBlock = nullptr;
  for (size_t i = 0; i < order.size();) {
    const DrawItem& first = *order[i].item;
    size_t end = i + 1;
    // Only neighbours in the sorted order are merged, which preserves that order: in queue 3000,
    // meshes A, A, B, A take three draws. The queue needs no test, since it comes from the shared
    // material.
    while (end < order.size() && order[end].item->mesh == first.mesh &&
           order[end].item->material == first.material && order[end].item->block == first.block &&
           order[end].item->sortingLayer == first.sortingLayer &&
           order[end].item->sortingOrder == first.sortingOrder) {
      ++end;
    }
    const Program& program = s.ProgramFor(*first.material);
    if (&program != boundProgram) {
      s.UseProgram(program, frame, light);
      boundProgram = &program;
      // Uniforms belong to a program, so after a switch the material must be applied again even if
      // it was the last one used.
      boundMaterial = nullptr;
    }
    // A block is applied again for each batch, even the same one. Going from a block to none also
    // applies the material anew, which removes the block's overrides.
    if (first.material != boundMaterial || first.block != boundBlock || first.block != nullptr) {
      s.ApplyMaterial(program, *first.material, first.block);
      boundMaterial = first.material;
      boundBlock = first.block;
    }
    // Items from queue 3000 up are tested against depth but do not write it, so they do not hide
    // what is blended after them.
    glDepthMask(order[i].queue >= 3000 ? GL_FALSE : GL_TRUE);
    s.instances.clear();
    for (size_t k = i; k < end; ++k) {
      s.instances.push_back({order[k].item->localToWorld, order[k].item->color});
    }
    if (s.DrawInstances(*first.mesh)) ++_drawCalls;
    i = end;
  }
  glBindVertexArray(0);
  // A depth mask left off would make a later depth clear do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void Graphics::DrawPostProcessed(const ViewSetup& view, std::span<const DrawItem> items, int x, int y, int w,
                                 int h) {
  State& s = *_state;
  GLint target = 0;
  // The caller's target is usually a framebuffer object rather than 0, so its name is read back to
  // be restored after the detour.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  s.EnsureTarget(w, h);
  glDisable(GL_SCISSOR_TEST);
  if (view.clearFlags == CameraClearFlags::Depth || view.clearFlags == CameraClearFlags::Nothing) {
    // The view draws over what is already there.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.targetFbo);
    // Copies the view's rectangle to the origin of the texture, depth included, so the new items
    // are hidden by what was drawn before. GL allows only nearest filtering when depth is copied.
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, s.targetFbo);
  ViewSetup inner = view;
  // The texture covers just this view, so the view moves to the origin: a rectangle at (100, 50)
  // is drawn at (0, 0) with its size unchanged.
  inner.pixelRect = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
  // Makes the nested `DrawView` draw directly; otherwise the two methods would call each other
  // without end.
  inner.postProcess = nullptr;
  DrawView(inner, items);

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  // The nested call set the viewport for the texture, so the view's own place on the target is set
  // again.
  glViewport(x, y, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The result replaces the pixels, alpha included, instead of being mixed with them.
  glDisable(GL_BLEND);
  const Program& program = s.ProgramFor(*view.postProcess);
  s.UseProgram(program,
               Frame{Matrix4x4{1}, Matrix4x4{1}, view.time, static_cast<float>(w), static_cast<float>(h)},
               light);
  // Passes the rendered texture as `_MainTex`, overriding one set on the material.
  s.ApplyMaterial(program, *view.postProcess, nullptr, s.targetColor);
  s.instances.assign(1, Instance{});
  if (s.DrawInstances(*s.screenQuad)) ++_drawCalls;
  glBindVertexArray(0);
  glEnable(GL_BLEND);
}

void Graphics::DrawUi(std::span<const UiVertex> triangles, const Texture2D* texture, int targetWidth,
                      int targetHeight) {
  if (triangles.empty()) return;
  State& s = *_state;
  glViewport(0, 0, targetWidth, targetHeight);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Maps pixels from the bottom left to clip space: on an 800 by 600 target, (400, 300) lands on
  // (0, 0).
  const Matrix4x4 pixels =
      glm::ortho(0.0f, static_cast<float>(targetWidth), 0.0f, static_cast<float>(targetHeight));
  s.UseUnlit(
      Frame{Matrix4x4{1}, pixels, 0, static_cast<float>(targetWidth), static_cast<float>(targetHeight)},
      light, texture);
  glBindVertexArray(s.uiVao);
  glDisableVertexAttribArray(1);
  // UI vertices carry no normal, so location 1 reads this constant.
  glVertexAttrib3f(1, 0, 0, 0);
  // Called after the vertex array is bound, because it disables arrays in that one.
  SetIdentityInstance();
  glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(UiVertex)),
               triangles.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
  ++_drawCalls;
  glBindVertexArray(0);
}

void Graphics::DrawLines(const ViewSetup& view, std::span<const LineVertex> lines) {
  const Rect& r = view.pixelRect;
  // A line needs two vertices, and a view narrower or lower than one pixel shows nothing.
  if (lines.size() < 2 || r.width < 1 || r.height < 1) return;
  State& s = *_state;
  glViewport(static_cast<GLint>(std::lround(r.x)), static_cast<GLint>(std::lround(r.y)),
             static_cast<GLsizei>(std::lround(r.width)), static_cast<GLsizei>(std::lround(r.height)));
  glDisable(GL_SCISSOR_TEST);
  // Without a depth test the lines stay visible through the geometry in front of them.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  s.UseUnlit(Frame{view.worldToCamera, view.projection, view.time, r.width, r.height}, light, nullptr);
  glBindVertexArray(s.lineVao);
  for (GLuint unused : {1u, 2u}) glDisableVertexAttribArray(unused);
  glVertexAttrib3f(1, 0, 0, 0);
  // With no uv in the vertices, each fragment samples the white texture at one point, so the
  // vertex colour alone decides the line's colour.
  glVertexAttrib2f(2, 0, 0);
  SetIdentityInstance();
  glBindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(LineVertex)), lines.data(),
               GL_STREAM_DRAW);
  // Clearing the lowest bit drops an unpaired last vertex: five vertices draw two lines from four
  // of them.
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() & ~size_t{1}));
  ++_drawCalls;
  glBindVertexArray(0);
}

}  // namespace engine
