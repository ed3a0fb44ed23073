#include "engine/render/shader.hpp"

#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/core/error.hpp"
#include "engine/render/shader_source.hpp"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextShaderId{1};
}  // namespace

Shader::Shader(std::string name, std::string source, std::string file)
    : _name(std::move(name)), _source(std::move(source)), _file(std::move(file)), _id(g_nextShaderId++) {}

Shader::~Shader() { detail::ReleaseGpuShader(_id); }

std::shared_ptr<Shader> Shader::Load(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), "", "cannot read the shader");
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_shared<Shader>(std::move(name), text.str(), file.string());
}

namespace detail {
std::string ShaderPrelude(bool vertex) {
  std::string prelude = "#version 330 core\n";
  prelude += vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
  if (vertex) prelude += kVertexInputs;
  prelude += kEngineUniforms;
  prelude += "#line 1\n";
  return prelude;
}
}  // namespace detail

}  // namespace engine
