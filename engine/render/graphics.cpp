#include "engine/render/graphics.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/error.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/shader_source.hpp"

namespace engine {
namespace detail {
namespace {
uint32_t g_liveContext = 0;
uint32_t g_nextContext = 1;
}  // namespace

uint32_t LiveContext() { return g_liveContext; }
uint32_t BeginContext() { return g_liveContext = g_nextContext++; }
void EndContext() { g_liveContext = 0; }

void ReleaseGpuTexture(GpuResource& r) {
  if (r.context != 0 && r.context == g_liveContext && r.names[0] != 0) glDeleteTextures(1, &r.names[0]);
  r = {};
}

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

constexpr GLuint kInstanceLocation = 4;
// After the four columns of the instance matrix.
constexpr GLuint kInstanceColorLocation = kInstanceLocation + 4;

struct Instance {
  Matrix4x4 model{1};
  Color color{1, 1, 1, 1};
};
// Position, normal, uv, colour.
constexpr int kVertexFloats = 3 + 3 + 2 + 4;

GLuint CompileStage(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    throw Error(std::string("shader compile failed: ") + log);
  }
  return shader;
}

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

struct Graphics::State {
  GLuint program = 0;
  GLuint instanceBuffer = 0;
  GLuint uiVao = 0;
  GLuint uiBuffer = 0;
  std::unordered_map<std::string, GLint> uniforms;
  std::vector<Instance> instances;

  GLint Uniform(const std::string& name) {
    const auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(program, name.c_str());
    uniforms.emplace(name, location);
    return location;
  }

  void BindTexture(const Texture2D* texture) {
    const Texture2D& t = texture != nullptr ? *texture : *Texture2D::whiteTexture();
    detail::GpuResource& gpu = t.gpu();
    const bool stale = gpu.context != detail::LiveContext();
    if (stale) gpu = {};
    if (gpu.names[0] == 0) {
      glGenTextures(1, &gpu.names[0]);
      gpu.context = detail::LiveContext();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.names[0]);
    if (gpu.version != t.version()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(t.width(), 1), std::max(t.height(), 1), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, t.image().empty() ? nullptr : t.image().bytes().data());
      glGenerateMipmap(GL_TEXTURE_2D);
      gpu.version = t.version();
    }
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
    if (gpu.names[0] == 0) {
      glGenVertexArrays(1, &gpu.names[0]);
      glGenBuffers(2, &gpu.names[1]);
      gpu.context = detail::LiveContext();
      glBindVertexArray(gpu.names[0]);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.names[1]);
      const GLsizei stride = kVertexFloats * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kInstanceLocation + i);
        glVertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + i * sizeof(Vector4)));
        glVertexAttribDivisor(kInstanceLocation + i, 1);
      }
      glEnableVertexAttribArray(kInstanceColorLocation);
      glVertexAttribPointer(kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offsetof(Instance, color)));
      glVertexAttribDivisor(kInstanceColorLocation, 1);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.names[2]);
    } else {
      glBindVertexArray(gpu.names[0]);
    }
    if (gpu.version != mesh.version()) Upload(mesh);
    gpu.version = mesh.version();
    return static_cast<GLsizei>(gpu.names[3]);
  }

  void Upload(const Mesh& mesh) {
    const size_t n = mesh.vertices().size();
    std::vector<float> data(n * kVertexFloats, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      float* v = &data[i * kVertexFloats];
      const Vector3 p = mesh.vertices()[i];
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
    gpu.names[3] = static_cast<uint32_t>(indices.size());
  }

  void ApplyProperties(const MaterialProperties& p) {
    for (const auto& [name, value] : p.floats()) {
      if (const GLint loc = Uniform(name); loc >= 0) glUniform1f(loc, value);
    }
    for (const auto& [name, value] : p.vectors()) {
      if (const GLint loc = Uniform(name); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(value));
    }
  }

  void ApplyMaterial(const Material& material, const MaterialProperties* block, const LightSetup& light) {
    const bool lit = material.shader() != "Unlit/Color" && material.shader() != "Unlit/Texture" &&
                     material.shader() != "Unlit/Transparent" && material.shader().rfind("UI/", 0) != 0 &&
                     material.shader() != "Sprites/Default";
    glUniform1i(Uniform("u_Lit"), lit ? 1 : 0);
    glUniform3fv(Uniform("u_LightDir"), 1, glm::value_ptr(Normalized(light.direction)));
    glUniform4fv(Uniform("u_LightColor"), 1, glm::value_ptr(light.color));
    glUniform4fv(Uniform("u_Ambient"), 1, glm::value_ptr(light.ambient));
    glUniform4f(Uniform("_Color"), 1, 1, 1, 1);
    glUniform4f(Uniform("_MainTex_ST"), 1, 1, 0, 0);
    ApplyProperties(material);
    std::shared_ptr<Texture2D> texture = material.mainTexture();
    if (block != nullptr) {
      ApplyProperties(*block);
      if (block->HasTexture("_MainTex")) texture = block->GetTexture("_MainTex");
    }
    BindTexture(texture.get());
  }
};

