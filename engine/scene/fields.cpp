/*
 * Reads JSON values into component and record fields, and copies those fields between instances.
 * LoadRecord matches each key to a field description and calls its load function, which comes back
 * to the typed loaders here for the value itself. The load context travels along and holds the
 * path of tokens down to the current value, so a failure at whatever depth can name its place.
 * Failures are thrown as ContentError, and fields loaded before one keep their new values.
 */
#include "engine/scene/fields.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/error.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Escapes a key for a JSON pointer, where "/" separates tokens and "~" starts an escape: "a/b~c"
// becomes "a~1b~0c".
std::string Escape(std::string_view token) {
  std::string out;
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Describe(const Json& j) {
  std::string text = j.dump();
  if (text.size() > 40) {
    // 37 characters plus the three dots make 40.
    text.resize(37);
    text.append("...");
  }
  return text;
}

}  // namespace

void LoadContext::Fail(const std::string& problem) const { throw ContentError(_file, pointer(), problem); }

// Joins the tokens, already escaped by Push, so "fields" and 2 give "/fields/2". An empty path
// gives "", the whole document.
std::string LoadContext::pointer() const {
  std::string out;
  for (const std::string& token : _path) out += "/" + token;
  return out;
}

void LoadContext::Push(std::string_view token) { _path.push_back(Escape(token)); }
void LoadContext::Push(size_t index) { _path.push_back(std::to_string(index)); }

Object* LoadContext::ResolveObject(const std::string& ref) const {
  const auto it = objectsById.find(ref);
  return it == objectsById.end() ? nullptr : it->second;
}

Component* LoadContext::ResolveComponent(const std::string& ref,
                                         const std::function<bool(Component*)>& matches) const {
  if (const auto it = componentsById.find(ref); it != componentsById.end()) {
    // An exact component id settles the matter: if that component is of the wrong type the result
    // is null, with no search of an object.
    return matches(it->second) ? it->second : nullptr;
  }
  GameObject* object = nullptr;
  if (ref.rfind("asset:", 0) == 0) {
    // Drops the six characters of "asset:", leaving a path such as "templates/Door". The cast
    // gives null for an asset that is not a game object.
    object = dynamic_cast<GameObject*>(_world.assets().Find(ref.substr(6)));
  } else {
    object = dynamic_cast<GameObject*>(ResolveObject(ref));
  }
  if (object == nullptr) return nullptr;
  // The first match in component order wins, so reordering an object's components can change what
  // a reference means.
  for (const auto& c : object->components()) {
    if (c && matches(c.get())) return c.get();
  }
  return nullptr;
}

namespace detail {

std::string Shown(const Json& j) { return Describe(j); }
bool IsNull(const Json& j) { return j.is_null(); }
bool IsString(const Json& j) { return j.is_string(); }
const std::string& AsString(const Json& j) { return j.get_ref<const std::string&>(); }

void WrongType(LoadContext& ctx, const char* expected, const Json& got) {
  ctx.Fail(std::string("expected ") + expected + ", got " + Describe(got));
}

void LoadBool(bool& v, const Json& j, LoadContext& ctx) {
  if (!j.is_boolean()) WrongType(ctx, "true or false", j);
  v = j.get<bool>();
}

void LoadString(std::string& v, const Json& j, LoadContext& ctx) {
  if (!j.is_string()) WrongType(ctx, "a string", j);
  v = j.get<std::string>();
}

double LoadNumber(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) WrongType(ctx, "a number", j);
  return j.get<double>();
}

// Accepts a float only when it has no fraction: 3.0 loads as 3, while 3.5 is an error. WrongType
// does not return, so the end needs no value.
long long LoadInteger(const Json& j, LoadContext& ctx) {
  if (j.is_number_integer()) return j.get<long long>();
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (d == static_cast<double>(static_cast<long long>(d))) return static_cast<long long>(d);
  }
  WrongType(ctx, "an integer", j);
}

void LoadFloats(float* out, int minCount, int maxCount, const Json& j, LoadContext& ctx, int* count) {
  // The size check comes before the writes because out has room for just maxCount floats.
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) {
    const std::string want = minCount == maxCount ? "an array of " + std::to_string(minCount) + " numbers"
                                                  : "an array of " + std::to_string(minCount) + " to " +
                                                        std::to_string(maxCount) + " numbers";
    WrongType(ctx, want.c_str(), j);
  }
  for (size_t i = 0; i < j.size(); ++i) {
    // Adds the index to the path, so a bad second number is reported at ".../1".
    PointerScope scope(ctx, i);
    out[i] = static_cast<float>(LoadNumber(j[i], ctx));
  }
  *count = static_cast<int>(j.size());
}

// The caller must have checked that j is a string. "#FF8000" gives 1.0, about 0.502 and 0.0, with
// alpha 1.0 because there is no fourth pair.
void LoadColor(Color& c, const Json& j, LoadContext& ctx) {
  const std::string& text = j.get_ref<const std::string&>();
  auto hex = [&](size_t at) -> float {
    const std::string part = text.substr(at, 2);
    char* end = nullptr;
    const long value = std::strtol(part.c_str(), &end, 16);
    // Parsing must stop exactly after two characters, which rejects a pair such as "G0" or "1G".
    if (end != part.c_str() + 2) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(j));
    return static_cast<float>(value) / 255.0f;
  };
  // The length is checked first so that text[0] and the substr positions in hex exist.
  if (text.size() != 7 && text.size() != 9) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(j));
  if (text[0] != '#') ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(j));
  c = {hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : 1.0f};
}

const std::string& LoadReferenceText(const Json& j, LoadContext& ctx) {
  if (!j.is_string()) WrongType(ctx, "a reference (an object id)", j);
  return j.get_ref<const std::string&>();
}

size_t ArraySize(const Json& j, LoadContext& ctx) {
  if (!j.is_array()) WrongType(ctx, "an array", j);
  return j.size();
}

// Indexing a const array does not grow it, so i must be below ArraySize.
const Json& ArrayItem(const Json& j, size_t i) { return j[i]; }

// Works in two passes: first each key in the file is loaded, then the required fields are checked,
// since a missing key never reaches a load function.
void LoadRecord(void* self, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) WrongType(ctx, "an object", j);
  for (const auto& [key, value] : j.items()) {
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : fields) {
      // The search runs on after a match, so of two fields with the same name the later one is
      // loaded, such as one added after Inherit.
      if (f.name == key) field = &f;
    }
    // Entered before the unknown-key check so that this error points at the key too.
    PointerScope scope(ctx, key);
    if (field == nullptr) ctx.Fail("unknown field \"" + key + "\"");
    field->load(self, value, ctx);
  }
  for (const FieldInfo& f : fields) {
    // isSet is true for value types without WasSet, so a missing key is noticed only for types
    // that have it.
    if (f.required && !f.isSet(self)) {
      PointerScope scope(ctx, f.name);
      ctx.Fail("required field \"" + f.name + "\" is not set");
    }
  }
}

void CopyRecord(void* self, const void* source, const std::vector<FieldInfo>& fields, CopyContext& ctx) {
  // Both pointers must be to the type the list was built for, as each copy function casts them
  // back.
  for (const FieldInfo& f : fields) f.copy(self, source, ctx);
}

Object* ResolveTemplate(const std::string& ref, LoadContext& ctx) {
  // Expects a reference already known to start with "asset:". The result may be null or another
  // kind of object, which the caller's cast sorts out.
  return ctx.world().assets().Find(ref.substr(6));
}

}  // namespace detail
}  // namespace engine
