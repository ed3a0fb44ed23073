/*
 * Keeps typed preferences in memory and stores them as a JSON file. The first access goes through
 * Loaded, which settles the path and reads the file; getters and setters then work on the map, and
 * Save writes it back if it has changed. A file that is too large or does not parse is moved aside
 * so that a new one can take its place, while one that cannot be read stays and blocks saving. The
 * state is a single static record shared by all the functions.
 */
#include "engine/app/player_prefs.hpp"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/replace_file.hpp"
#include "engine/platform/whole_file.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
constexpr size_t kDefaultSizeLimit = size_t{1} << 20;

struct PrefsState {
  bool loaded = false;
  /// Changed since read or saved.
  bool dirty = false;
  /// The file could not be read: it is never written over.
  bool blocked = false;
  // Settled at the first access; a data path set later has no effect on it until ResetForTests.
  std::filesystem::path file;
  std::map<std::string, Value> values;
  size_t sizeLimit = kDefaultSizeLimit;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

/// The shortest decimal that reads back as `value` when it is exact, so the
/// file shows 0.1 rather than the float's full binary expansion.
double Readable(float value) {
  char text[32] = {};
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0.0;
  std::from_chars(text, written.ptr, shortest);
  // For 0.1f the text is "0.1", and the double 0.1 narrows back to the same float, so it is used;
  // plain widening would be written as 0.10000000149011612.
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

Json Encode(const Value& value) {
  // The type is stored with the value, so that an int 1 and a float 1 stay distinct when read
  // back.
  if (const int* i = std::get_if<int>(&value)) return {{"int", *i}};
  if (const float* f = std::get_if<float>(&value)) {
    // JSON has no numbers for NaN and the infinities, so they are written as strings, which Decode
    // accepts under "float".
    if (std::isnan(*f)) return {{"float", "NaN"}};
    if (std::isinf(*f)) return {{"float", *f > 0 ? "Infinity" : "-Infinity"}};
    return {{"float", Readable(*f)}};
  }
  return {{"string", std::get<std::string>(value)}};
}

Value Decode(const Json& entry, const std::string& file, Json::json_pointer at) {
  const char* kShape = R"(expected {"int": n}, {"float": x} or {"string": "text"})";
  if (!entry.is_object() || entry.size() != 1) throw ContentError(file, at.to_string(), kShape);
  const std::string type = entry.begin().key();
  const Json& value = entry.begin().value();
  // From here errors point at the value itself, such as /score/int, rather than at the entry.
  at /= type;
  const auto fail = [&](const std::string& problem) { throw ContentError(file, at.to_string(), problem); };
  if (type == "int") {
    if (!value.is_number_integer()) fail("expected an integer, got " + value.dump());
    // Unsigned values are compared as such: 18446744073709551615 read as int64_t would become -1
    // and pass the range test.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                          : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) fail("integer " + value.dump() + " is out of the int range");
    return static_cast<int>(value.get<int64_t>());
  }
  if (type == "float") {
    if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (value == "Infinity") return std::numeric_limits<float>::infinity();
    if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
    if (!value.is_number())
      fail("expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", got " + value.dump());
    // Above this a double rounds to an infinite float.
    constexpr double kFloatEdge = double{std::numeric_limits<float>::max()} + 0x1p103;
    const double d = value.get<double>();
    // The edge is the largest float plus half its last step, so a double slightly above that float
    // still rounds down to it, while 1e39 is refused. The negated test would refuse a NaN as well.
    if (!(std::fabs(d) < kFloatEdge)) fail("number " + value.dump() + " is out of the float range");
    return static_cast<float>(d);
  }
  if (type == "string") {
    if (!value.is_string()) fail("expected a string, got " + value.dump());
    return value.get<std::string>();
  }
  // For an unknown type the fault lies in the entry, so the pointer goes back up one level.
  throw ContentError(file, at.parent_pointer().to_string(), kShape);
}

std::map<std::string, Value> Parse(const std::vector<uint8_t>& bytes, const std::string& file) {
  Json root;
  try {
    root = Json::parse(bytes.begin(), bytes.end());
  } catch (const Json::parse_error& e) {
    throw ContentError(file, "", "not JSON (" + std::string(e.what()) + ")");
  }
  if (!root.is_object())
    throw ContentError(file, "", "expected an object of preferences, got " + root.dump());
  std::map<std::string, Value> values;
  // One bad entry throws and drops the whole map, so a file is taken entirely or not at all. The
  // key is added as a single token: "a/b" stays one level and is shown as /a~1b.
  for (const auto& [key, entry] : root.items()) values[key] = Decode(entry, file, Json::json_pointer() / key);
  return values;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32] = {};
  // Without colons or spaces, the stamp fits in a file name and sorts by time.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

/// The file stays as it is, and nothing is saved over it in this run.
void Keep(PrefsState& s, const std::string& problem) {
  s.blocked = true;
  Log::Error("PlayerPrefs: " + problem +
             "; it is kept as it is: the preferences start empty and are not saved over it");
}

// After the move nothing is left at the path, so saving stays allowed; if the move fails, Keep
// blocks it instead.
void SetAside(PrefsState& s, const std::string& problem) {
  try {
    const std::filesystem::path aside = MoveAside(s.file, ".corrupt-" + UtcStamp());
    Log::Error("PlayerPrefs: " + problem + "; set aside as " + aside.string() +
               ", the preferences start empty");
  } catch (const Error& e) {
    Keep(s, problem + "; it could not be set aside (" + e.what() + ")");
  }
}

void Read(PrefsState& s) {
  std::error_code ec;
  const auto status = std::filesystem::status(s.file, ec);
  // A missing file is the normal first start: the map stays empty and saving is allowed. Other
  // status failures go on to the read below.
  if (status.type() == std::filesystem::file_type::not_found) return;
  const std::string name = s.file.string();
  using Type = std::filesystem::file_type;
  if (status.type() == Type::fifo || status.type() == Type::socket || status.type() == Type::character ||
      status.type() == Type::block) {
    // Opening it could wait for a writer or read without end.
    return Keep(s, name + " is not a regular file");
  }
  // A file far too large is not read at all.
  const uintmax_t size =
      std::filesystem::is_regular_file(status) ? std::filesystem::file_size(s.file, ec) : 0;
  const auto tooLarge = [&]() -> std::string {
    return ContentError(name, "", "larger than the limit of " + std::to_string(s.sizeLimit) + " bytes")
        .what();
  };
  if (!ec && size > s.sizeLimit) return SetAside(s, tooLarge());
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(s.file);
  } catch (const Error& e) {
    return Keep(s, e.what());
  }
  // Checked again on the bytes really read, since the file may have grown in between or its size
  // may not have been known.
  if (bytes.size() > s.sizeLimit) return SetAside(s, tooLarge());
  try {
    s.values = Parse(bytes, name);
  } catch (const ContentError& e) {
    SetAside(s, e.what());
  }
}

PrefsState& Loaded() {
  PrefsState& s = State();
  if (!s.loaded) {
    // Set before the read, so a file that was refused is not read and logged again at each access.
    s.loaded = true;
    s.file = std::filesystem::path(Application::persistentDataPath()) / "prefs.json";
    Read(s);
  }
  return s;
}

bool IsUtf8(const std::string& text) {
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

void Set(const std::string& key, Value value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (!IsUtf8(key) || (text != nullptr && !IsUtf8(*text))) {
    Log::Error("PlayerPrefs: a key or string that is not UTF-8 is not stored");
    return;
  }
  PrefsState& s = Loaded();
  s.values[key] = std::move(value);
  s.dirty = true;
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
  const PrefsState& s = Loaded();
  const auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  // There is no conversion between types: a key stored as int 5 gives GetFloat its default,
  // although HasKey reports it.
  const T* value = std::get_if<T>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  PrefsState& s = Loaded();
  if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  // Loads first even though everything is dropped; otherwise the next access would read the old
  // values back from the file.
  PrefsState& s = Loaded();
  s.values.clear();
  s.dirty = true;
}

bool PlayerPrefs::Save() {
  // Uses State rather than Loaded: if nothing was accessed there is nothing to write, and no
  // reason to read the file.
  PrefsState& s = State();
  if (!s.loaded || !s.dirty) return true;
  const std::string name = s.file.string();
  if (s.blocked) {
    Log::Error("PlayerPrefs: not saved: " + name + " could not be read and is kept as it is");
    return false;
  }
  Json root = Json::object();
  for (const auto& [key, value] : s.values) root[key] = Encode(value);
  const std::string text = root.dump(2) + "\n";
  // The same limit as for reading, so that Save does not write a file the next start would set
  // aside under that limit.
  if (text.size() > s.sizeLimit) {
    Log::Error("PlayerPrefs: not saved: the preferences take " + std::to_string(text.size()) +
               " bytes, more than the limit of " + std::to_string(s.sizeLimit) + "; " + name + " is kept");
    return false;
  }
  try {
    std::error_code ec;
    std::filesystem::create_directories(s.file.parent_path(), ec);
    // Tests the error code because create_directories also returns false when the folder already
    // exists.
    if (ec)
      throw Error(s.file.parent_path().string() + ": could not create the folder (" + ec.message() + ")");
    ReplaceFile(s.file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  } catch (const Error& e) {
    Log::Error(std::string("PlayerPrefs: not saved: ") + e.what());
    return false;
  }
  // After a failed write the flag stays up, so the next Save tries again.
  s.dirty = false;
  return true;
}

std::filesystem::path PlayerPrefs::FilePath() { return Loaded().file; }

size_t PlayerPrefs::sizeLimit() { return State().sizeLimit; }
// Affects reading only when called before the first access; after that it limits Save alone.
void PlayerPrefs::SetSizeLimit(size_t bytes) { State().sizeLimit = bytes; }

// Drops unsaved changes and the size limit too; the next access settles the path and reads the
// file anew.
void PlayerPrefs::ResetForTests() { State() = PrefsState{}; }

}  // namespace engine
