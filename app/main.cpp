// tumbo: plays a content folder, in a window when there is a display, else
// headless. Prints the engine's log and, at the end, the world hash.

#include "engine/app/source_tree.hpp"
#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>

#include "engine/app/application.hpp"
#include "engine/app/play_loop.hpp"
#include "game/mechanisms/clock.hpp"
#include "engine/app/window_events.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/random_touch_input_source.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/input/sdl_input_source.hpp"
#include "engine/render/display.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"
#include "run_check.hpp"
#include "promo/promo_settings.hpp"

namespace {

// What the command line asks for: `Parse` fills it, `Play` only reads it. Each default is what a
// run without that option gets, and an empty path or unset optional means the option was not
// given.
struct Options {
  std::filesystem::path content = engine::DemoContentDir();
  std::string scene;  // default: the first of the build list
  // At the default step of 1/60 s, 300 frames are 5 seconds of game time. Unless `framesGiven` is
  // set, an expectation file's count replaces this, and a window without such a file plays with no
  // limit.
  int frames = 300;
  float dt = 1.0f / 60.0f;
  std::filesystem::path recording;
  /// Window: record the input into this file (see `PlayLoopOptions`).
  std::filesystem::path recordTo;
  /// Reload the scene when its files change (see `SceneWatcher`).
  bool watch = false;
  std::filesystem::path dataDir;
  std::optional<engine::SystemLanguage> language;
  std::optional<engine::NetworkReachability> reachability;
  std::string promoServer;
  // Fixed rather than drawn from the clock, so two runs without --seed start the game's generator
  // alike.
  uint64_t seed = 12345;
  // The size asked for; a recording that knows its own screen size replaces both numbers in
  // `Play`.
  int width = 1280;
  int height = 720;
  // Auto is settled in `Play` by `HasDisplayServer`. The last mode option on the command line
  // wins, except that --random-touch forces Headless wherever it stands.
  enum class Mode { Auto, Window, Headless } mode = Mode::Auto;
  // Needed because a typed --frames 300 looks the same as the default 300, yet the typed one must
  // limit a window and override the expectation file.
  bool framesGiven = false;
  /// Headless pictures: every K frames (0: none) and at chosen frames.
  int pngEvery = 30;
  // Frames count from 1, as in the picture names. The list may be unsorted or hold duplicates:
  // `Play` asks for each shown frame whether it is in here, and saves it once.
  std::vector<int> pngAt;
  std::filesystem::path out = "out/tumbo";
  bool debug = false;
  /// Random touches from this seed instead of a recording or a window.
  std::optional<uint64_t> randomTouch;
  // Tells a typed --png-every from the default of 30, since a random-touch run drops just the
  // default.
  bool pngEveryGiven = false;
  /// CI checks: hashes every N frames, an expectation file; headless without
  /// a display at all.
  tumbo_app::RunCheckSettings check;
  // Goes further than Headless mode: the display is not opened at all, so --png-every and --png-at
  // have no effect.
  bool noPictures = false;
};

void Usage() {
  std::puts(
      "usage: tumbo [options]\n"
      "  --content DIR     content folder (default: the source tree's content/)\n"
      "  --scene NAME      scene to start with (default: the first of build.json)\n"
      "  --frames N        frames to play (default 300)\n"
      "  --dt SECONDS      frame time (default 1/60)\n"
      "  --record FILE     replay an input recording\n"
      "  --record-to FILE  window: record every touch, mouse and key event into FILE\n"
      "                    (replayed with --record); shows a \"REC\" mark and steps\n"
      "                    every frame by --dt whatever the wall time\n"
      "  --watch           reload the scene when its file, a template or another\n"
      "                    content file it loaded changes; a file that does not load\n"
      "                    leaves the scene running and shows the error\n"
      "  --data DIR        persistent data folder\n"
      "  --lang N          system language by the platform's number (10 English,\n"
      "                    14 French, 40 ChineseSimplified, 41 ChineseTraditional, ...)\n"
      "  --language NAME   system language by name (English, French, ...); the last\n"
      "                    of --lang and --language counts; without either, the\n"
      "                    locale of LC_ALL, LC_MESSAGES or LANG (fr_FR.UTF-8, zh_CN,\n"
      "                    zh_TW, ...), else English\n"
      "  --reachability none|carrier|lan\n"
      "                    network reachability (default: $TUMBO_REACHABILITY, else lan)\n"
      "  --promo-server URL\n"
      "                    base URL of the promotion server (scripts/promo_server.py);\n"
      "                    without it no promotion is fetched, the cached one shows\n"
      "  --seed N          seed of the game's generator\n"
      "  --window          open a window (default when there is a display)\n"
      "  --headless        draw offscreen and write PNG pictures\n"
      "  --size WxH        picture size (default 1280x720)\n"
      "  --png-every K     headless: a picture every K frames (default 30, 0 for none)\n"
      "  --png-at A,B,...  headless: pictures at these frames too\n"
      "  --out DIR         where pictures go (default out/tumbo)\n"
      "  --debug           draw the game's debug lines in the pictures\n"
      "  --random-touch SEED\n"
      "                    headless, without pictures unless --png-every or --png-at\n"
      "                    asks: random taps, drags and holds anywhere on the screen,\n"
      "                    made from SEED; prints the peak resident memory and the\n"
      "                    resident memory after frame 600 and at the end, and fails\n"
      "                    when the log has an error line\n"
      "  --hash-every N    print \"tumbo: hash HHHHHHHHHHHHHHHH after frame F\" every N frames\n"
      "  --expect FILE     check the run against an expectation file (its scene and\n"
      "                    frames unless --scene or --frames say otherwise): the end\n"
      "                    scene, log lines, an object in its end zone, no error line,\n"
      "                    the world hash and the hashes on the way (the first frame\n"
      "                    whose hash parts is named); exits 1 when a check fails\n"
      "  --update-expect   with --expect: rewrite the file's end scene and hashes from\n"
      "                    this run (its other checks still hold)\n"
      "  --no-pictures     headless without drawing at all (no display, no PNG)\n"
      "A window plays until it is closed (or --frames ends it); headless plays\n"
      "--frames frames and writes its last frame as a picture too. Every run ends\n"
      "with the line \"tumbo: world hash HHHHHHHHHHHHHHHH after N frames\": a hash of\n"
      "every object's name, active flag and pose, every rigid body's motion and the\n"
      "game state components add; the same content, seed and input give the same\n"
      "(without a window clocks show 10:10:30 and links are listed, not opened).\n");
}

// True only when the whole text is one number: "12x" stops after 12 and fails, and so does an
// empty text, which is how a missing value gets reported. `out` may already be overwritten when
// this returns false, so callers must drop the result then.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    // `strtod` needs a terminating zero, which a `string_view` does not promise, hence the copy.
    const std::string s(text);
    out = static_cast<T>(std::strtod(s.c_str(), &end));
    return end != s.c_str() && *end == '\0';
  } else {
    // A number too large for the type comes back as an error code, not wrapped. Leading spaces and
    // a plus sign are refused here, and a minus sign too for unsigned types.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

/// The CI check options; false when `arg` is none of them.
bool ParseCheckOption(std::string_view arg, const std::function<std::string_view()>& value, Options& o,
                      bool& ok) {
  // `ok` reports a bad value, while the return value only says whether the option was recognised.
  // Zero is refused here although it is the default, where it means no printing.
  if (arg == "--hash-every") {
    ok = ParseNumber(value(), o.check.hashEvery) && o.check.hashEvery > 0;
  } else if (arg == "--expect") {
    o.check.expect = std::string(value());
    ok = !o.check.expect.empty();
  } else if (arg == "--update-expect") {
    o.check.update = true;
  } else if (arg == "--no-pictures") {
    o.noPictures = true;
    o.mode = Options::Mode::Headless;
  } else {
    // Reached before `value` has been called, so the caller's index still points at the option and
    // its error message names the right argument.
    return false;
  }
  return true;
}

// Reads the options left to right, so a repeated option overwrites the earlier one, except
// --png-at, which adds up. Rules that involve two options are checked after the loop and so do not
// depend on their order. On false a message has already gone to stderr.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves the loop past it, so it must be called at most once per
    // option. It takes that argument whatever it looks like, and gives an empty view when there is
    // none left.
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
      o.framesGiven = true;
    } else if (arg == "--window") {
      o.mode = Options::Mode::Window;
    } else if (arg == "--headless") {
      o.mode = Options::Mode::Headless;
    } else if (arg == "--size") {
      const std::string_view v = value();
      const size_t x = v.find('x');
      // For "1280x720" the x is at 4, giving "1280" and "720". The `npos` test must come first,
      // because the two `substr` calls rely on a real position. "1280x720x2" fails, as "720x2" is
      // not a whole number.
      ok = x != std::string_view::npos && ParseNumber(v.substr(0, x), o.width) &&
           ParseNumber(v.substr(x + 1), o.height) && o.width > 0 && o.height > 0;
    } else if (arg == "--png-every") {
      ok = ParseNumber(value(), o.pngEvery) && o.pngEvery >= 0;
      o.pngEveryGiven = true;
    } else if (arg == "--png-at") {
      std::string_view v = value();
      ok = !v.empty();
      // Takes one number off the front per turn: "30,60" gives 30 and leaves "60", which has no
      // comma and so empties the rest. A trailing comma is accepted, but an empty entry before a
      // comma fails.
      while (ok && !v.empty()) {
        const size_t comma = v.find(',');
        int frame = 0;
        ok = ParseNumber(v.substr(0, comma), frame) && frame >= 0;
        o.pngAt.push_back(frame);
        v = comma == std::string_view::npos ? std::string_view{} : v.substr(comma + 1);
      }
    } else if (arg == "--debug") {
      o.debug = true;
    } else if (arg == "--out") {
      o.out = std::string(value());
    } else if (arg == "--dt") {
      ok = ParseNumber(value(), o.dt) && o.dt > 0;
    } else if (arg == "--record") {
      o.recording = std::string(value());
    } else if (arg == "--record-to") {
      o.recordTo = std::string(value());
      ok = !o.recordTo.empty();
    } else if (arg == "--watch") {
      o.watch = true;
    } else if (arg == "--data") {
      o.dataDir = std::string(value());
    } else if (arg == "--lang") {
      o.language = engine::SystemLanguageNumbered(value());
      ok = o.language.has_value();
    } else if (arg == "--language") {
      o.language = engine::SystemLanguageNamed(value());
      ok = o.language.has_value();
    } else if (arg == "--reachability") {
      o.reachability = engine::NetworkReachabilityNamed(value());
      ok = o.reachability.has_value();
    } else if (arg == "--promo-server") {
      o.promoServer = std::string(value());
      ok = !o.promoServer.empty();
      // The stored base URL ends in a slash whether or not the user typed one.
      if (ok && o.promoServer.back() != '/') o.promoServer += '/';
    } else if (arg == "--seed") {
      ok = ParseNumber(value(), o.seed);
    } else if (arg == "--random-touch") {
      uint64_t seed = 0;
      ok = ParseNumber(value(), seed);
      o.randomTouch = seed;
    } else if (ParseCheckOption(arg, value, o, ok)) {
    } else {
      std::fprintf(stderr, "tumbo: unknown option %s\n", argv[i]);
      return false;
    }
    if (!ok) {
      // Printing `data()` as a C string works because `arg` views a whole `argv` entry, which ends
      // in a zero.
      std::fprintf(stderr, "tumbo: bad value for %s\n", arg.data());
      return false;
    }
  }
  // Catches an explicit --headless here. A run that merely finds no display in Auto mode passes
  // and is stopped in `Play`, once it is known whether a window opened.
  if (!o.recordTo.empty() && (!o.recording.empty() || o.randomTouch || o.mode == Options::Mode::Headless)) {
    std::fprintf(
        stderr,
        "tumbo: --record-to records a window's input: not with --record, --random-touch or --headless\n");
    return false;
  }
  if (o.randomTouch && !o.recording.empty()) {
    std::fprintf(stderr, "tumbo: --random-touch and --record exclude each other\n");
    return false;
  }
  if (o.check.update && o.check.expect.empty()) {
    std::fprintf(stderr, "tumbo: --update-expect needs --expect FILE\n");
    return false;
  }
  // Done after the loop so that it beats a --window given anywhere. With the picture interval at 0
  // and no --png-at, `Play` then opens no display.
  if (o.randomTouch) {
    o.mode = Options::Mode::Headless;
    if (!o.pngEveryGiven) o.pngEvery = 0;
  }
  return true;
}