Graphics* Graphics::current() { return g_current; }

Graphics::Graphics() : _state(new State) {
  State& s = *_state;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, detail::kVertexShader);
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, detail::kFragmentShader);
  s.program = glCreateProgram();
  glAttachShader(s.program, vs);
  glAttachShader(s.program, fs);
  glLinkProgram(s.program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetProgramInfoLog(s.program, sizeof(log), nullptr, log);
    throw Error(std::string("shader link failed: ") + log);
  }
  glUseProgram(s.program);
  glUniform1i(s.Uniform("_MainTex"), 0);
  glGenBuffers(1, &s.instanceBuffer);
  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiBuffer);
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
  glBindVertexArray(0);
  g_current = this;
}

Graphics::~Graphics() {
  if (g_current == this) g_current = nullptr;
  glDeleteProgram(_state->program);
  glDeleteBuffers(1, &_state->instanceBuffer);
  glDeleteBuffers(1, &_state->uiBuffer);
  glDeleteVertexArrays(1, &_state->uiVao);
  delete _state;
}

void Graphics::Clear(const Color& color) {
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
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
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
    const Vector3 centre =
        Vector3(view.worldToCamera * item.localToWorld * Vector4(item.mesh->bounds().center, 1));
    order.push_back({&item, item.material->renderQueue(), centre.z});
  }
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.item->sortingLayer != b.item->sortingLayer) return a.item->sortingLayer < b.item->sortingLayer;
    if (a.item->sortingOrder != b.item->sortingOrder) return a.item->sortingOrder < b.item->sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= 3000) return a.depth > b.depth;
    if (a.item->material != b.item->material) return a.item->material < b.item->material;
    return a.item->mesh < b.item->mesh;
  });

  glUseProgram(s.program);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Left-handed frame: front faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4x4 viewProj = view.projection * view.worldToCamera;
  glUniformMatrix4fv(s.Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));

  const Material* boundMaterial = nullptr;
  const MaterialProperties* boundBlock = nullptr;
  for (size_t i = 0; i < order.size();) {
    const DrawItem& first = *order[i].item;
    size_t end = i + 1;
    while (end < order.size() && order[end].item->mesh == first.mesh &&
           order[end].item->material == first.material && order[end].item->block == first.block &&
           order[end].item->sortingLayer == first.sortingLayer &&
           order[end].item->sortingOrder == first.sortingOrder) {
      ++end;
    }
    if (first.material != boundMaterial || first.block != boundBlock || first.block != nullptr) {
      s.ApplyMaterial(*first.material, first.block, light);
      boundMaterial = first.material;
      boundBlock = first.block;
    }
    glDepthMask(order[i].queue >= 3000 ? GL_FALSE : GL_TRUE);
    s.instances.clear();
    for (size_t k = i; k < end; ++k) {
      s.instances.push_back({order[k].item->localToWorld, order[k].item->color});
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Instance)),
                 s.instances.data(), GL_STREAM_DRAW);
    const GLsizei count = s.BindMesh(*first.mesh);
    if (count > 0) {
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(s.instances.size()));
      ++_drawCalls;
    }
    i = end;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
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
  glUseProgram(s.program);
  const Matrix4x4 pixels =
      glm::ortho(0.0f, static_cast<float>(targetWidth), 0.0f, static_cast<float>(targetHeight));
  glUniformMatrix4fv(s.Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(pixels));
  glUniform1i(s.Uniform("u_Lit"), 0);
  glUniform4f(s.Uniform("_Color"), 1, 1, 1, 1);
  glUniform4f(s.Uniform("_MainTex_ST"), 1, 1, 0, 0);
  s.BindTexture(texture);
  glBindVertexArray(s.uiVao);
  glDisableVertexAttribArray(1);
  glVertexAttrib3f(1, 0, 0, 0);
  SetIdentityInstance();
  glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(UiVertex)),
               triangles.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
  ++_drawCalls;
  glBindVertexArray(0);
}

}  // namespace engine
