// tumbo: plays a content folder, in a window when there is a display, else
// headless. Prints the engine's log.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

namespace {

struct Options {
  std::filesystem::path content = std::filesystem::path(TUMBO_SOURCE_DIR) / "content";
  std::string scene;  // default: the first of the build list
  int frames = 300;
  float dt = 1.0f / 60.0f;
  std::filesystem::path recording;
  std::filesystem::path dataDir;
  uint64_t seed = 12345;
};

void Usage() {
  std::puts(
      "usage: tumbo [options]\n"
      "  --content DIR     content folder (default: the source tree's content/)\n"
      "  --scene NAME      scene to start with (default: the first of build.json)\n"
      "  --frames N        frames to play (default 300)\n"
      "  --dt SECONDS      frame time (default 1/60)\n"
      "  --record FILE     replay an input recording\n"
      "  --data DIR        persistent data folder\n"
      "  --seed N          seed of the game's generator\n");
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    const std::string s(text);
    out = static_cast<T>(std::strtod(s.c_str(), &end));
    return end != s.c_str() && *end == '\0';
  } else {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) return {};
      return argv[++i];
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      Usage();
      std::exit(0);
    } else if (arg == "--content") {
      o.content = std::string(value());
    } else if (arg == "--scene") {
      o.scene = std::string(value());
    } else if (arg == "--frames") {
      ok = ParseNumber(value(), o.frames) && o.frames >= 0;
    } else if (arg == "--dt") {
      ok = ParseNumber(value(), o.dt) && o.dt > 0;
    } else if (arg == "--record") {
      o.recording = std::string(value());
    } else if (arg == "--data") {
      o.dataDir = std::string(value());
    } else if (arg == "--seed") {
      ok = ParseNumber(value(), o.seed);
    } else {
      std::fprintf(stderr, "tumbo: unknown option %s\n", argv[i]);
      return false;
    }
    if (!ok) {
      std::fprintf(stderr, "tumbo: bad value for %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  try {
    engine::World world({.seed = options.seed, .contentRoot = options.content});
    const std::vector<std::string>& build = world.scenes().buildList();
    const std::string scene = !options.scene.empty() ? options.scene : (build.empty() ? "" : build.front());
    if (scene.empty()) {
      engine::Log::Error("tumbo: " + options.content.string() + " has no scenes");
      return 1;
    }
    engine::Log::Info("tumbo: playing " + scene + " from " + options.content.string());
    if (!options.recording.empty()) {
      world.GetSystem<engine::InputSystem>()->SetSource(
          std::make_unique<engine::RecordingInputSource>(options.recording));
      engine::Log::Info("tumbo: replaying " + options.recording.string());
    }
    world.scenes().LoadSceneNow(scene);
    int frame = 0;
    for (; frame < options.frames && !engine::Application::QuitRequested(); ++frame) world.Frame(options.dt);
    world.Quit();
    engine::Log::Info("tumbo: played " + std::to_string(frame) + " frames");
  } catch (const engine::Error& e) {
    engine::Log::Error(e.what());
    return 1;
  }
  return 0;
}
