/*
 * Hashes state names and checks a controller once its fields are loaded. OnLoad goes through each
 * layer, looking names up with FindState and FindParameter and failing with a pointer to the place
 * when one is missing. On the way it copies length and loop flag from each state's clip into the
 * state.
 */
#include "engine/animation/animator_controller.hpp"

#include <array>

namespace engine {
namespace {

// Built at compile time: each entry is its byte put through eight shift steps. Byte 128 is shifted
// down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

}  // namespace

TUMBO_DATA_ASSET(AnimatorController, "AnimatorController");

int AnimatorStringToHash(std::string_view text) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : text) crc = kCrcTable[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
  // The final flip makes the hash of an empty text 0. Values above 0x7FFFFFFF come out negative,
  // so a negative hash is a normal result.
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// A layer out of range gives -1 like an unknown name; of two states with one name, the first is
// found.
int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorController::OnLoad(LoadContext& ctx) {
  PointerScope layersScope(ctx, "layers");
  for (size_t l = 0; l < layers.size(); ++l) {
    PointerScope layerScope(ctx, l);
    const AnimatorLayer& layer = layers[l];
    const int li = static_cast<int>(l);
    if (!layer.defaultState.empty() && FindState(li, layer.defaultState) < 0) {
      PointerScope scope(ctx, "defaultState");
      ctx.Fail("no state \"" + layer.defaultState + "\" in layer \"" + layer.name + "\"");
    }
    // Goes through `layers[l]` because `layer` is const. The clip's values replace those written
    // in the file.
    for (AnimatorState& state : layers[l].states) {
      if (const AnimationClip* clip = state.motion.Get()) {
        state.length = clip->length;
        state.loop = clip->loop;
      }
    }
    PointerScope transitionsScope(ctx, "transitions");
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
      PointerScope transitionScope(ctx, t);
      const AnimatorTransition& tr = layer.transitions[t];
      // "Any" is accepted as a source only; as a target it has to be the name of a real state.
      if (tr.from != "Any" && FindState(li, tr.from) < 0) {
        PointerScope scope(ctx, "from");
        ctx.Fail("no state \"" + tr.from + "\" in layer \"" + layer.name + "\"");
      }
      // The negated >= also turns away NaN.
      if (!(tr.duration >= 0)) {
        PointerScope scope(ctx, "duration");
        ctx.Fail("expected a duration of 0 or more seconds");
      }
      if (FindState(li, tr.to) < 0) {
        PointerScope scope(ctx, "to");
        ctx.Fail("no state \"" + tr.to + "\" in layer \"" + layer.name + "\"");
      }
      for (size_t c = 0; c < tr.conditions.size(); ++c) {
        if (FindParameter(tr.conditions[c].parameter) >= 0) continue;
        // These scopes are opened only on failure, to make the pointer lead to the condition's
        // "parameter".
        PointerScope conditions(ctx, "conditions");
        PointerScope condition(ctx, c);
        PointerScope scope(ctx, "parameter");
        ctx.Fail("no parameter \"" + tr.conditions[c].parameter + "\"");
      }
    }
  }
}

}  // namespace engine
