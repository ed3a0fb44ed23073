/*
 * Loads clips from JSON and works out which of their events a move through time fires. The loader
 * registered for "clips" reads a file, has AnimationClip::Parse build the clip, names it after the
 * file and hands it to the world's asset store to own. Parse passes list items to LoadCurve and
 * LoadEvent, and LoadCurve has ClipProperty::Parse split the property text into a channel, a
 * component and a name. ForEachEvent relies on two things Parse leaves behind: events sorted by
 * time, and a length that is not negative.
 */
#include "engine/animation/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/content/content_json.hpp"
#include "engine/core/error.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Gives the place of a one-letter text in `letters` ("y" in "xyz" is 1), or -1 when it is empty,
// longer than one letter or not among them.
int Letter(std::string_view letter, std::string_view letters) {
  if (letter.size() != 1) return -1;
  const size_t at = letters.find(letter[0]);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void LoadCurve(ClipCurve& c, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) detail::WrongType(ctx, "an object", j);
  for (const auto& [key, value] : j.items()) {
    PointerScope scope(ctx, key);
    if (key == "path") {
      detail::LoadString(c.path, value, ctx);
    } else if (key == "property") {
      detail::LoadString(c.property, value, ctx);
      std::string problem;
      if (!ClipProperty::Parse(c.property, c.parsed, problem)) ctx.Fail(problem);
    } else if (key == "curve") {
      FieldCodec<AnimationCurve>::Load(c.curve, value, ctx);
    } else {
      ctx.Fail("unknown key \"" + key + "\"");
    }
  }
  // Checked after the loop because keys are met one at a time. A missing "path" is allowed and
  // stays "", the animated object itself.
  for (const char* required : {"property", "curve"}) {
    if (!j.contains(required)) ctx.Fail(std::string("missing \"") + required + "\"");
  }
}

void LoadEvent(AnimationEvent& e, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) detail::WrongType(ctx, "an object", j);
  for (const auto& [key, value] : j.items()) {
    PointerScope scope(ctx, key);
    if (key == "time") {
      e.time = static_cast<float>(detail::LoadNumber(value, ctx));
    } else if (key == "function") {
      detail::LoadString(e.function, value, ctx);
    } else if (key == "argument") {
      e.argument = value;
    } else {
      ctx.Fail("unknown key \"" + key + "\"");
    }
  }
  // Catches an absent key and an empty string alike; "time" and "argument" may be left out and
  // keep their defaults.
  if (e.function.empty()) ctx.Fail("missing \"function\"");
}

template <class V>
void LoadList(std::vector<V>& list, const Json& j, LoadContext& ctx,
              void (*load)(V&, const Json&, LoadContext&)) {
  list.resize(detail::ArraySize(j, ctx));
  for (size_t i = 0; i < list.size(); ++i) {
    PointerScope at(ctx, i);
    load(list[i], detail::ArrayItem(j, i), ctx);
  }
}

const bool kRegistered = [] {
  AssetStore::RegisterLoader("clips", [](World& world, const std::string& path) -> Object* {
    const std::filesystem::path file = world.contentRoot() / (path + ".json");
    const std::optional<Json> j = ReadContentJson(file);
    if (!j) return nullptr;
    std::unique_ptr<AnimationClip> clip = AnimationClip::Parse(world, *j, file.string());
    clip->name = file.stem().string();
    // Taken before the move, which leaves `clip` empty.
    Object* raw = clip.get();
    world.assets().Keep(std::move(clip));
    return raw;
  });
  return true;
}();

}  // namespace

bool ClipProperty::Parse(const std::string& text, ClipProperty& out, std::string& problem) {
  // The reset matters for the scalar channels: they never set a component and count on it being 0.
  out = {};
  const std::string_view t = text;
  // Splits at the last dot. A text without one is all head with an empty tail, so a bare
  // "localPosition" gets the error about its missing component, not "unknown property".
  const size_t dot = t.rfind('.');
  const std::string_view head = dot == std::string_view::npos ? t : t.substr(0, dot);
  const std::string_view tail = dot == std::string_view::npos ? "" : t.substr(dot + 1);
  struct Vector {
    const char* name;
    ClipChannel channel;
  };
  for (const Vector& v : {Vector{"localPosition", ClipChannel::LocalPosition},
                          Vector{"localEulerAngles", ClipChannel::LocalEulerAngles},
                          Vector{"localScale", ClipChannel::LocalScale}}) {
    if (head != v.name) continue;
    out.channel = v.channel;
    out.component = Letter(tail, "xyz");
    if (out.component >= 0) return true;
    problem = "property \"" + text + "\" needs a component .x, .y or .z";
    return false;
  }
  if (t == "active") {
    out.channel = ClipChannel::Active;
    return true;
  }
  if (t.rfind("material.", 0) == 0) {
    const std::string_view rest = t.substr(9);
    const size_t restDot = rest.rfind('.');
    const std::string_view last = restDot == std::string_view::npos ? "" : rest.substr(restDot + 1);
    // Tested first, since ".offset.x" would otherwise pass as a vector component. For
    // "material.Main.offset.x", `rest` is "Main.offset.x" and `restDot` is 11; taking off the 7
    // characters of ".offset" leaves "Main". In "material.offset.x" no dot stands before "offset",
    // so it falls through to a vector named "offset".
    if (EndsWith(rest.substr(0, restDot == std::string_view::npos ? 0 : restDot), ".offset")) {
      out.channel = ClipChannel::TextureOffset;
      out.name = std::string(rest.substr(0, restDot - 7));
      out.component = Letter(last, "xy");
    } else if (restDot == std::string_view::npos) {
      out.channel = ClipChannel::MaterialFloat;
      out.name = std::string(rest);
    } else if (Letter(last, "rgba") >= 0) {
      out.channel = ClipChannel::MaterialColor;
      out.component = Letter(last, "rgba");
      out.name = std::string(rest.substr(0, restDot));
    } else {
      out.channel = ClipChannel::MaterialVector;
      out.component = Letter(last, "xyzw");
      out.name = std::string(rest.substr(0, restDot));
    }
    // One check for all four material forms: a bad suffix has left -1 in the component, and
    // "material." alone leaves the name empty.
    if (out.component >= 0 && !out.name.empty()) return true;
    problem = "property \"" + text +
              "\" names no material float, colour component, vector component or "
              "texture offset";
    return false;
  }
  if (tail == "enabled" && !head.empty()) {
    out.channel = ClipChannel::Enabled;
    out.name = std::string(head);
    return true;
  }
  problem = "unknown property \"" + text + "\"";
  return false;
}

