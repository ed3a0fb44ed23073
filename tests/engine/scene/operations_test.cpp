/*
 * Checks the operations a component type declares in Describe: finding them by name, calling them
 * with typed arguments, binding them to a target, and loading their arguments from JSON. Panel and
 * LampPanel are sample types whose methods only store what they receive, so a test can read back
 * the effect of a call. An operation found on an object goes either straight to Invoke, or through
 * Bind, which keeps the target and argument for later calls. LoadArgument checks a JSON value
 * against the operation's parameter and reports a mismatch as a content error.
 */
#include "engine/scene/operations.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::ArgumentKind;
using engine::Handle;
using engine::Json;
using engine::OperationArgument;

// A second base, so that its part of a derived type sits at an offset.
class Lamp {
 public:
  virtual ~Lamp() = default;
  int lit = 0;
  void Light() { ++lit; }
};

class Panel : public engine::Component {
 public:
  // The fields below record the last call. They are not declared as fields in Describe; only the
  // operations are.
  float level = 0;
  std::string shown;
  std::string lastKey;
  bool flag = false;
  // A handle and not a raw pointer, so the target can be destroyed without leaving a dangling
  // address here.
  Handle<engine::GameObject> pointed;
  void SetLevel(float v) { level = v; }
  void Show(std::string_view text) { shown = text; }
  // A keyed operation: a name followed by a value. Both assignments form one statement, joined by
  // the comma operator.
  void SetFlag(std::string_view key, bool v) { lastKey = key, flag = v; }
  void Point(engine::GameObject* o) { pointed = o; }
  // The method is a template argument, so the parameter kind comes from its signature:
  // SetLevel(float) is found later with kind Float. The string is the name that FindOperation
  // looks up.
  static void Describe(engine::Fields<Panel>& f) {
    f.Operation<&Panel::SetLevel>("SetLevel")
        .Operation<&Panel::Show>("Show")
        .Operation<&Panel::SetFlag>("SetFlag")
        .Operation<&Panel::Point>("Point")
        .Operation<&Double>("Double");
  }
  // A static function can serve as an operation too: its first parameter receives the target and
  // the second is the argument.
  static void Double(Panel& p, int n) { p.level = static_cast<float>(n) * 2; }
};
TUMBO_COMPONENT(Panel, "Tests.OperationsPanel");

// Declares through a base that does not sit at the derived type's address.
class LampPanel : public Panel, public Lamp {
 public:
  static void Describe(engine::Fields<LampPanel>& f) {
    // Brings in Panel's operations, so SetLevel and the others are found on a LampPanel as well.
    f.Inherit<Panel>();
    // Light belongs to Lamp, the second base, so the call must convert the component's address to
    // that of its Lamp part. Without that, lit would be written at the wrong place in the object.
    f.Operation<&Lamp::Light>("Light");
  }
};
TUMBO_COMPONENT(LampPanel, "Tests.OperationsLampPanel");

class OperationsTest : public tumbo_test::WorldTest {};

TEST_F(OperationsTest, DeclaredOperationsAreFoundAndCalledWithTheirArgumentKinds) {
  engine::GameObject* o = world().CreateGameObject("Board");
  auto* panel = o->AddComponent<LampPanel>();
  const engine::OperationInfo* level = engine::FindOperation(*panel, "SetLevel");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->parameter, ArgumentKind::Float);
  level->Invoke(*panel, 2);  // an int for a float parameter
  EXPECT_EQ(panel->level, 2.0f);
  engine::FindOperation(*panel, "Show")->Invoke(*panel, std::string("hi"));
  EXPECT_EQ(panel->shown, "hi");
  // Invoke takes the value first and the name second, the reverse of SetFlag's own parameters.
  engine::FindOperation(*panel, "SetFlag")->Invoke(*panel, true, "open");
  EXPECT_EQ(panel->lastKey, "open");
  EXPECT_TRUE(panel->flag);
  // The handle is to the general Object type, while Point takes a GameObject pointer, so the call
  // has to convert it.
  engine::FindOperation(*panel, "Point")->Invoke(*panel, Handle<engine::Object>(o));
  EXPECT_EQ(panel->pointed.Get(), o);
  engine::FindOperation(*panel, "Double")->Invoke(*panel, 4);
  EXPECT_EQ(panel->level, 8.0f);
  engine::FindOperation(*panel, "Light")->Invoke(*panel);
  EXPECT_EQ(panel->lit, 1) << "a base's operation gets the base's address";
  // Panel declares no operation named "enabled"; it is available on the component all the same.
  engine::FindOperation(*panel, "enabled")->Invoke(*panel, false);
  EXPECT_FALSE(panel->enabled());
  engine::FindOperation(*o, "SetActive")->Invoke(*o, false);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(engine::FindOperation(*panel, "Missing"), nullptr);
  // A lookup on the game object does not search its components.
  EXPECT_EQ(engine::FindOperation(*o, "SetLevel"), nullptr);
}

