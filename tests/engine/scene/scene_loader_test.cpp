/*
 * Loads scenes and templates from JSON text and checks the live objects that result, or the error
 * and the untouched world when the text is bad. Small test components supply one field of each
 * kind the loader must read, and the tests write files through `content`, load them, then look
 * objects up by name. `LoadSceneNow` takes effect before it returns, while loads asked of
 * `SceneManager` are checked only after a `Step`.
 */
#include "engine/scene/scene_loader.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Handle;

enum class Mode { Off, Slow, Fast };

// A nested value with its own field list. The defaults matter: a file that gives only "high" must
// leave `low` at 0.
struct Limits {
  float low = 0;
  float high = 1;
  static void Describe(engine::Fields<Limits>& f) { f.Add("low", &Limits::low).Add("high", &Limits::high); }
};

// Carries one field of each kind a file can set: numbers, a flag, text, an enum, a vector, a
// colour, a nested struct, a list of object references and a reference to a component. A key in
// the file must match a name given to `f.Add`; others are reported as unknown fields.
class Mover : public engine::Component {
 public:
  float speed = 1;
  int count = 0;
  bool loop = false;
  std::string label;
  Mode mode = Mode::Off;
  engine::Vector3 direction{0, 0, 0};
  engine::Color tint{1, 1, 1, 1};
  Limits limits;
  std::vector<Handle<GameObject>> targets;
  Handle<Mover> partner;
  Handle<GameObject> required;
  static void Describe(engine::Fields<Mover>& f) {
    f.Add("speed", &Mover::speed)
        .Add("count", &Mover::count)
        .Add("loop", &Mover::loop)
        .Add("label", &Mover::label)
        .Add("mode", &Mover::mode)
        .Add("direction", &Mover::direction)
        .Add("tint", &Mover::tint)
        .Add("limits", &Mover::limits)
        .Add("targets", &Mover::targets)
        .Add("partner", &Mover::partner);
  }
  // Rejects a value that has the right JSON type but breaks the component's own rule. The field
  // name passed here ends up in the reported pointer, as in /objects/1/components/1/count.
  void OnValidate() override {
    if (count < 0) throw engine::InvalidField("count", "a count of 0 or more");
  }
};
TUMBO_COMPONENT(Mover, "Tests.Mover");

// Its one field must be given, so a bare {"type": "Guarded"} fails to load.
class Guarded : public engine::Component {
 public:
  Handle<GameObject> target;
  static void Describe(engine::Fields<Guarded>& f) { f.Add("target", &Guarded::target).Required(); }
};
TUMBO_COMPONENT(Guarded, "Tests.Guarded");

}  // namespace

// A specialization has to be declared in a namespace that encloses `engine`, so the unnamed
// namespace is closed before it and opened again after. The strings are the spellings a scene file
// uses.
template <>
struct engine::EnumNames<Mode> {
  static constexpr std::pair<Mode, const char*> values[] = {{Mode::Off, "Off"}, {Mode::Slow, "Slow"},
                                                            {Mode::Fast, "Fast"}};
};

namespace {

class SceneFiles : public tumbo_test::WorldTest {};

// Root names "child" before the child appears in the text, so references can only be resolved once
// the objects exist. An id given for a `Mover` handle finds the `Mover` on that object, while
// "root#m" picks the component by its own id. The type is written both as "Mover" and as
// "Tests.Mover", and both must work.
TEST_F(SceneFiles, LoadObjectsHierarchyFieldsAndReferences) {
  content.Write("scenes/Level.json", R"({"objects": [
    {"name": "Root", "id": "root", "tag": "base", "layer": 3, "position": [1, 2, 3],
     "components": [{"type": "Mover", "id": "m", "speed": 2.5, "count": 4, "loop": true, "label": "hi",
                     "mode": "Fast", "direction": [0, 1, 0], "tint": "#FF000080", "limits": {"high": 5},
                     "targets": ["child", "root"], "partner": "child"}],
     "children": [{"name": "Child", "id": "child", "active": false, "position": [0, 1, 0],
                   "components": [{"type": "Tests.Mover", "enabled": false, "partner": "root#m"}]}]}
  ]})");
  world().scenes().LoadSceneNow("Level");
  GameObject* root = engine::GameObject::Find("Root");
  ASSERT_NE(root, nullptr);
  const Mover& m = *root->GetComponent<Mover>();
  EXPECT_EQ(root->name, "Root");
  EXPECT_EQ(root->tag, "base");
  EXPECT_EQ(root->layer, 3);
  EXPECT_EQ(m.speed, 2.5f);
  EXPECT_EQ(m.count, 4);
  EXPECT_TRUE(m.loop);
  EXPECT_EQ(m.label, "hi");
  EXPECT_EQ(m.mode, Mode::Fast);
  EXPECT_EQ(m.direction, (engine::Vector3{0, 1, 0}));
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(m.tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(m.limits.low, 0);
  EXPECT_EQ(m.limits.high, 5);
  ASSERT_EQ(m.targets.size(), 2u);
  GameObject& child = root->transform().GetChild(0)->gameObject();
  EXPECT_EQ(m.targets[0].Get(), &child);
  EXPECT_EQ(m.targets[1].Get(), root);
  EXPECT_EQ(m.partner.Get(), child.GetComponent<Mover>());
  EXPECT_EQ(child.GetComponent<Mover>()->partner.Get(), &m);
  EXPECT_FALSE(child.activeSelf());
  EXPECT_FALSE(child.GetComponent<Mover>()->enabled());
  // The file's position is relative to the parent: (1, 2, 3) plus (0, 1, 0) gives (1, 3, 3).
  EXPECT_EQ(child.transform().position(), (engine::Vector3{1, 3, 3}));
  EXPECT_EQ(root->scene()->name, "Level");
}

