/*
 * Checks when a world calls its components back and how long objects, handles and parent links
 * last. A recording component appends an entry per call to a list that the fixture owns and shares
 * through a file-level pointer; the fixture's tests build a few objects, act on them and compare
 * the list or query the objects. AddComponent on an active object calls back at once, while Start,
 * the updates and the effect of Destroy wait for a Step, so the order of creating, labelling and
 * stepping decides what is recorded. The last test uses a bare world without the fixture.
 */
#include "engine/scene/world.hpp"

#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;

std::vector<std::string>* gCalls = nullptr;

/// Records every call-back as "name:Callback".
class Recorder : public Component {
 public:
  std::string label = "r";
  Handle<GameObject> other;
  Handle<Recorder> peer;
  static void Describe(engine::Fields<Recorder>& f) {
    f.Add("label", &Recorder::label).Add("other", &Recorder::other).Add("peer", &Recorder::peer);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (throwInUpdate) throw engine::Error("boom");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  bool throwInUpdate = false;

 private:
  void Note(const char* what) {
    if (gCalls) gCalls->push_back(label + ":" + what);
  }
};
TUMBO_COMPONENT(Recorder, "Tests.Recorder");

class WorldCallbacks : public tumbo_test::WorldTest {
 protected:
  WorldCallbacks() { gCalls = &calls; }
  // The destructor body runs before the members and the base are torn down, so a call-back fired
  // during the base's teardown finds a null pointer instead of the destroyed list.
  ~WorldCallbacks() override { gCalls = nullptr; }
  std::vector<std::string> calls;
};

// Start waits for the first frame and comes once: after the disable and enable, the last frame has
// Update but no second Start. Quit calls back at once, whereas a destroyed object still gets
// Update and LateUpdate in the next frame before OnDisable and OnDestroy.
TEST_F(WorldCallbacks, RunInTheDocumentedOrder) {
  GameObject* o = world().CreateGameObject("A");
  Recorder* r = o->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  calls.clear();
  // 0.03 s of frame with a 0.02 s step: one fixed step in the first frame.
  Step(1, 0.03f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
  calls.clear();
  r->SetEnabled(false);
  Step(1, 0.03f);
  r->SetEnabled(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
  calls.clear();
  world().Quit();
  world().Destroy(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnApplicationQuit"}));
  // A 0.01 s frame is shorter than the 0.02 s step, so the expected list has no FixedUpdate.
  Step(1, 0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnApplicationQuit", "r:Update", "r:LateUpdate", "r:OnDisable",
                                             "r:OnDestroy"}));
}

TEST_F(WorldCallbacks, InactiveObjectsWakeWhenActivated) {
  GameObject* parent = world().CreateGameObject("P");
  parent->SetActive(false);
  GameObject* child = world().CreateGameObject("C");
  // The child must be under the inactive parent before the Recorder is added; on an active object
  // Awake and OnEnable would run straight away.
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Recorder>();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(calls.back(), "r:OnDisable");
}

/// Deactivates `target` when enabled.
class Deactivator : public Component {
 public:
  Handle<GameObject> target;
  // Runs in the middle of the SetActive(true) that enables this component, so the tree changes
  // while it is still being activated.
  void OnEnable() override {
    if (GameObject* t = target.Get()) t->SetActive(false);
  }
};
TUMBO_COMPONENT(Deactivator, "Tests.Deactivator");

// In the first case the Deactivator is the first component added to the root, so the root is
// inactive again before its Recorder wakes and the list stays empty. In the second, the root's
// Recorder has already had Awake and OnEnable when child A's Deactivator switches the root off,
// which adds root:OnDisable; A's own Recorder and B's are not reached.
TEST_F(WorldCallbacks, ACallBackThatDeactivatesEndsTheActivationThere) {
  struct Case {
    const char* what;
    /// The deactivator sits on the first child (else on the root, first).
    bool onChild;
    std::vector<std::string> calls;
  };
  for (const Case& c : {
           Case{"the object deactivates itself", false, {}},
           Case{"a child deactivates its parent", true, {"root:Awake", "root:OnEnable", "root:OnDisable"}},
       }) {
    SCOPED_TRACE(c.what);
    calls.clear();
    GameObject* root = world().CreateGameObject("Root");
    // Starting inactive holds back Awake until the labels are set and the whole tree is in place.
    root->SetActive(false);
    GameObject* a = world().CreateGameObject("A");
    GameObject* b = world().CreateGameObject("B");
    a->transform().SetParent(&root->transform());
    b->transform().SetParent(&root->transform());
    (c.onChild ? a : root)->AddComponent<Deactivator>()->target = root;
    root->AddComponent<Recorder>()->label = "root";
    a->AddComponent<Recorder>()->label = "a";
    b->AddComponent<Recorder>()->label = "b";
    root->SetActive(true);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(calls, c.calls) << "nothing below an inactive object wakes or is enabled";
    // Destroy takes effect only at the end of a frame, so the Step clears this tree away before
    // the next case.
    world().Destroy(root);
    Step();
  }
}

TEST_F(WorldCallbacks, AnUpdateThatThrowsIsLoggedAndTheFrameGoesOn) {
  Recorder* a = world().CreateGameObject("A")->AddComponent<Recorder>();
  Recorder* b = world().CreateGameObject("B")->AddComponent<Recorder>();
  a->label = "a";
  b->label = "b";
  a->throwInUpdate = true;
  Step(1, 0.01f);
  EXPECT_TRUE(log.ContainsError("Update of Tests.Recorder on A failed: boom"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "b:Update"), calls.end());
}

TEST_F(WorldCallbacks, HandlesReadNoneAfterTheEndOfTheFrame) {
  GameObject* o = world().CreateGameObject("A");
  GameObject* child = world().CreateGameObject("Child");
  child->transform().SetParent(&o->transform());
  Handle<GameObject> ho = o;
  Handle<Recorder> hr = child->AddComponent<Recorder>();
  // Destroying the parent takes the child and its Recorder along, which is why hr goes stale too.
  world().Destroy(o);
  world().Destroy(o);  // twice does nothing more
  EXPECT_TRUE(ho);     // still readable in the frame of Destroy
  Step();
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.Get(), nullptr);
  EXPECT_TRUE(hr.WasSet());
  // A new object in the freed slot is not the old one.
  Handle<GameObject> fresh = world().CreateGameObject("B");
  EXPECT_TRUE(fresh);
  EXPECT_FALSE(ho);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:OnDestroy"), 1);
}

TEST_F(WorldCallbacks, DestroyingAComponentLeavesItsObject) {
  GameObject* o = world().CreateGameObject("A");
  Recorder* r = o->AddComponent<Recorder>();
  world().Destroy(r);
  // Removing the Recorder leaves the object usable, but removing its Transform is refused with a
  // logged error.
  world().Destroy(&o->transform());
  Step();
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(log.ContainsError("a Transform cannot be destroyed alone"));
}

// References to objects inside the copied tree are redirected to their counterparts in the copy,
// so the root's handles reach the copied lid. The lid's handle to Outside leaves the tree and
// keeps its target.
TEST_F(WorldCallbacks, TemplateCopiesPointIntoTheCopy) {
  GameObject* root = world().CreateGameObject("Crate");
  GameObject* lid = world().CreateGameObject("Lid");
  GameObject* outside = world().CreateGameObject("Outside");
  lid->transform().SetParent(&root->transform());
  lid->transform().SetLocalPosition({0, 2, 0});
  Recorder* rootRec = root->AddComponent<Recorder>();
  Recorder* lidRec = lid->AddComponent<Recorder>();
  rootRec->other = lid;
  rootRec->peer = lidRec;
  lidRec->other = outside;
  lidRec->label = "lid";
  GameObject* copy = world().Instantiate(*root);
  ASSERT_NE(copy, root);
  EXPECT_EQ(copy->name, "Crate");
  Recorder* copyRec = copy->GetComponent<Recorder>();
  ASSERT_EQ(copy->transform().childCount(), 1);
  GameObject& copyLid = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copyRec->other.Get(), &copyLid);
  EXPECT_EQ(copyRec->peer.Get(), copyLid.GetComponent<Recorder>());
  EXPECT_EQ(copyLid.GetComponent<Recorder>()->other.Get(), outside);
  EXPECT_EQ(copyLid.GetComponent<Recorder>()->label, "lid");
  EXPECT_EQ(copyLid.transform().localPosition(), (engine::Vector3{0, 2, 0}));
}

