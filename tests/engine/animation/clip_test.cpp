/*
 * Tests how clips read from JSON drive objects, how faults in them are reported and when their
 * events fire. `ClipFiles` writes a material, a clip and a scene, so `Write` has to come before
 * the load; the tests then step the world and read transforms, flags or the renderer's property
 * block. `ClipEventFiles` swaps in a scene with a `Bell` that records the calls it gets. The last
 * test needs no world: it asks a clip built in code which events a move over its time covers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/legacy_animation.hpp"
#include "engine/core/error.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/operations.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::GameObject;

// A root with an "Arm" child that has a renderer; the root's legacy player
// plays the clip "clips/C" automatically.
class ClipFiles : public tumbo_test::WorldTest {
 public:
  // `curves` goes inside the clip's array and `extra` right after it, so a non-empty `extra` must
  // begin with a comma. The material's values here, such as colour 0.5 and texture scale (2, 3),
  // are the rest values that later tests expect.
  void Write(const std::string& curves, const std::string& extra = "") {
    content.Write("materials/Test.json", R"({"shader": "Standard", "color": [0.5, 0.5, 0.5],
      "mainTextureScale": [2, 3], "floats": {"_Glow": 0.25}, "vectors": {"_Wind": [1, 2, 3, 4]}})");
    content.Write("clips/C.json", R"({"length": 1, "curves": [)" + curves + "]" + extra + "}");
    content.Write("scenes/S.json", R"({"objects": [{"name": "Root", "components": [
        {"type": "Animation", "clip": "C", "clips": [{"motion": "asset:clips/C"}]}],
      "children": [{"name": "Arm", "position": [3, 4, 5], "scale": [1, 1, 1], "components": [
        {"type": "MeshFilter", "sharedMesh": "meshes/Cube"},
        {"type": "MeshRenderer", "sharedMaterials": ["materials/Test"]}]}]}]})");
  }
  // Has to return void, because gtest's ASSERT macros leave the function without a value.
  void Load() {
    world().scenes().LoadSceneNow("S");
    root = GameObject::Find("Root");
    arm = GameObject::Find("Arm");
    ASSERT_TRUE(root && arm);
  }
  /// What the load said, or "" when it loaded.
  std::string LoadError() {
    try {
      world().scenes().LoadSceneNow("S");
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "";
  }
  // Material curves are checked through the arm's property block, not through the material it
  // shares.
  engine::MaterialPropertyBlock Block() const {
    engine::MaterialPropertyBlock block;
    arm->GetComponent<engine::Renderer>()->GetPropertyBlock(block);
    return block;
  }

  GameObject* root = nullptr;
  GameObject* arm = nullptr;
};

// Builds the JSON of one curve from `from` at 0 s to `to` at 1 s. Both tangents equal the slope
// `to - from`, which makes the curve a straight line: 0 to 8 reads 2 at 0.25 s. An empty `path`
// means the player's own object.
std::string Linear(const std::string& path, const std::string& property, float from, float to) {
  return R"({"path": ")" + path + R"(", "property": ")" + property + R"(", "curve": {"keys": [
    {"time": 0, "value": )" +
         std::to_string(from) + R"(, "outTangent": )" + std::to_string(to - from) +
         R"(}, {"time": 1, "value": )" + std::to_string(to) + R"(, "inTangent": )" +
         std::to_string(to - from) + "}]}}";
}

TEST_F(ClipFiles, EachChannelFollowsItsCurve) {
  struct Case {
    const char* property;
    float from, to;
    std::function<float(ClipFiles&)> read;
  };
  // `read` turns each channel into one number, flags into 0 or 1, so that a single loop can check
  // them all.
  const Case cases[] = {
      {"localPosition.y", 0, 8, [](ClipFiles& t) { return t.arm->transform().localPosition().y; }},
      {"localEulerAngles.z", 0, 80, [](ClipFiles& t) { return t.arm->transform().localEulerAngles().z; }},
      {"localScale.x", 1, 3, [](ClipFiles& t) { return t.arm->transform().localScale().x; }},
      {"active", 1, 0, [](ClipFiles& t) { return t.arm->activeSelf() ? 1.0f : 0.0f; }},
      {"MeshRenderer.enabled", 0, 1,
       [](ClipFiles& t) { return t.arm->GetComponent<engine::Renderer>()->enabled() ? 1.0f : 0.0f; }},
      {"material._Glow", 0, 2, [](ClipFiles& t) { return t.Block().GetFloat("_Glow"); }},
      {"material._Color.g", 0, 1, [](ClipFiles& t) { return t.Block().GetColor("_Color").g; }},
      {"material._Wind.z", 0, 4, [](ClipFiles& t) { return t.Block().GetVector("_Wind").z; }},
      {"material._MainTex.offset.y", 0, 1,
       [](ClipFiles& t) { return t.Block().GetTextureOffset("_MainTex").y; }},
  };
  // Frames of 0.25 s: the clip is at 0.25 after the first, 0.75 after three.
  for (const Case& c : cases) {
    // A new world for each row; `Load` then sets `root` and `arm` again, as the old pointers
    // belong to the world before.
    Restart();
    Write(Linear("Arm", c.property, c.from, c.to));
    Load();
    Step(1, 0.25f);
    // A flag counts as on from 0.5 upwards. For `active`, running from 1 to 0, the line gives 0.75
    // at the first check, so on, and 0.25 at the second, so off.
    const bool flag = std::string(c.property) == "active" || std::string(c.property).ends_with("enabled");
    const float early = c.from + (c.to - c.from) * 0.25f;
    EXPECT_NEAR(c.read(*this), flag ? (early >= 0.5f ? 1 : 0) : early, 1e-3f) << c.property << " at 0.25";
    Step(2, 0.25f);
    const float late = c.from + (c.to - c.from) * 0.75f;
    EXPECT_NEAR(c.read(*this), flag ? (late >= 0.5f ? 1 : 0) : late, 1e-3f) << c.property << " at 0.75";
  }
}

TEST_F(ClipFiles, WhatTheClipLeavesAloneKeepsItsRestValue) {
  Write(Linear("Arm", "localPosition.y", 0, 8) + "," + Linear("Arm", "material._Color.r", 0, 1));
  Load();
  Step(2, 0.25f);
  const engine::Vector3 p = arm->transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, 3) << "components the clip does not animate stay";
  EXPECT_FLOAT_EQ(p.z, 5);
  // Only red is animated, yet the block holds a whole colour, so green has to be filled in from
  // the material.
  const engine::MaterialPropertyBlock block = Block();
  EXPECT_NEAR(block.GetColor("_Color").g, 0.5f, 1e-6f) << "the material's colour is the rest value";
  // The block has no entry for the texture and therefore answers 1, not the material's 2; the
  // check after it confirms that none was written.
  EXPECT_NEAR(block.GetTextureScale("_MainTex").x, 1, 1e-6f) << "an untouched texture keeps its own scale";
  EXPECT_FALSE(block.HasVector("_MainTex_ST"));
}

TEST_F(ClipFiles, ATextureOffsetKeepsTheTextureScale) {
  Write(Linear("Arm", "material._MainTex.offset.x", 0, 1));
  Load();
  Step(2, 0.25f);
  EXPECT_NEAR(Block().GetTextureOffset("_MainTex").x, 0.5f, 1e-4f);
  // Offset and scale share one shader vector, so writing the offset alone must carry the
  // material's scale along.
  EXPECT_EQ(Block().GetTextureScale("_MainTex"), engine::Vector2(2, 3));
}

TEST_F(ClipFiles, BadCurvesFailTheLoadNamingTheClipThePointerAndTheObject) {
  struct Case {
    std::string curves;
    const char* message;
  };
  // The number in the pointer is the curve's place in the array: where a sound curve comes first,
  // the fault in the second is expected at `/curves/1`. An object below the root is named by its
  // path, as in "Root/Arm".
  const Case cases[] = {
      {Linear("Hand", "localPosition.x", 0, 1), "C.json /curves/0/path: no object \"Hand\" below \"Root\""},
      {Linear("Arm", "localPosition.q", 0, 1),
       "C.json /curves/0/property: property \"localPosition.q\" needs a component"},
      {Linear("Arm", "wobble", 0, 1), "C.json /curves/0/property: unknown property \"wobble\""},
      {Linear("", "MeshRenderer.enabled", 0, 1),
       "C.json /curves/0/property: \"Root\" has no component MeshRenderer"},
      {Linear("Arm", "BoxCollider.enabled", 0, 1),
       "C.json /curves/0/property: \"Root/Arm\" has no component BoxCollider"},
      {Linear("Arm", "material._Shine", 0, 1),
       "C.json /curves/0/property: the material of \"Root/Arm\" has no property \"_Shine\""},
      {Linear("", "material._Color.r", 0, 1), "C.json /curves/0/property: \"Root\" has no renderer"},
      {Linear("Arm", "localScale.x", 0, 1) +
           R"(, {"property": "localScale.y", "curve": {"keys": [{"time": "soon"}]}})",
       "C.json /curves/1/curve/keys/0/time: expected a number"},
      {R"({"property": "localScale.y", "curve": {"keys": [{"time": 0}, {"time": 0}]}})",
       "C.json /curves/0/curve/keys/1: two keys at time 0"},
      {R"({"property": "localScale.y"})", "C.json /curves/0: missing \"curve\""},
      {R"({"property": "localScale.y", "curve": {}, "weight": 1})", "C.json /curves/0/weight: unknown key"},
  };
  for (const Case& c : cases) {
    Restart();
    Write(c.curves);
    const std::string error = LoadError();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n got: " << error;
    EXPECT_EQ(GameObject::Find("Root"), nullptr) << "nothing of the scene stays: " << c.message;
  }
}

TEST_F(ClipFiles, APathThatVanishesSkipsItsCurves) {
  Write(Linear("Arm", "localPosition.y", 0, 8) + "," + Linear("", "localScale.x", 1, 3));
  Load();
  Step(1, 0.25f);
  // The curve was already bound and has played once when its target goes. After three steps in all
  // the root's scale is 1 + 2 × 0.75 = 2.5, so the clip lost no time over it.
  engine::Destroy(arm);
  Step(2, 0.25f);
  EXPECT_EQ(GameObject::Find("Arm"), nullptr);
  EXPECT_NEAR(root->transform().localScale().x, 2.5f, 1e-4f) << "the other curves still play";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(ClipFiles, ABindingErrorOfAPlayerMadeByCodeIsLoggedAndTheRestPlays) {
  Write(Linear("Nowhere", "localPosition.y", 0, 8) + "," + Linear("", "localScale.x", 1, 3));
  GameObject* made = world().CreateGameObject("Made");
  // Activation has to come last, so that the player finds its clips when it starts. The same kind
  // of fault that makes a scene load throw is only logged here.
  made->SetActive(false);
  auto* player = made->AddComponent<engine::Animation>();
  player->clip = "C";
  player->clips = {{.motion = dynamic_cast<engine::AnimationClip*>(world().assets().Find("clips/C"))}};
  made->SetActive(true);
  Step(2, 0.25f);
  EXPECT_TRUE(log.ContainsError("C.json /curves/0/path: no object \"Nowhere\" below \"Made\"")) << log.Text();
  // Two steps reach 0.5 s, and 1 + 2 × 0.5 = 2 shows that the curve after the faulty one was
  // bound.
  EXPECT_NEAR(made->transform().localScale().x, 2, 1e-4f);
}

// Records the operations clip events call on it.
class Bell : public engine::Component {
 public:
  void Ring(int times) { calls.push_back("Ring " + std::to_string(times)); }
  void Hush() { calls.push_back("Hush"); }
  std::vector<std::string> calls;
  // Clip events find their target by the names declared here; a function that no component of the
  // object declares fails the load.
  static void Describe(engine::Fields<Bell>& f) {
    f.Operation<&Bell::Ring>("Ring").Operation<&Bell::Hush>("Hush");
  }
};
// Registered under a qualified name, while the scene file refers to it by the last part, `Bell`.
TUMBO_COMPONENT(Bell, "Tests.Bell");

// A looping 1 s clip with "Ring 2" at 0.5 and "Hush" at 1, on a root that
// also has the bell.
class ClipEventFiles : public ClipFiles {
 protected:
  // `Write` also writes a scene to `scenes/S.json`, so it has to run first and is then
  // overwritten. The new scene has no arm, which `Load` insists on; tests using it load the scene
  // directly.
  void WriteEvents(const std::string& events) {
    Write(Linear("", "localScale.x", 1, 3), R"(, "loop": true, "events": [)" + events + "]");
    content.Write("scenes/S.json", R"({"objects": [{"name": "Root", "components": [{"type": "Bell"},
        {"type": "Animation", "clip": "C", "clips": [{"motion": "asset:clips/C"}]}]}]})");
  }
};

TEST_F(ClipEventFiles, EventsCallOperationsOncePerPassEvenWhenAFrameSkipsThem) {
  // The later event is listed first, yet the calls must come in time order.
  WriteEvents(R"({"time": 1, "function": "Hush"}, {"time": 0.5, "function": "Ring", "argument": 2})");
  world().scenes().LoadSceneNow("S");
  auto* bell = GameObject::Find("Root")->GetComponent<Bell>();
  Step(1, 0.25f);
  EXPECT_TRUE(bell->calls.empty());
  Step(1, 0.5f);  // 0.25 to 0.75
  EXPECT_EQ(bell->calls, std::vector<std::string>{"Ring 2"});
  Step(1, 2.0f);  // 0.75 to 2.75: the rest of this pass, all of the next, half of the third
  EXPECT_EQ(bell->calls, (std::vector<std::string>{"Ring 2", "Hush", "Ring 2", "Hush", "Ring 2"}));
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(ClipEventFiles, EventsThatDoNotBindFailTheLoadAtTheirPlace) {
  struct Case {
    const char* events;
    const char* message;
  };
  // Events are bound during the load, so a wrong name or an argument of the wrong type, such as
  // text for the int of `Ring`, shows up before any frame runs.
  for (const Case& c : {
           Case{R"({"time": 0.5, "function": "Toll"})",
                "C.json /events/0/function: no component of \"Root\" declares the operation \"Toll\""},
           Case{R"({"time": 0.5, "function": "Ring", "argument": "loud"})", "C.json /events/0/argument"},
           Case{R"({"time": 0.5, "function": "Ring", "volume": 1})", "C.json /events/0/volume: unknown key"},
           Case{R"({"time": 0.5})", "C.json /events/0: missing \"function\""},
       }) {
    Restart();
    WriteEvents(c.events);
    const std::string error = LoadError();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n got: " << error;
  }
}

// Events fired by a move over clip time, with events at 0, 0.5 and 1 in a
// clip of length 1 (indices 0, 1, 2).
TEST(ClipEvents, FireOncePerPassInTimeOrder) {
  engine::AnimationClip clip;
  clip.length = 1;
  clip.events = {{.time = 0, .function = "a"}, {.time = 0.5f, .function = "b"}, {.time = 1, .function = "c"}};
  struct Case {
    const char* name;
    bool loop;
    float from, to;
    // True when the move begins playback, so that events exactly at `from` fire. Otherwise a
    // forward move leaves out `from`, which the move before has covered, and takes in `to`.
    bool started;
    std::vector<size_t> fired;
  };
  // `fired` lists indices into `clip.events` in firing order, and a looping clip's time runs on
  // past its length. From 0.25 to 2.25 that is b at 0.5, c and a at 1, b at 1.5, c and a at 2.
  // Backwards from 1.1 to 0.4, a comes before c at 1, then b. A looping start at 1 fires a but not
  // c, as that end belongs to a pass never played.
  const Case cases[] = {
      {"a start fires the events at its time", false, 0, 0.1f, true, {0}},
      {"a looping start belongs to the first pass, not the end of one before", true, 0, 0.1f, true, {0}},
      {"a looping start at the end starts the second pass", true, 1, 1.6f, true, {0, 1}},
      {"a later move does not fire them again", false, 0, 0.1f, false, {}},
      {"a frame that skips over an event fires it", false, 0.1f, 0.9f, false, {1}},
      {"an event at the end fires when reached", false, 0.9f, 1.0f, false, {2}},
      {"after the end nothing more", false, 1.0f, 3.0f, false, {}},
      {"a non-looping clip clamps the move", false, 0.4f, 7.0f, false, {1, 2}},
      {"a loop's end and next start both fire", true, 0.9f, 1.1f, false, {2, 0}},
      {"a frame over two passes fires each event per pass", true, 0.25f, 2.25f, false, {1, 2, 0, 1, 2, 0}},
      {"the second pass counts from length", true, 1.4f, 1.6f, false, {1}},
      {"backwards in reverse order", true, 1.1f, 0.4f, false, {0, 2, 1}},
      {"a standing clip fires nothing", true, 0.5f, 0.5f, false, {}},
  };
  for (const Case& c : cases) {
    // All rows share one clip, so its loop flag is set anew before each query.
    clip.loop = c.loop;
    std::vector<size_t> fired;
    clip.ForEachEvent(c.from, c.to, c.started, [&](size_t i) { fired.push_back(i); });
    EXPECT_EQ(fired, c.fired) << c.name;
  }
}

}  // namespace