// Looks at the environment only and does not connect; a variable that is set but empty counts as
// no display. If opening fails later, `Play` goes on without a window.
bool HasDisplayServer() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && x[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

/// Resident memory in kB: the peak so far (VmHWM) or now (VmRSS).
long ResidentKb(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kb = -1;
  const size_t length = std::strlen(field);
  // Matches the name together with the colon right after it, so a longer field name that merely
  // begins the same is not taken. For "VmRSS:   5120 kB", `strtol` skips the blanks and stops
  // before the unit, giving 5120. The result stays -1 when no line matches.
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      kb = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(status);
  return kb;
}

/// VmHWM, read as VmRSS is; getrusage's figure where /proc has none.
long PeakResidentKb() {
  if (const long kb = ResidentKb("VmHWM"); kb >= 0) return kb;
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;  // kB on Linux
}

// Five-digit padding keeps the files in frame order when sorted by name: frame 30 becomes
// frame_00030.png.
std::string PictureName(const std::filesystem::path& dir, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%05d.png", frame);
  return (dir / name).string();
}

// Sets up one run, plays it and returns the process exit code. The order matters: log sinks come
// first so that they hear the set-up, the input source is chosen before the display because a
// recording can change its size, and the scene loads last.
int Play(const Options& options) {
  const bool wantWindow =
      options.mode == Options::Mode::Window || (options.mode == Options::Mode::Auto && HasDisplayServer());
  // A random-touch run fails on any error line of its log.
  int errorLines = 0;
  // The sink holds a reference to the local counter, so it must be gone before this function's
  // locals are. It counts in all runs, but the count decides the exit code only for random
  // touches.
  const int errorSink = engine::Log::AddSink([&errorLines](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) ++errorLines;
  });
  // Removes the sink on every way out, early returns and exceptions included. Being declared after
  // `errorLines`, it is destroyed before it.
  struct SinkRemover {
    int id;
    ~SinkRemover() { engine::Log::RemoveSink(id); }
  } sinkRemover{errorSink};
  // Built before the world so that lines logged while the world is created count for the
  // expectation too. An unreadable expectation file throws here, before anything is played.
  tumbo_app::RunCheck check(options.check);
  const tumbo_app::Expectation* expected = check.expectation();
  engine::World world({.seed = options.seed, .contentRoot = options.content});
  engine::InputSystem& input = *world.GetSystem<engine::InputSystem>();
  world.GetSystem<engine::RenderSystem>()->SetDebugLinesShown(options.debug);
  int width = options.width;
  int height = options.height;
  if (!options.recording.empty()) {
    auto source = std::make_unique<engine::RecordingInputSource>(options.recording);
    // A recording's taps are in its own screen's pixels.
    if (const auto size = source->screenSize()) width = size->x, height = size->y;
    input.SetSource(std::move(source));
    engine::Log::Info("tumbo: replaying " + options.recording.string());
  }
  if (options.randomTouch) {
    // Gets the same size the display is asked for.
    input.SetSource(std::make_unique<engine::RandomTouchInputSource>(*options.randomTouch,
                                                                     engine::Vector2Int{width, height}));
    engine::Log::Info("tumbo: random touches from seed " + std::to_string(*options.randomTouch));
  }
  // A random-touch run draws only when pictures are asked for.
  const bool wantDisplay =
      !options.noPictures && (!options.randomTouch || options.pngEvery > 0 || !options.pngAt.empty());
  engine::Display display;
  // With no display to set it, the screen size has to be given by hand.
  if (!wantDisplay) {
    engine::Screen::SetSize(width, height);
  } else if (!display.Open(
                 {.width = width, .height = height, .headless = !wantWindow, .title = "Tumbo Kruffel"})) {
    engine::Log::Error("tumbo: no picture (" + display.error() + "); playing without one");
  }
  // Asks what was really opened, not what was wanted: if a wanted window failed to open,
  // everything below treats the run as headless, including its frame limit.
  const bool windowed = display.isOpen() && !display.headless();
  // Without a window the links the game opens are only noted (and listed at the end).
  engine::Application::SetRecordUrls(!windowed);
  // Without a window runs repeat: clocks show a fixed time of day, not the system's.
  if (!windowed) {
    Oskavel::TumboKruffel::Clock::SetTimeSource([] { return Oskavel::TumboKruffel::TimeOfDay{10, 10, 30}; });
  }
  // Sound goes where the picture goes: the system's device with a window,
  // nowhere headless.
  world.GetSystem<engine::AudioSystem>()->Open(windowed ? engine::AudioOutput::Device
                                                        : engine::AudioOutput::Null);
  if (!options.recordTo.empty() && !windowed) {
    engine::Log::Error("tumbo: --record-to needs a window");
    return 1;
  }
  engine::PlayLoop loop(world, &display,
                        {.dt = options.dt,
                         .liveInput = options.recording.empty(),
                         .recordTo = options.recordTo,
                         .watch = options.watch});
  // Prefers the size the display really has over the one asked for, as the two may differ.
  input.SetScreenSize(
      {display.isOpen() ? display.width() : width, display.isOpen() ? display.height() : height});

  const std::vector<std::string>& build = world.scenes().buildList();
  std::string scene = !options.scene.empty() ? options.scene : (build.empty() ? "" : build.front());
  // The order of preference is --scene, then the expectation file, then the first scene of the
  // build list.
  if (expected && options.scene.empty()) scene = expected->scene;
  if (scene.empty()) {
    engine::Log::Error("tumbo: " + options.content.string() + " has no scenes");
    return 1;
  }
  engine::Log::Info("tumbo: playing " + scene + " from " + options.content.string() +
                    (windowed ? " in a window" : " headless"));
  const engine::SystemLanguage language = engine::Application::systemLanguage();
  engine::Log::Info("tumbo: system language " + std::string(engine::SystemLanguageName(language)) + " (" +
                    std::to_string(static_cast<int>(language)) + ")");
  world.scenes().LoadSceneNow(scene);

  // False for a window and also when the display failed to open, so `SaveFrame` is called only on
  // an open offscreen display.
  const bool pictures = display.isOpen() && !windowed;
  if (pictures) std::filesystem::create_directories(options.out);
  int written = 0;
  std::string last;
  // -1 means no limit: the loop then ends when the player quits or `loop.Frame` returns false. The
  // next line puts the expectation's count in its place, so a checked run in a window ends by
  // itself.
  int frames = windowed && !options.framesGiven ? -1 : options.frames;
  if (expected && !options.framesGiven) frames = expected->frames;
  int frame = 0;
  long residentAfter600 = -1;
  // `frame` counts completed frames: when `loop.Frame` returns false the loop is left without the
  // increment. Whatever stopped the loop, the number is therefore right for the checks and the
  // final log lines.
  for (; (frames < 0 || frame < frames) && !engine::Application::QuitRequested(); ++frame) {
    if (!loop.Frame()) break;
    const int shown = frame + 1;
    const bool atFrame = std::find(options.pngAt.begin(), options.pngAt.end(), shown) != options.pngAt.end();
    const bool lastFrame = shown == frames;
    // One condition with three reasons, so a frame that meets several is saved once. With 100
    // frames and an interval of 30, the pictures are 30, 60, 90 and 100.
    if (pictures && ((options.pngEvery > 0 && shown % options.pngEvery == 0) || atFrame || lastFrame)) {
      last = PictureName(options.out, shown);
      display.SaveFrame(last);
      ++written;
    }
    // By then loading and warming up are in the figure, so growth from here to the end points at
    // memory that keeps piling up. A shorter run leaves -1 and the report omits the growth.
    if (shown == 600) residentAfter600 = ResidentKb("VmRSS");
    check.Frame(world, shown);
  }
  for (const std::string& url : engine::Application::OpenedUrls()) {
    engine::Log::Info((windowed ? "tumbo: opened " : "tumbo: not opened (no window) ") + url);
  }
  // Must come before `loop.Finish` and `world.Quit`: the zone check and the hashes need the
  // objects as the last frame left them. The hash below is taken early for the same reason and
  // only logged later.
  const int checked = check.Finish(world, frame);
  char hash[80];
  std::snprintf(hash, sizeof hash, "tumbo: world hash %016llx after %d frames",
                static_cast<unsigned long long>(engine::WorldHash(world)), frame);
  loop.Finish();
  world.Quit();
  engine::Log::Info("tumbo: played " + std::to_string(frame) + " frames");
  if (pictures) {
    engine::Log::Info("tumbo: wrote " + std::to_string(written) + " pictures to " +
                      std::filesystem::absolute(options.out).string() + " (last: " + last + ")");
  }
  engine::Log::Info(hash);
  if (!options.randomTouch) return checked;
  const long atEnd = ResidentKb("VmRSS");
  std::string memory = "tumbo: memory peak " + std::to_string(PeakResidentKb()) + " kB";
  if (residentAfter600 > 0) {
    char growth[64];
    // From 200000 kB after frame 600 to 210000 kB at the end gives "5.0%". Shrinking gives a
    // negative figure.
    std::snprintf(growth, sizeof growth, "%.1f%%", 100.0 * (atEnd - residentAfter600) / residentAfter600);
    memory += ", after frame 600 " + std::to_string(residentAfter600) + " kB, at end " +
              std::to_string(atEnd) + " kB (growth " + growth + ")";
  } else {
    memory += ", at end " + std::to_string(atEnd) + " kB";
  }
  engine::Log::Info(memory);
  // Error lines fail the run even when the expectation passed. The count also covers lines logged
  // during `loop.Finish` and `world.Quit`, which come after `check.Finish`.
  if (errorLines > 0) {
    std::fprintf(stderr, "tumbo: failed: %d error lines in the log\n", errorLines);
    return 1;
  }
  return checked;
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 for a run that failed or threw an `engine::Error`, 0
// otherwise.
int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  // These settings are static, not part of a world, and are put in place before `Play` creates the
  // world and loads a scene. Options not given leave them untouched.
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  if (options.language) engine::Application::SetSystemLanguage(*options.language);
  if (options.reachability) engine::Application::SetInternetReachability(*options.reachability);
  if (!options.promoServer.empty()) Oskavel::TumboPub::PromoSettings::serverUrl = options.promoServer;
  try {
    return Play(options);
  } catch (const engine::Error& e) {
    engine::Log::Error(e.what());
    return 1;
  }
}