// Each message holds a JSON pointer to the faulty value followed by the problem. The last case has
// a valid first object and fails only in the second one's validation, so it also shows that work
// already done is undone.
TEST_F(SceneFiles, BadFilesNameTheFileThePointerAndTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"objects": [)", "malformed JSON"},
      {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"components": [{"type": "Mover", "sped": 1}]}]})", "/objects/0/components/0/sped: unknown field \"sped\""},
      {R"({"objects": [{"components": [{"type": "Mover", "speed": "fast"}]}]})", "/objects/0/components/0/speed: expected a number, got \"fast\""},
      {R"({"objects": [{"components": [{"type": "Mover", "count": 1.5}]}]})", "/objects/0/components/0/count: expected an integer"},
      {R"({"objects": [{"components": [{"type": "Mover", "mode": "Warp"}]}]})", "/objects/0/components/0/mode: unknown value \"Warp\""},
      {R"({"objects": [{"components": [{"type": "Mover", "direction": [1, 2]}]}]})", "/objects/0/components/0/direction: expected an array of 3 numbers"},
      {R"({"objects": [{"components": [{"type": "Mover", "targets": ["ghost"]}]}]})", "/objects/0/components/0/targets/0: no object \"ghost\""},
      {R"({"objects": [{"components": [{"type": "Mover", "limits": {"top": 1}}]}]})", "/objects/0/components/0/limits/top: unknown field \"top\""},
      {R"({"objects": [{"children": [{"components": [{"type": "Guarded"}]}]}]})", "/objects/0/children/0/components/0/target: required field \"target\""},
      {R"({"objects": [{"colour": 1}]})", "/objects/0/colour: unknown key \"colour\""},
      {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id: duplicate id \"a\""},
      {R"({"objects": [{"template": "Missing"}]})", "/objects/0/template: no template \"Missing\""},
      {R"({"objects": [{}, {"components": [{"type": "Mover"}, {"type": "Mover", "count": -1}]}]})",
       "/objects/1/components/1/count: a count of 0 or more"},
  };
  for (const Case& c : cases) {
    const auto objectsBefore = world().AllObjects().size();
    try {
      engine::LoadSceneText(world(), c.text, "levels/bad.json", 7);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      // `rfind` with position 0 can match only at the start, so this requires the message to begin
      // with the file name.
      EXPECT_EQ(what.rfind("levels/bad.json ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    // A failed load must leave the object count as it was, which also keeps one case from
    // affecting the next.
    EXPECT_EQ(world().AllObjects().size(), objectsBefore) << "half-loaded: " << c.text;
  }
}

TEST_F(SceneFiles, ABadSceneLeavesTheCurrentOneLoaded) {
  content.Write("scenes/Good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Mover"}]}]})");
  content.Write("scenes/Bad.json", R"({"objects": [{"components": [{"type": "Mover", "speed": true}]}]})");
  world().scenes().LoadSceneNow("Good");
  // Unlike `LoadSceneText`, this reports the failure through the log during the next `Step`
  // instead of throwing to the caller. The current scene may be dropped only after the new one has
  // loaded.
  engine::SceneManager::LoadScene("Bad");
  Step();
  EXPECT_TRUE(log.ContainsError("Bad.json /objects/0/components/0/speed: expected a number, got true"));
  ASSERT_NE(engine::GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Good");
}

