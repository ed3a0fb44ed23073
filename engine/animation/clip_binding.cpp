/*
 * Connects animation clips to the objects they move by giving each animated value a slot in a flat
 * array of floats. `Bind` resolves curves through `Channel`, which creates targets and captures
 * rest values, and resolves events to callable functions. `Pack` then copies the per-frame data
 * into one block. At run time a pose starts from the rest values, `Sample` overwrites the slots a
 * clip drives, `Blend` can mix two poses, and `Apply` writes the result to the objects. The packed
 * curves and clips keep pointers into the bound clips, so those clips must outlive the binding and
 * stay unchanged in place.
 */
#include "engine/animation/clip_binding.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/animation/clip_event.hpp"
#include "engine/core/error.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
namespace {

Vector3 Read3(const float* pose, uint32_t at) { return {pose[at], pose[at + 1], pose[at + 2]}; }
Vector4 Read4(const float* pose, uint32_t at) { return {pose[at], pose[at + 1], pose[at + 2], pose[at + 3]}; }

/// The rest value of a material channel: the block's, else the material's.
Vector4 MaterialRest(const Renderer& r, ClipChannel c, const std::string& property) {
  MaterialPropertyBlock block;
  r.GetPropertyBlock(block);
  const std::shared_ptr<Material> m = r.sharedMaterial();
  if (c == ClipChannel::MaterialFloat) {
    // A float travels in the first component, and the caller reads back just `x`.
    return {block.HasFloat(property) ? block.GetFloat(property) : m->GetFloat(property), 0, 0, 0};
  }
  if (block.HasVector(property)) return block.GetVector(property);
  if (c == ClipChannel::TextureOffset) {
    // Here the property already carries its suffix, so "_MainTex_ST" is cut back to "_MainTex" to
    // ask the material for scale and offset.
    const std::string texture = property.substr(0, property.size() - 3);
    const Vector2 scale = m->GetTextureScale(texture);
    const Vector2 offset = m->GetTextureOffset(texture);
    // Scale comes first and offset second, matching the shift by 2 that `Channel` applies to
    // offset components.
    return {scale.x, scale.y, offset.x, offset.y};
  }
  return m->GetVector(property);
}

// Takes the name as written in the clip, without "_ST", and dereferences the shared material, so
// the caller must have checked that there is one.
bool HasMaterialProperty(const Renderer& r, ClipChannel c, const std::string& name) {
  MaterialPropertyBlock block;
  r.GetPropertyBlock(block);
  const Material& m = *r.sharedMaterial();
  switch (c) {
    case ClipChannel::MaterialFloat:
      return m.HasFloat(name) || block.HasFloat(name);
    case ClipChannel::TextureOffset:
      return name == "_MainTex" || m.HasTexture(name) || m.HasVector(name + "_ST") || block.HasTexture(name);
    default:
      return name == "_Color" || m.HasVector(name) || block.HasVector(name);
  }
}

}  // namespace

ClipBinding::Kind ClipBinding::KindOf(ClipChannel channel) {
  switch (channel) {
    case ClipChannel::LocalPosition:
    case ClipChannel::LocalEulerAngles:
    case ClipChannel::LocalScale:
      return Kind::Transform;
    case ClipChannel::Active:
      return Kind::Active;
    case ClipChannel::Enabled:
      return Kind::Enabled;
    case ClipChannel::MaterialFloat:
      return Kind::MaterialFloat;
    default:
      return Kind::MaterialVector;
  }
}

// The pointers in `_hot` are dropped along with the storage they may point to, and the zero counts
// keep `Apply` and `Play` from reading through them. `_propertyBlock` can stay, as `Apply` refills
// it before each use.
void ClipBinding::Clear() {
  _hot = {};
  _targetCount = 0;
  _channelCount = 0;
  _hasEvents = false;
  _block.reset();
  _targets.clear();
  _clips.clear();
  _curves.clear();
  _rest.clear();
  _flag.clear();
  _properties.clear();
  _events.clear();
}