TEST_F(WorldCallbacks, FindsComponentsOnChildrenParentsAndScenes) {
  GameObject* a = world().CreateGameObject("A");
  GameObject* b = world().CreateGameObject("B");
  GameObject* c = world().CreateGameObject("C");
  b->transform().SetParent(&a->transform());
  c->transform().SetParent(&b->transform());
  Recorder* rc = c->AddComponent<Recorder>();
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rc);
  // The upward search begins at the object itself, so C finds its own Transform.
  EXPECT_EQ(c->GetComponentInParent<engine::Transform>(), &c->transform());
  EXPECT_EQ(a->GetComponentInParent<Recorder>(), nullptr);
  // With B inactive, C is inactive in the hierarchy too, and the searches skip it unless true is
  // passed.
  b->SetActive(false);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), rc);
  EXPECT_EQ(world().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world().FindObjectOfType<Recorder>(true), rc);
  b->SetActive(true);
  EXPECT_EQ(engine::GameObject::Find("C"), c);
  // The path is relative to A and leaves out A's own name.
  EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
}

TEST_F(WorldCallbacks, AWorldsEndKeepsTheApplicationSettings) {
  // tumbo sets these from its options once; a new world must not undo them.
  engine::Application::SetSystemLanguage(engine::SystemLanguage::French);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  engine::Application::SetTargetFrameRate(30);
  Restart();
  EXPECT_EQ(engine::Application::systemLanguage(), engine::SystemLanguage::French);
  EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::NotReachable);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  engine::World world;
  GameObject* parent = world.CreateGameObject("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = world.CreateGameObject("C");
  child->transform().SetPosition({1, 1, 1});
  // Keeping the world pose means new local values: under a parent scale of 2 the child needs a
  // local scale of 0.5 to stay at 1.
  child->transform().SetParent(&parent->transform(), true);
  const engine::Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 1, 1e-4f);
  EXPECT_NEAR(p.z, 1, 1e-4f);
  EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-5f);
  GameObject* other = world.CreateGameObject("O");
  other->transform().SetLocalPosition({0, 0, 1});
  other->transform().SetParent(&parent->transform(), false);
  // Local (0,0,1) under a parent turned 90 degrees about Y and scaled 2: +2 on X.
  const engine::Vector3 q = other->transform().position();
  EXPECT_NEAR(q.x, 12, 1e-4f);
  EXPECT_NEAR(q.z, 0, 1e-4f);
  // A parent below the child is refused.
  parent->transform().SetParent(&other->transform());
  // The other object is already a child of parent, so accepting the link would close a loop;
  // parent stays a root.
  EXPECT_EQ(parent->transform().parent(), nullptr);
}

}  // namespace