TEST_F(SceneFiles, TemplatesAreCopiedAndNeverWake) {
  content.Write("templates/Crate.json", R"({"name": "Crate", "id": "crate", "components": [{"type": "Mover", "partner": "crate"}],
    "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
  // The entry's own name and position replace those of the template, while its components still
  // come from the template.
  content.Write("scenes/Yard.json", R"({"objects": [
    {"template": "Crate", "name": "Crate A", "position": [5, 0, 0]},
    {"name": "Spawner", "components": [{"type": "Mover", "targets": ["asset:templates/Crate"]}]}]})");
  world().scenes().LoadSceneNow("Yard");
  GameObject* a = engine::GameObject::Find("Crate A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform().position(), (engine::Vector3{5, 0, 0}));
  // "crate" inside the template means the copy once copied, so the partner is Crate A's own
  // `Mover`, not the template's.
  EXPECT_EQ(a->GetComponent<Mover>()->partner.Get(), a->GetComponent<Mover>());
  GameObject* spawner = engine::GameObject::Find("Spawner");
  GameObject* crateTemplate = spawner->GetComponent<Mover>()->targets[0].Get();
  ASSERT_NE(crateTemplate, nullptr);
  EXPECT_TRUE(crateTemplate->isTemplate());
  // The two are on Crate A and Spawner.
  EXPECT_EQ(world().FindObjectsOfType<Mover>(true).size(), 2u);  // the template is never found
}

// Loading the asset meets a reference to that same asset, which has to yield the object being
// loaded rather than start another load. Both the templates and the resources folder are tried.
TEST_F(SceneFiles, ATemplateMayReferToItself) {
  content.Write("templates/Spawner.json",
                R"({"name": "Spawner", "components": [{"type": "Mover", "targets": ["asset:templates/Spawner"]}]})");
  content.Write("resources/Seed.json",
                R"({"name": "Seed", "components": [{"type": "Mover", "targets": ["asset:resources/Seed"]}]})");
  for (const char* ref : {"asset:templates/Spawner", "asset:resources/Seed"}) {
    content.Write("scenes/Field.json", std::string(R"({"objects": [{"name": "Holder", "components": [{"type": "Mover", "targets": [")") + ref + R"("]}]}]})");
    // Field.json has new text on each pass, so the world is restarted before the scene is loaded
    // again.
    Restart();
    world().scenes().LoadSceneNow("Field");
    GameObject* source = engine::GameObject::Find("Holder")->GetComponent<Mover>()->targets[0].Get();
    ASSERT_NE(source, nullptr) << ref;
    EXPECT_EQ(source->GetComponent<Mover>()->targets[0].Get(), source) << ref;
    GameObject* copy = world().Instantiate(*source);
    // The reference to itself is remapped on copying: the source points to the source, the copy to
    // the copy.
    EXPECT_EQ(copy->GetComponent<Mover>()->targets[0].Get(), copy) << ref;
  }
}

TEST_F(SceneFiles, SingleLoadsReplaceAdditiveLoadsAddAndKeptObjectsStay) {
  content.Write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
  content.Write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
  world().scenes().LoadSceneNow("A");
  GameObject* kept = world().CreateGameObject("Kept");
  // Kept is created while A is active, so without this call the later single load of A would
  // remove it.
  world().DontDestroyOnLoad(*kept);
  engine::SceneManager::LoadScene("B", engine::LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
  EXPECT_NE(engine::GameObject::Find("InA"), nullptr);
  auto op = engine::SceneManager::LoadSceneAsync("A");
  ASSERT_NE(op, nullptr);
  // Holds the load just short of the end: after five steps it still reports 0.9 and is not done,
  // and one step after the flag is set it finishes.
  op->allowSceneActivation = false;
  Step(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  // The single load replaced both A and B, so one scene remains. The InA found below belongs to
  // the newly loaded A, and Kept survives without adding to the count.
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
  EXPECT_EQ(engine::GameObject::Find("InB"), nullptr);
  EXPECT_NE(engine::GameObject::Find("InA"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Kept"), nullptr);
  EXPECT_EQ(engine::SceneManager::sceneCountInBuildSettings(), 2);
  engine::SceneManager::LoadScene(1);  // sorted build list: A, B
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "B");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
}

}  // namespace