// Everything that can fail on a bad path or property is checked before the first change to the
// binding's lists, so a rejected curve leaves no half-made target or unused slot behind.
uint32_t ClipBinding::Channel(GameObject& root, const ClipCurve& curve, const std::string& file,
                              size_t index) {
  LoadContext ctx(root.world(), file);
  // The nested scopes build the JSON pointer for error messages, for example curves, 3, path for a
  // bad path in the fourth curve.
  PointerScope curves(ctx, "curves");
  PointerScope at(ctx, index);
  Transform* found = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
  if (found == nullptr) {
    PointerScope scope(ctx, "path");
    ctx.Fail("no object \"" + curve.path + "\" below \"" + root.name + "\"");
  }
  GameObject& object = found->gameObject();
  const std::string where =
      curve.path.empty() ? "\"" + root.name + "\"" : "\"" + root.name + "/" + curve.path + "\"";
  const ClipProperty& p = curve.parsed;
  PointerScope scope(ctx, "property");

  Object* target = nullptr;
  std::string property;
  switch (p.channel) {
    case ClipChannel::LocalPosition:
    case ClipChannel::LocalEulerAngles:
    case ClipChannel::LocalScale:
      target = &object.transform();
      break;
    case ClipChannel::Active:
      target = &object;
      break;
    case ClipChannel::Enabled: {
      const ComponentType* type = ComponentType::Find(p.name);
      for (const auto& c : object.components()) {
        // The type must match exactly, the first such component wins, and the object's transform
        // is passed over because it cannot be disabled.
        if (type != nullptr && c && &c->type() == type && c.get() != &object.transform()) {
          target = c.get();
          break;
        }
      }
      if (target == nullptr) ctx.Fail(where + " has no component " + p.name + " that can be disabled");
      break;
    }
    default: {
      auto* renderer = object.GetComponent<Renderer>();
      if (renderer == nullptr || renderer->sharedMaterial() == nullptr) {
        ctx.Fail(where + " has no renderer with a material");
      }
      if (!HasMaterialProperty(*renderer, p.channel, p.name)) {
        ctx.Fail("the material of " + where + " has no property \"" + p.name + "\"");
      }
      target = renderer;
      property = p.channel == ClipChannel::TextureOffset ? p.name + "_ST" : p.name;
    }
  }
  // One target per transform, its position, Euler angles and scale side by
  // side; a texture offset is the last two components of the "_ST" vector.
  const Kind kind = KindOf(p.channel);
  // Turns the curve's component into an offset within its target. Scale y is 1 + 6 = 7 of a
  // transform's nine slots, and texture offset x is 0 + 2 = 2 of the four in the vector.
  uint32_t component = static_cast<uint32_t>(p.component);
  if (p.channel == ClipChannel::LocalEulerAngles) component += 3;
  if (p.channel == ClipChannel::LocalScale) component += 6;
  if (p.channel == ClipChannel::TextureOffset) component += 2;
  const uint8_t part = kind != Kind::Transform                      ? 0
                       : p.channel == ClipChannel::LocalPosition    ? 1
                       : p.channel == ClipChannel::LocalEulerAngles ? 2
                                                                    : 4;
  for (Target& t : _targets) {
    // Curves for the same thing share one target, also across clips, so blending two clips
    // compares the same slots. The property name is part of the match because one renderer can
    // have several animated material values.
    if (t.kind == kind && t.object.Get() == target && _properties[t.property] == property) {
      // A later curve may drive another part of a known transform. Without adding its bit, `Apply`
      // would not write that part.
      t.parts |= part;
      return t.first + component;
    }
  }
  Target t{.kind = kind,
           .parts = part,
           .first = static_cast<uint32_t>(_rest.size()),
           .property = static_cast<uint32_t>(_properties.size()),
           .object = target};
  // One entry is added per target, an empty one for non-material kinds, so `property` is a valid
  // index for the comparison above.
  _properties.push_back(property);
  float rest[9] = {};
  uint32_t width = 1;
  switch (kind) {
    case Kind::Transform: {
      const Transform& tr = object.transform();
      const Vector3 values[3] = {tr.localPosition(), tr.localEulerAngles(), tr.localScale()};
      // Flattens three vectors into nine slots: i = 5 reads values[1][2], the z Euler angle.
      for (int i = 0; i < 9; ++i) rest[i] = values[i / 3][i % 3];
      width = 9;
      break;
    }
    case Kind::Active:
      rest[0] = object.activeSelf() ? 1.0f : 0.0f;
      break;
    case Kind::Enabled:
      rest[0] = static_cast<Component*>(target)->enabled() ? 1.0f : 0.0f;
      break;
    case Kind::MaterialFloat:
      rest[0] = MaterialRest(*static_cast<Renderer*>(target), p.channel, property).x;
      break;
    case Kind::MaterialVector: {
      const Vector4 v = MaterialRest(*static_cast<Renderer*>(target), p.channel, property);
      for (int i = 0; i < 4; ++i) rest[i] = v[i];
      width = 4;
    }
  }
  const bool flag = kind == Kind::Active || kind == Kind::Enabled;
  // `_rest` and `_flag` grow together, so a slot index is valid in both. All of a target's slots
  // are added even if one component is animated, since whole vectors are written back.
  for (uint32_t i = 0; i < width; ++i) {
    _rest.push_back(rest[i]);
    _flag.push_back(flag ? 1 : 0);
  }
  _targets.push_back(t);
  return t.first + component;
}

