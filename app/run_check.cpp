/*
 * Holds a played run against a JSON expectation file, or rewrites the recorded part of that file
 * from the run. `Expectation::Load` goes through `Reader`, which refuses whatever breaks the
 * format, so the later steps can rely on the ranges. During play a log sink collects lines and
 * `Frame` collects hashes; `Finish` then compares both with the file, logs the verdict and returns
 * the exit code. The constructor must therefore run before the lines of interest are logged,
 * `Frame` after each frame in order, and `Finish` while the world still stands.
 */
#include "run_check.hpp"

#include <cinttypes>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/content/content_json.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/platform/replace_file.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/way_point_area.hpp"

namespace tumbo_app {
namespace {

using nlohmann::json;

// Zero-padded to 16 digits, because `Reader::Hash` accepts no other length: 255 becomes
// 00000000000000ff. The buffer has one more byte for the terminator.
std::string Hex(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

/// Reads one expectation file, throwing `ContentError` at the first value
/// that breaks the format.
class Reader {
 public:
  explicit Reader(std::string file) : _file(std::move(file)) {}

  // Being `noreturn`, it lets the checks below go on to use a value without an else branch.
  // `pointer` is a JSON pointer such as "/end/log/2"; the empty one means the whole document.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& problem) const {
    throw engine::ContentError(_file, pointer, problem);
  }

  // Refuses unknown fields, so a misspelt optional check is reported instead of being silently
  // left out. Fields that are absent are not its concern; `Required` handles those.
  void Object(const json& v, const std::string& pointer,
              std::initializer_list<std::string_view> fields) const {
    if (!v.is_object()) Fail(pointer, "expected an object, got " + v.dump());
    for (const auto& [key, value] : v.items()) {
      bool known = false;
      for (std::string_view f : fields) known = known || key == f;
      if (!known) Fail(pointer + "/" + key, "unknown field");
    }
  }

  // The reference points into the parsed document, which must outlive it.
  const json& Required(const json& object, const std::string& pointer, const char* field) const {
    const auto it = object.find(field);
    if (it == object.end()) Fail(pointer, std::string("missing field \"") + field + "\"");
    return *it;
  }

  // Refuses an empty text, so that an empty member of `Expectation` can stand for an absent field
  // in `Save` and `Finish`.
  std::string String(const json& v, const std::string& pointer) const {
    if (!v.is_string() || v.get<std::string>().empty()) Fail(pointer, "expected a text, got " + v.dump());
    return v.get<std::string>();
  }

  int Count(const json& v, const std::string& pointer, int least) const {
    // The type is tested first because `get` throws on a text. The upper limit fits an `int`, so
    // the conversion below loses nothing. A fraction such as 60.5 is refused.
    if (!v.is_number_integer() || v.get<int64_t>() < least || v.get<int64_t>() > 100'000'000) {
      Fail(pointer, "expected a whole number from " + std::to_string(least) + ", got " + v.dump());
    }
    return v.get<int>();
  }

  uint64_t Hash(const json& v, const std::string& pointer) const {
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    uint64_t hash = 0;
    int used = 0;
    // `used` is the number of characters read, which shows a scan that stopped early:
    // "00000000000000g1" has the right length but stops at 14. A value that is not a text became
    // empty above and fails on its length.
    if (text.size() != 16 || std::sscanf(text.c_str(), "%16" SCNx64 "%n", &hash, &used) != 1 || used != 16) {
      Fail(pointer, "expected a hash of 16 hexadecimal digits, got " + v.dump());
    }
    return hash;
  }

 private:
  std::string _file;
};

/// Where `object` ends against `zone`: empty when it is inside the zone's
/// collider, or when it is a pastry whose last checkpoint is the zone (it
/// reached the zone and may have rolled on past it since); else the problem.
std::string ZoneProblem(const std::string& object, const std::string& zone) {
  engine::GameObject* body = engine::GameObject::Find(object);
  engine::GameObject* area = engine::GameObject::Find(zone);
  if (body == nullptr) return "no active object \"" + object + "\" at the end";
  if (area == nullptr) return "no active zone \"" + zone + "\" at the end";
  auto* collider = area->GetComponent<engine::Collider>();
  if (collider == nullptr) return "the zone \"" + zone + "\" has no collider";
  // The object counts as one point, its position; its own size plays no part.
  const engine::Vector3 p = body->transform().position();
  if (collider->bounds().Contains(p)) return {};
  const auto* pastry = body->GetComponent<Oskavel::TumboKruffel::Base>();
  const auto* checkpoint = pastry != nullptr ? pastry->LastWaypoint() : nullptr;
  if (checkpoint != nullptr && &checkpoint->gameObject() == area) return {};
  char where[96];
  // Leaves the bracket open; the next line closes it, with the last checkpoint inside if there is
  // one.
  std::snprintf(where, sizeof where, " (at %.2f, %.2f, %.2f", p.x, p.y, p.z);
  std::string last = checkpoint != nullptr ? ", last checkpoint \"" + checkpoint->name() + "\")" : ")";
  return "\"" + object + "\" ends outside the zone \"" + zone + "\"" + where + last;
}

}  // namespace

Expectation Expectation::Load(const std::filesystem::path& file) {
  const Reader r(file.string());
  const std::optional<json> read = engine::ReadContentJson(file);
  if (!read) r.Fail("", "cannot open the file");
  const json& root = *read;
  // Checks the field names before any value is read, so an unknown field is the first thing
  // reported.
  r.Object(root, "", {"scene", "frames", "hashEvery", "end", "hash", "hashes"});
  Expectation x;
  x.scene = r.String(r.Required(root, "", "scene"), "/scene");
  x.frames = r.Count(r.Required(root, "", "frames"), "/frames", 1);
  // Without the field the default of 60 stays. The least value of 1 also keeps the divisions by
  // `hashEvery` valid.
  if (root.contains("hashEvery")) x.hashEvery = r.Count(root["hashEvery"], "/hashEvery", 1);
  if (root.contains("end")) {
    const json& end = root["end"];
    r.Object(end, "/end", {"scene", "log", "inZone"});
    if (end.contains("scene")) x.endScene = r.String(end["scene"], "/end/scene");
    if (end.contains("log")) {
      if (!end["log"].is_array()) r.Fail("/end/log", "expected a list of texts, got " + end["log"].dump());
      for (size_t i = 0; i < end["log"].size(); ++i) {
        x.log.push_back(r.String(end["log"][i], "/end/log/" + std::to_string(i)));
      }
    }
    if (end.contains("inZone")) {
      const json& zone = end["inZone"];
      r.Object(zone, "/end/inZone", {"object", "zone"});
      x.zoneObject = r.String(r.Required(zone, "/end/inZone", "object"), "/end/inZone/object");
      x.zone = r.String(r.Required(zone, "/end/inZone", "zone"), "/end/inZone/zone");
    }
  }
  if (root.contains("hash")) x.hash = r.Hash(root["hash"], "/hash");
  if (root.contains("hashes")) {
    if (!root["hashes"].is_array())
      r.Fail("/hashes", "expected a list of hashes, got " + root["hashes"].dump());
    for (size_t i = 0; i < root["hashes"].size(); ++i) {
      x.hashes.push_back(r.Hash(root["hashes"][i], "/hashes/" + std::to_string(i)));
    }
    // Needs `frames` and `hashEvery` to be read already. With 330 frames and a hash every 60, at
    // most 5 fit; a sixth would belong to frame 360, which is not played.
    if (x.hashes.size() > size_t(x.frames / x.hashEvery)) {
      r.Fail("/hashes",
             "more hashes than frames / hashEvery (" + std::to_string(x.frames / x.hashEvery) + ")");
    }
  }
  return x;
}

void Expectation::Save(const std::filesystem::path& file) const {
  // The ordered variant keeps the fields in the sequence written here; plain `json` would sort
  // them by name.
  nlohmann::ordered_json root = {{"scene", scene}, {"frames", frames}, {"hashEvery", hashEvery}};
  nlohmann::ordered_json end = nlohmann::ordered_json::object();
  // Empty members are left out, since `Load` would refuse an empty text when the file is read
  // back.
  if (!endScene.empty()) end["scene"] = endScene;
  if (!log.empty()) end["log"] = log;
  if (!zone.empty()) end["inZone"] = {{"object", zoneObject}, {"zone", zone}};
  root["end"] = end;
  if (hash) root["hash"] = Hex(*hash);
  root["hashes"] = nlohmann::ordered_json::array();
  for (uint64_t h : hashes) root["hashes"].push_back(Hex(h));
  const std::string text = root.dump(2) + "\n";
  engine::ReplaceFile(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  // Content files are read by everyone who builds the game.
  std::filesystem::permissions(file,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

RunCheck::RunCheck(RunCheckSettings settings) : _settings(std::move(settings)) {
  // Loading comes before the sink is added: if it throws, the destructor does not run, and a sink
  // added earlier would stay behind with a dangling `this`.
  if (!_settings.expect.empty()) _expected = Expectation::Load(_settings.expect);
  _sink = engine::Log::AddSink([this](const engine::LogLine& line) {
    // The cap bounds memory in long runs. Lines past it can no longer satisfy a log check, but
    // errors among them are still counted below.
    if (_lines.size() < 100'000) _lines.push_back(line.text);
    if (line.level == engine::LogLevel::Error && _errorLines++ == 0) _firstError = line.text;
  });
}

// The sink captured `this`, so it has to go with the object; copying is disabled for the same
// reason.
RunCheck::~RunCheck() { engine::Log::RemoveSink(_sink); }

// Entry i of `_hashes` belongs to frame (i + 1) * `hashEvery`, which holds only if no frame is
// skipped. The printing interval is separate from the file's, and a frame that is due for both is
// hashed once.
void RunCheck::Frame(engine::World& world, int shown) {
  const bool print = _settings.hashEvery > 0 && shown % _settings.hashEvery == 0;
  const bool keep = _expected && shown % _expected->hashEvery == 0;
  if (!print && !keep) return;
  const uint64_t hash = engine::WorldHash(world);
  if (keep) _hashes.push_back(hash);
  if (print) engine::Log::Info("tumbo: hash " + Hex(hash) + " after frame " + std::to_string(shown));
}

// Gathers all failures before logging, so one run shows everything that is wrong. Without an
// expectation file it returns 0 at once.
int RunCheck::Finish(engine::World& world, int frames) {
  if (!_expected) return 0;
  const Expectation& want = *_expected;
  const std::string file = _settings.expect.string();
  const uint64_t hash = engine::WorldHash(world);
  const std::string scene = engine::SceneManager::GetActiveScene().name;
  std::vector<std::string> failures;
  // Authored checks hold for a rewrite too: a level that no longer ends where
  // it should is not mended by recording its new hashes.
  if (frames != want.frames) {
    failures.push_back("played " + std::to_string(frames) + " frames, expected " +
                       std::to_string(want.frames));
  }
  // Each text may appear anywhere within a line; their order does not matter, and one line can
  // satisfy several.
  for (const std::string& text : want.log) {
    bool found = false;
    for (const std::string& line : _lines) found = found || line.find(text) != std::string::npos;
    if (!found) failures.push_back("no log line with \"" + text + "\"");
  }
  if (!want.zone.empty()) {
    if (std::string problem = ZoneProblem(want.zoneObject, want.zone); !problem.empty()) {
      failures.push_back(problem);
    }
  }
  if (_errorLines > 0) {
    failures.push_back(std::to_string(_errorLines) + " error lines, the first: " + _firstError);
  }
  // A rewrite skips these comparisons, as the end scene and the hashes are just what it replaces.
  if (!_settings.update) {
    if (!want.endScene.empty() && scene != want.endScene) {
      failures.push_back("the scene at the end is \"" + scene + "\", expected \"" + want.endScene + "\"");
    }
    // The first recorded hash that differs names the frame where the runs part.
    const int every = want.hashEvery;
    // With a hash every 60 frames, a first difference at i = 5 is reported for frame 360, "same at
    // frame 300". A run that stopped too early has no entry there and shows "none". Later
    // differences are left out, since they usually follow from the first.
    for (size_t i = 0; i < want.hashes.size(); ++i) {
      if (i < _hashes.size() && _hashes[i] == want.hashes[i]) continue;
      const int at = int(i + 1) * every;
      std::string reason = "hash parts at frame " + std::to_string(at) + " (expected " + Hex(want.hashes[i]) +
                           ", got " + (i < _hashes.size() ? Hex(_hashes[i]) : std::string("none"));
      reason +=
          i == 0 ? "; the first recorded frame)" : "; same at frame " + std::to_string(at - every) + ")";
      failures.push_back(reason);
      break;
    }
    if (!want.hash) {
      failures.push_back("no recorded hash (rewrite the file with --update)");
    } else if (*want.hash != hash) {
      failures.push_back("world hash " + Hex(hash) + " after " + std::to_string(frames) +
                         " frames, expected " + Hex(*want.hash));
    }
  }
  // Logged as Info, not Error, so that reporting a failure does not itself raise the count of
  // error lines.
  for (const std::string& f : failures) engine::Log::Info("tumbo: expect FAIL " + file + ": " + f);
  // Also guards the rewrite: a run that breaks an authored check leaves the file as it was.
  if (!failures.empty()) return 1;
  if (_settings.update) {
    // Starting from a copy keeps the authored fields. The frame count has been checked to match by
    // now, so the new hashes stay within the number `Load` accepts.
    Expectation written = want;
    written.endScene = scene;
    written.hash = hash;
    written.hashes = _hashes;
    written.Save(_settings.expect);
    engine::Log::Info("tumbo: expect wrote " + file);
    return 0;
  }
  engine::Log::Info("tumbo: expect PASS " + file);
  return 0;
}

}  // namespace tumbo_app