std::unique_ptr<AnimationClip> AnimationClip::Parse(World& world, const Json& j, const std::string& file) {
  (void)kRegistered;
  auto clip = std::make_unique<AnimationClip>();
  clip->file = file;
  LoadContext ctx(world, file);
  if (!j.is_object()) detail::WrongType(ctx, "an object", j);
  bool hasLength = false;
  for (const auto& [key, value] : j.items()) {
    PointerScope scope(ctx, key);
    if (key == "length") {
      clip->length = static_cast<float>(detail::LoadNumber(value, ctx));
      // Written as a negated >= so that NaN fails too.
      if (!(clip->length >= 0)) ctx.Fail("expected a length of 0 or more");
      hasLength = true;
    } else if (key == "loop") {
      detail::LoadBool(clip->loop, value, ctx);
    } else if (key == "curves") {
      LoadList(clip->curves, value, ctx, LoadCurve);
    } else if (key == "events") {
      LoadList(clip->events, value, ctx, LoadEvent);
    } else {
      ctx.Fail("unknown key \"" + key + "\"");
    }
  }
  // ForEachEvent walks this order by index and does no sorting of its own, so code that changes
  // `events` later has to keep it sorted.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // Curves ending at 1.5 and 2 with an event at 2.5 give a length of 2.5; with no keys and no
  // events it stays 0. A length given in the file is kept even when keys or events lie beyond it.
  if (!hasLength) {
    for (const ClipCurve& c : clip->curves) {
      if (!c.curve.keys().empty()) clip->length = std::max(clip->length, c.curve.keys().back().time);
    }
    for (const AnimationEvent& e : clip->events) clip->length = std::max(clip->length, e.time);
  }
  return clip;
}

void AnimationClip::ForEachEvent(float from, float to, bool started,
                                 const std::function<void(size_t)>& fire) const {
  if (events.empty() || (from == to && !started)) return;
  const bool forward = to >= from;
  // Leaving out `from` but taking in `to` lets moves follow one another without a double: going 0
  // to 1 and then 1 to 2, an event at 1 fires in the first move alone.
  auto fires = [&](float at) {
    if (started && at == from) return true;
    return forward ? (from < at && at <= to) : (to <= at && at < from);
  };
  // A start on a pass boundary belongs to the pass it starts, not to the
  // end of the one before.
  auto firesInLoop = [&](float at, float e) {
    // With length 2 and a forward start at 2, the event at 2 of pass 0 and the one at 0 of pass 1
    // both sit at time 2; just the second fires. Backwards it is the other way round.
    if (started && at == from && (forward ? e >= length : e <= 0)) return false;
    return fires(at);
  };
  if (!loop || length <= 0) {
    // Past the end both times become `length`, so a move from 3 to 4 in a clip of length 2 fires
    // nothing unless it has just started. Events placed beyond `length` are never reached.
    from = std::clamp(from, 0.0f, length);
    to = std::clamp(to, 0.0f, length);
    for (size_t k = 0; k < events.size(); ++k) {
      const size_t i = forward ? k : events.size() - 1 - k;
      if (fires(events[i].time)) fire(i);
    }
    return;
  }
  // Pass p holds the events at p × length + e; an event at `length` ends
  // pass p where one at 0 starts pass p + 1.
  const auto first = static_cast<long>(std::floor(std::min(from, to) / length)) - 1;
  const auto last = static_cast<long>(std::floor(std::max(from, to) / length));
  for (long n = 0; n <= last - first; ++n) {
    // Backwards, both the passes and the events inside them are taken in reverse, which keeps the
    // firing order right across a pass boundary.
    const long pass = forward ? first + n : last - n;
    for (size_t k = 0; k < events.size(); ++k) {
      const size_t i = forward ? k : events.size() - 1 - k;
      if (firesInLoop(static_cast<float>(pass) * length + events[i].time, events[i].time)) fire(i);
    }
  }
}

}  // namespace engine
