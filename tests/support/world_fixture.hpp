#pragma once
/// A fresh world per test, frames of a fixed duration, and a temporary
/// content folder that tests write scene and template files into.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"

namespace tumbo_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return _path; }
  /// Writes `text` to `relative` (folders made as needed); returns the full path.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path _path;
};

class WorldTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  WorldTest();
  ~WorldTest() override;

  engine::World& world() { return *_world; }
  /// Runs `count` frames of `dt` seconds.
  void Step(int count = 1, float dt = kFrame);
  /// Throws away the world and makes a new one on the same content folder.
  void Restart(engine::WorldSettings settings = {});

  TempDir content;
  engine::LogCapture log;

 private:
  std::unique_ptr<engine::World> _world;
};

}  // namespace tumbo_test