void ClipBinding::Bind(GameObject& root, const std::vector<const AnimationClip*>& clips) {
  Clear();
  std::string problem;
  for (const AnimationClip* clip : clips) {
    BoundClip bound{.firstCurve = static_cast<uint32_t>(_curves.size()), .clip = clip};
    // Added for null clips too, which keeps `_events` and `_clips` indexed by the caller's clip
    // position.
    std::vector<std::function<void()>>& events = _events.emplace_back();
    if (clip != nullptr) {
      bound.length = clip->length;
      bound.loop = clip->loop;
      bound.hasEvents = !clip->events.empty();
      for (size_t i = 0; i < clip->curves.size(); ++i) {
        try {
          const uint32_t channel = Channel(root, clip->curves[i], clip->file, i);
          _curves.push_back({&clip->curves[i].curve, channel});
        } catch (const ContentError& e) {
          // Just the first message is kept and the loop goes on, so one bad curve does not stop
          // the others from binding.
          if (problem.empty()) problem = e.what();
        }
      }
      for (size_t i = 0; i < clip->events.size(); ++i) {
        LoadContext ctx(root.world(), clip->file);
        PointerScope list(ctx, "events");
        PointerScope at(ctx, i);
        try {
          events.push_back(BindClipEvent(root, clip->events[i], ctx));
        } catch (const ContentError& e) {
          // An empty function holds the place of the failed event. Without it, later events would
          // move down and no longer match the indices `ForEachEvent` passes.
          events.emplace_back();
          if (problem.empty()) problem = e.what();
        }
      }
    }
    // Counts the curves that did bind, which lie next to each other in `_curves` from `firstCurve`
    // on.
    bound.curveCount = static_cast<uint32_t>(_curves.size()) - bound.firstCurve;
    _hasEvents = _hasEvents || bound.hasEvents;
    _clips.push_back(bound);
  }
  // Packing comes before the throw, so a caller that catches the error still has a working binding
  // of everything that resolved.
  Pack();
  if (!problem.empty()) throw ContentError(problem);
}

void ClipBinding::Pack() {
  // The lists are copied as raw bytes and the block is released without running destructors, which
  // is valid only for trivially copyable types.
  static_assert(std::is_trivially_copyable_v<Target> && std::is_trivially_copyable_v<BoundClip> &&
                std::is_trivially_copyable_v<BoundCurve>);
  _targetCount = static_cast<uint32_t>(_targets.size());
  _channelCount = static_cast<uint32_t>(_rest.size());
  // Rounds up to a multiple of 8, so 20 becomes 24 and 24 stays 24. This keeps the section after
  // each one aligned for its pointers.
  const auto aligned = [](size_t n) { return (n + 7) & ~size_t{7}; };
  const size_t targets = aligned(sizeof(Target) * _targets.size());
  const size_t clips = aligned(sizeof(BoundClip) * _clips.size());
  const size_t curves = aligned(sizeof(BoundCurve) * _curves.size());
  const size_t floats = sizeof(float) * _rest.size();
  // The floats count twice, once for the rest values and once for the scratch pose. This sum must
  // match the sections placed below.
  const size_t size = targets + clips + curves + 2 * floats;
  if (size > sizeof(_inline)) _block = std::make_unique<std::byte[]>(size);
  std::byte* at = size > sizeof(_inline) ? _block.get() : _inline;
  const auto place = [&at]<class T>(const std::vector<T>& source, size_t bytes) {
    T* placed = reinterpret_cast<T*>(at);
    // An empty list is skipped, as its data pointer may be null and `memcpy` does not allow that
    // even for zero bytes.
    if (!source.empty()) std::memcpy(static_cast<void*>(placed), source.data(), sizeof(T) * source.size());
    at += bytes;
    return placed;
  };
  _hot.targets = place(_targets, targets);
  _hot.clips = place(_clips, clips);
  _hot.curves = place(_curves, curves);
  _hot.rest = place(_rest, floats);
  // Placed from the rest values to give it the right size; `Play` refills it on each call.
  _hot.scratch = place(_rest, floats);
}

