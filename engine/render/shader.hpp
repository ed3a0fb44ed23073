#pragma once
/// `Shader`: a GLSL 330 program read from a content file, drawn by the
/// materials that name it. One file holds both stages (docs/shaders.md has
/// the conventions): the engine compiles it twice, once with `VERTEX` and
/// once with `FRAGMENT` defined, after a prelude that declares the engine's
/// inputs (`detail::ShaderPrelude`); line numbers in messages are the
/// file's own.
///
/// Uniforms bind by name, every time a material is drawn:
/// - names starting with "u_" are the engine's (matrices, light, time,
///   viewport size), listed in the prelude;
/// - every other `float`, `int`, `bool`, `vec2`, `vec3` or `vec4` uniform takes
///   the renderer's property block value of that name, else the material's,
///   else 0, except "_Color", which reads white, and "<name>_ST" vectors,
///   which read (1, 1, 0, 0) (a texture's scale in xy and offset in zw);
/// - every `sampler2D` takes the texture of that name the same way, opaque
///   white when unset; in a full-screen pass "_MainTex" is the camera's
///   picture.
/// Other uniforms (arrays, matrices, structs) keep GL's defaults.
///
/// The program is compiled by the graphics device at the first draw. A file
/// that does not compile or link logs one error line per message of the
/// driver, "<file>:<line>: <message>", once per display, and its materials
/// draw in opaque magenta; the game goes on. Shaders are shared assets held
/// by `std::shared_ptr`.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Shader {
 public:
  /// `file` is what error lines name.
  Shader(std::string name, std::string source, std::string file);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  /// Reads `file`; a missing or unreadable file raises a `ContentError` naming it.
  [[nodiscard]] static std::shared_ptr<Shader> Load(const std::filesystem::path& file, std::string name);

  /// The name materials show ("Tumbo/Belt" for content/shaders/Tumbo/Belt.glsl).
  [[nodiscard]] const std::string& name() const { return _name; }
  [[nodiscard]] const std::string& source() const { return _source; }
  [[nodiscard]] const std::string& file() const { return _file; }
  /// Unique for the process; the graphics device keys its programs by it.
  [[nodiscard]] uint64_t id() const { return _id; }

 private:
  std::string _name;
  std::string _source;
  std::string _file;
  uint64_t _id = 0;
};

namespace detail {
/// The text compiled before a shader file for one stage (`vertex` or not),
/// ending with `#line 1` so that the file's lines keep their numbers.
[[nodiscard]] std::string ShaderPrelude(bool vertex);
/// Appends a driver's info log to `out` as "<file>:<line>: <message>" lines
/// (Mesa's "0:7(12): error: ...", "0(7) : error C0000: ..." and
/// "ERROR: 0:7: ..." carry a line; other lines read "<file>: <text>").
/// Lines already in `out` (both stages report an error in shared code) are
/// not added again.
void AppendShaderLog(std::vector<std::string>& out, const std::string& file, const std::string& log);
/// Drops the device's program of a shader; defined by the graphics device.
void ReleaseGpuShader(uint64_t id);
}  // namespace detail

}  // namespace engine
