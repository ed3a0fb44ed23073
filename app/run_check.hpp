#pragma once
/// What a `tumbo` run prints and checks for CI: the world hash every N frames
/// (`--hash-every N`), and a run held against an expectation file
/// (`--expect FILE`, rewritten from the run with `--update-expect`). The
/// expectation file format is described in docs/input_recording.md.
///
/// Lines it prints (through the log):
///   tumbo: hash HHHHHHHHHHHHHHHH after frame F
///   tumbo: expect PASS FILE
///   tumbo: expect FAIL FILE: REASON          (one line per failed check)
///   tumbo: expect wrote FILE
/// A hash that parts from the recorded ones is reported once, at the first
/// frame whose hash differs:
///   "hash parts at frame 360 (expected ..., got ...; same at frame 300)".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace tumbo_app {

/// An expectation file, as read. Authored fields (the scene, the frames to
/// play, the hash interval and the expected end) stay as they are when the
/// file is rewritten; the recorded ones (the end scene and the hashes) come
/// from the run.
struct Expectation {
  std::string scene;
  int frames = 0;
  int hashEvery = 60;
  /// The scene active after the last frame.
  std::string endScene;
  /// Texts that must appear in the log, each as part of a line.
  std::vector<std::string> log;
  /// An object that ends inside a zone (its position inside the zone
  /// object's collider), both named as in the scene.
  std::string zoneObject;
  std::string zone;
  /// The world hash after the last frame, and after every `hashEvery` frames.
  std::optional<uint64_t> hash;
  std::vector<uint64_t> hashes;

  /// Reads the file; throws `engine::ContentError` naming the file, the JSON
  /// pointer and the problem.
  [[nodiscard]] static Expectation Load(const std::filesystem::path& file);
  /// Writes the file through a temporary file renamed over it.
  void Save(const std::filesystem::path& file) const;
};

/// Settings of a checked run; all off by default.
struct RunCheckSettings {
  /// Print the world hash every this many frames (0: never).
  int hashEvery = 0;
  /// Expectation file to check the run against.
  std::filesystem::path expect;
  /// Rewrite `expect` from the run (the end scene and the hashes).
  bool update = false;
};

/// Follows one run: `Frame` after every frame, `Finish` once at the end.
class RunCheck {
 public:
  /// Reads the expectation file, if any (throws as `Expectation::Load`).
  explicit RunCheck(RunCheckSettings settings);
  ~RunCheck();
  RunCheck(const RunCheck&) = delete;
  RunCheck& operator=(const RunCheck&) = delete;

  /// The expectation's scene and frame count, when a file is checked.
  [[nodiscard]] const Expectation* expectation() const { return _expected ? &*_expected : nullptr; }

  /// After frame `shown` (1 for the first frame).
  void Frame(engine::World& world, int shown);
  /// After the last frame; 0 when every check passed, else 1.
  [[nodiscard]] int Finish(engine::World& world, int frames);

 private:
  RunCheckSettings _settings;
  std::optional<Expectation> _expected;
  std::vector<uint64_t> _hashes;
  std::vector<std::string> _lines;
  int _errorLines = 0;
  std::string _firstError;
  int _sink = -1;
};

}  // namespace tumbo_app