void ClipBinding::Sample(int clip, float time, float* pose) const {
  // A negative index means no clip and leaves the pose as it was.
  if (clip < 0) return;
  const BoundClip& bound = _hot.clips[clip];
  const float length = bound.length;
  // For length 2 and time 5, a looping clip is sampled at 1 and any other at 2. A looping clip of
  // length 0 takes the clamp and is sampled at 0.
  const float t = bound.loop && length > 0 ? Repeat(time, length) : std::clamp(time, 0.0f, length);
  const BoundCurve* c = _hot.curves + bound.firstCurve;
  for (const BoundCurve* end = c + bound.curveCount; c != end; ++c) pose[c->channel] = c->curve->Evaluate(t);
}

void ClipBinding::Play(int clip, float time) {
  // Starting from the rest values removes what the previous call left, so channels this clip does
  // not drive go back to rest.
  std::copy(_hot.rest, _hot.rest + _channelCount, _hot.scratch);
  Sample(clip, time, _hot.scratch);
  Apply(_hot.scratch);
}

void ClipBinding::Blend(const Pose& a, const Pose& b, float weight, Pose& out) const {
  out.resize(_channelCount);
  for (size_t i = 0; i < _channelCount; ++i) {
    // For a = 2, b = 6 and weight 0.25 a number becomes 3, while a flag still takes a's value.
    // Both inputs need a value for each channel of this binding.
    out[i] = _flag[i] != 0 ? (weight >= 0.5f ? b[i] : a[i]) : a[i] + (b[i] - a[i]) * weight;
  }
}

void ClipBinding::Apply(const float* pose) {
  for (const Target* t = _hot.targets; t != _hot.targets + _targetCount; ++t) {
    Object* o = t->object.Get();
    // The handle gives null once the object is gone. The other targets keep their slots, since
    // each stores its own `first`.
    if (o == nullptr) continue;
    switch (t->kind) {
      case Kind::Transform: {
        auto* tr = static_cast<Transform*>(o);
        // Parts that no curve drives are not written, so position can still be moved by other code
        // while a clip animates just the rotation.
        if ((t->parts & 1) != 0) tr->SetLocalPosition(Read3(pose, t->first));
        if ((t->parts & 2) != 0) tr->SetLocalRotation(Euler(Read3(pose, t->first + 3)));
        if ((t->parts & 4) != 0) tr->SetLocalScale(Read3(pose, t->first + 6));
        break;
      }
      case Kind::Active:
        static_cast<GameObject*>(o)->SetActive(pose[t->first] >= 0.5f);
        break;
      case Kind::Enabled: {
        auto* c = static_cast<Component*>(o);
        const bool on = pose[t->first] >= 0.5f;
        // Sets the flag only on a change, so a steady value does not call `SetEnabled` every
        // frame.
        if (c->enabled() != on) c->SetEnabled(on);
        break;
      }
      case Kind::MaterialFloat:
      case Kind::MaterialVector: {
        auto* r = static_cast<Renderer*>(o);
        // The renderer's current block is read first and written back whole. With two animated
        // properties on one renderer, the second write thus keeps the first.
        r->GetPropertyBlock(_propertyBlock);
        if (t->kind == Kind::MaterialFloat) {
          _propertyBlock.SetFloat(_properties[t->property], pose[t->first]);
        } else {
          _propertyBlock.SetVector(_properties[t->property], Read4(pose, t->first));
        }
        r->SetPropertyBlock(_propertyBlock);
      }
    }
  }
}

void ClipBinding::FireEvents(int clip, float from, float to, bool started) const {
  // The packed flag lets clips without events return before the event lists are touched.
  if (clip < 0 || !_hot.clips[clip].hasEvents) return;
  const std::vector<std::function<void()>>& events = _events[static_cast<size_t>(clip)];
  _hot.clips[clip].clip->ForEachEvent(from, to, started, [&](size_t i) {
    // Events that failed to bind are empty functions, and calling one would throw
    // `std::bad_function_call`.
    if (events[i]) events[i]();
  });
}

}  // namespace engine
