/*
 * Loads shader text, builds the lines that go before it for each stage and makes compile logs
 * readable. Each `Shader` takes an id at construction, and its destructor releases the GPU side by
 * that id.
 */
#include "engine/render/shader.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/error.hpp"
#include "engine/render/shader_source.hpp"

namespace engine {
namespace {
// Ids count up and are not handed out again, so a new shader can't be mistaken for a destroyed
// one; the atomic keeps them distinct across threads.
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
  // Restarts line numbering after the prelude, so compile errors give lines of the shader's own
  // file.
  prelude += "#line 1\n";
  return prelude;
}

void AppendShaderLog(std::vector<std::string>& out, const std::string& file, const std::string& log) {
  static const std::regex kLine(R"(^\s*(?:ERROR: |WARNING: )?\d+[:(](\d+)\)?(?:\(\d+\))?\s*:\s*(.*)$)");
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::smatch m;
    std::string entry =
        std::regex_match(line, m, kLine) ? file + ":" + m[1].str() + ": " + m[2].str() : file + ": " + line;
    // A message already in `out`, perhaps from an earlier call, is not added again.
    if (std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(std::move(entry));
  }
}
}  // namespace detail

}  // namespace engine
