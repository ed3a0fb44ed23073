#pragma once
/// The test video, made once per test program by scripts/make_test_video.sh
/// (the ffmpeg command) into a temporary folder: 640x360, 30 frames per
/// second, 2 s, a 440 Hz tone, and a band over rows 300 to 359 from the top
/// that is red during the first second and blue afterwards.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/app/source_tree.hpp"

namespace support {

/// The band's row in bitmap coordinates (bottom first).
inline constexpr int kTestVideoBandRow = 360 - 1 - 330;

inline std::filesystem::path MakeTestVideo(const std::filesystem::path& folder, int seconds = 2) {
  const std::filesystem::path file = folder / ("test_video_" + std::to_string(seconds) + "s.mp4");
  if (std::filesystem::exists(file)) return file;
  const std::string command = "'" + (engine::SourceDir() / "scripts/make_test_video.sh").string() + "' '" +
                              file.string() + "' " + std::to_string(seconds);
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(file)) {
    throw std::runtime_error("could not make the test video: " + command);
  }
  return file;
}

}  // namespace support