TEST_F(OperationsTest, WrongArgumentKindIsRefusedBeforeTheCall) {
  auto* panel = world().CreateGameObject()->AddComponent<Panel>();
  const engine::OperationInfo* level = engine::FindOperation(*panel, "SetLevel");
  // SetLevel takes a float, so a string is refused, and so is a call without an argument. Neither
  // reaches the method, which is why level is still 0 at the end.
  EXPECT_THROW(level->Invoke(*panel, std::string("x")), std::invalid_argument);
  EXPECT_THROW(level->Invoke(*panel), std::invalid_argument);
  EXPECT_THROW((void)engine::Bind(*panel, *engine::FindOperation(*panel, "SetFlag"), true),
               std::invalid_argument)
      << "a keyed operation needs its name";
  EXPECT_EQ(panel->level, 0.0f);
}

TEST_F(OperationsTest, BoundOperationIsSkippedOnceItsTargetIsDestroyed) {
  auto* panel = world().CreateGameObject()->AddComponent<Panel>();
  // The value 3 is stored with the target. Invoke() uses it, while an argument passed to Invoke
  // replaces it for that call.
  const engine::BoundOperation bound = engine::Bind(*panel, *engine::FindOperation(*panel, "SetLevel"), 3.0f);
  EXPECT_TRUE(bound.Invoke());
  EXPECT_EQ(panel->level, 3.0f);
  EXPECT_TRUE(bound.Invoke(engine::ArgumentValue(5.0f)));
  EXPECT_EQ(panel->level, 5.0f);
  world().Destroy(&panel->gameObject());
  // The object is gone after this frame. The panel pointer must not be used from here on; the
  // bound operation can still be asked and answers false.
  Step();
  EXPECT_FALSE(bound.Invoke());
}

// One JSON argument for one operation. The dynamic kind is that of a value the caller will supply
// at call time, or None when the JSON must hold everything.
struct ArgumentCase {
  const char* operation;
  const char* json;
  ArgumentKind dynamic;
  const char* problem;  // "" when it loads
};

TEST_F(OperationsTest, ArgumentsLoadCheckedAgainstTheParameter) {
  engine::GameObject* o = world().CreateGameObject("Board");
  auto* panel = o->AddComponent<Panel>();
  // A null argument loads for SetLevel when a float will come at call time, but not when an int
  // will. SetFlag follows the same idea: with a bool to come, the name alone is enough; otherwise
  // both are needed as a pair. 4294967296 is 2^32, one more than 32 bits can hold. For Point, null
  // is a valid value that names no object.
  const ArgumentCase cases[] = {
      {"SetLevel", "2.5", ArgumentKind::None, ""},
      {"SetLevel", "3", ArgumentKind::None, ""},
      {"SetLevel", "null", ArgumentKind::Float, ""},
      {"SetLevel", "null", ArgumentKind::Int, "SetLevel takes a float"},
      {"SetLevel", "\"fast\"", ArgumentKind::None, "SetLevel takes a float, got \"fast\""},
      {"Show", "\"hi\"", ArgumentKind::None, ""},
      {"Show", "true", ArgumentKind::None, "Show takes a string, got true"},
      {"Double", "1.5", ArgumentKind::None, "Double takes an int, got 1.5"},
      {"Double", "4294967296", ArgumentKind::None, "outside the int range"},
      {"SetFlag", "[\"open\", true]", ArgumentKind::None, ""},
      {"SetFlag", "\"open\"", ArgumentKind::Bool, ""},
      {"SetFlag", "\"open\"", ArgumentKind::None, "SetFlag takes a name and a bool as [\"name\", value]"},
      {"SetFlag", "[\"open\", 1]", ArgumentKind::None, "SetFlag takes a name and a bool, got 1"},
      {"Point", "\"board\"", ArgumentKind::None, ""},
      {"Point", "null", ArgumentKind::None, ""},
      {"Point", "\"nobody\"", ArgumentKind::None, "Point: no GameObject at \"nobody\""},
      {"Light", "1", ArgumentKind::None, "Light takes no argument, got 1"},
      {"enabled", "false", ArgumentKind::None, ""},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.json);
    engine::LoadContext ctx(world(), "scenes/Test.json");
    // Makes the id "board" known, so that Point's reference resolves and "nobody" does not.
    ctx.objectsById["board"] = o;
    // Adds the path segment that error messages must show after the file name.
    ctx.Push("argument");
    const engine::OperationInfo* op = engine::FindOperation(*panel, c.operation);
    // Light is declared on LampPanel only, so it is not found on this plain Panel and is looked up
    // on the type itself.
    if (op == nullptr) op = engine::ComponentType::Of<LampPanel>().FindOperation(c.operation);
    ASSERT_NE(op, nullptr);
    try {
      OperationArgument arg = engine::LoadArgument(*op, Json::parse(c.json), ctx, c.dynamic);
      EXPECT_STREQ(c.problem, "") << "loaded";
      // Only an argument that already holds a value can be checked again; one left to the caller
      // has none yet.
      if (KindOf(arg.value) != ArgumentKind::None) {
        EXPECT_EQ(op->Check(arg), "");
      }
    } catch (const engine::ContentError& e) {
      ASSERT_STRNE(c.problem, "") << e.what();
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(message.rfind("scenes/Test.json /argument", 0), 0u) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
}

}  // namespace
