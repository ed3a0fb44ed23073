/*
 * Gives each test a randomly named temporary folder and a world whose content root is that folder
 * unless the settings name another. A restart swaps the world but keeps the folder, so files
 * written earlier can be loaded again.
 */
#include "support/world_fixture.hpp"

#include <random>

namespace tumbo_test {

TempDir::TempDir() {
  std::random_device rd;
  _path = std::filesystem::temp_directory_path() / ("tumbo-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
  const std::filesystem::path file = _path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

WorldTest::WorldTest() { Restart(); }

WorldTest::~WorldTest() { _world.reset(); }

void WorldTest::Step(int count, float dt) {
  for (int i = 0; i < count; ++i) _world->Frame(dt);
}

void WorldTest::Restart(engine::WorldSettings settings) {
  // The old world is torn down first, so the fixture never holds two at once.
  _world.reset();
  if (settings.contentRoot.empty()) settings.contentRoot = content.path();
  _world = std::make_unique<engine::World>(settings);
}

}  // namespace tumbo_test
