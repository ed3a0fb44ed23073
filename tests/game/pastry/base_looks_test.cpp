// The pastry's looks: the body from the scene's looks, and the parts applied
// from a decorations asset, in the small level.
#include <gtest/gtest.h>

#include "engine/particles/particle_system_renderer.hpp"
#include "game/decoration/decorations.hpp"
#include "game/decoration/patisseries.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/pastry_fixture.hpp"

namespace {

using Oskavel::TumboKruffel::BasePart;
using Oskavel::TumboKruffel::DecorationData;
using Oskavel::TumboKruffel::Decorations;
using Oskavel::TumboKruffel::Patisseries;

// Each test writes the assets before `Load`, because the body takes its looks while the level
// loads. Expected values are then read from the same loaded assets, so a check compares what the
// pastry shows with the record that was applied.
class Looks : public tumbo_test::PastryLevel {
 protected:
  /// Materials, particle templates and the two looks assets; the bodies are
  /// meant for `scene`.
  void WriteLooks(const std::string& scene = "Level") {
    for (const char* m : {"Dough", "Gold", "Sugar", "Mint"}) {
      content.Write(std::string("materials/") + m + ".json", R"({"shader": "Standard"})");
    }
    const std::string system = R"({"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"})";
    // The templates differ in where the particle system sits: on the root of Sprinkles, on a child
    // of Nested and nowhere in Bare. That decides which system, if any, can be restyled.
    content.Write("templates/Sprinkles.json", R"({"name": "Sprinkles", "components": [)" + system + "]}");
    content.Write("templates/Nested.json",
                  R"({"name": "Nested", "children": [{"name": "Inner", "components": [)" + system + "]}]}");
    content.Write("templates/Bare.json", R"({"name": "Bare"})");
    // Both records are meant for the same scene and use different meshes and materials, so the
    // tests can tell that the first one was chosen.
    content.Write("resources/Looks/Patisseries.json", R"({"type": "Oskavel.TumboKruffel.Patisseries",
      "patisseries": [
        {"type": "Donut", "baseMesh": "meshes/Sphere", "baseMaterial": "materials/Dough",
         "emitterShapeMesh": "meshes/Capsule", "toppingMesh": "meshes/Cylinder", "sceneWhereToUse": ")" +
                                                          scene + R"("},
        {"type": "Cake", "baseMesh": "meshes/Quad", "baseMaterial": "materials/Gold",
         "emitterShapeMesh": "meshes/Quad", "toppingMesh": "meshes/Quad", "sceneWhereToUse": ")" +
                                                          scene + R"("}]})");
    const std::string mesh = R"("mesh": "meshes/Quad", "material": "materials/Sugar")";
    // The last decoration (index 3) and the last glitter (index 2) name no particles, which sends
    // the part to the pastry's own system. The second topping is empty and so has no material.
    content.Write("resources/Looks/Decorations.json", R"({"type": "Oskavel.TumboKruffel.Decorations",
      "decorations": [{)" + mesh + R"(, "particles": "asset:templates/Sprinkles"},
                      {)" + mesh + R"(, "particles": "asset:templates/Nested"},
                      {)" + mesh + R"(, "particles": "asset:templates/Bare"},
                      {)" + mesh + R"(}],
      "glitters": [{)" + mesh + R"(, "particles": "asset:templates/Sprinkles"},
                   {)" + mesh + R"(, "particles": "asset:templates/Nested"},
                   {)" + mesh + R"(}],
      "toppings": [{"material": "materials/Mint"}, {}]})");
  }
  // The lookup result is dereferenced without a check, so `index` must exist in the list that
  // belongs to `part`.
  [[nodiscard]] const DecorationData& Record(BasePart part, int index) {
    return *Decorations::GetDefaultData()->GetDecorationData(part, index);
  }
  // Names come in child order. A copy that was just replaced may still be listed until a step has
  // run, so tests step before they call this.
  [[nodiscard]] std::vector<std::string> ChildrenOf(const char* holder) {
    std::vector<std::string> names;
    engine::Transform& t = Object(holder).transform();
    for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i)->gameObject().name);
    return names;
  }
  /// True when `ps` emits from the body's emitter mesh and draws `data`'s
  /// mesh and material, playing.
  [[nodiscard]] bool Restyled(const engine::ParticleSystem& ps, const DecorationData& data) {
    // The expected emitter mesh is that of record 0, so this can be true only in a level whose
    // scene took the first looks.
    const auto* r = ps.GetComponent<engine::ParticleSystemRenderer>();
    return ps.isPlaying() && ps.shape.shapeType == engine::ParticleSystemShapeType::Mesh &&
           ps.shape.mesh == Patisseries::GetDefaultData()->patisseries[0].emitterShapeMesh &&
           r->renderMode == engine::ParticleSystemRenderMode::Mesh && r->mesh == data.mesh &&
           r->sharedMaterial() == data.material;
  }
  [[nodiscard]] engine::ParticleSystem& SystemOn(const char* name) {
    return *Object(name).GetComponent<engine::ParticleSystem>();
  }
};

TEST_F(Looks, TheBodyTakesTheFirstLooksOfTheSceneAndTheToppingWaits) {
  WriteLooks();
  Load();
  const auto& donut = Patisseries::GetDefaultData()->patisseries[0];
  EXPECT_EQ(Object("Body").GetComponent<engine::MeshFilter>()->sharedMesh, donut.baseMesh);
  EXPECT_EQ(Object("Body").GetComponent<engine::MeshRenderer>()->sharedMaterial(), donut.baseMaterial);
  EXPECT_EQ(Object("Topping").GetComponent<engine::MeshFilter>()->sharedMesh, donut.toppingMesh);
  // The topping already has its mesh here but stays hidden until a part with a material is
  // applied.
  EXPECT_FALSE(Object("Topping").activeSelf());
  ASSERT_TRUE(Patisseries::GetDefaultData()->selectedPatisserie);
  // The choice is also kept in the shared asset data, where other readers can find it.
  EXPECT_EQ(Patisseries::GetDefaultData()->selectedPatisserie->baseMaterial, donut.baseMaterial);
}

TEST_F(Looks, WithoutLooksForTheSceneTheAuthoredBodyStays) {
  WriteLooks("Elsewhere");
  Load();
  // Nothing restyles the topping when no looks match, so its mesh serves as the authored cube that
  // the body should still have.
  const auto authored = Object("Topping").GetComponent<engine::MeshFilter>()->sharedMesh;
  EXPECT_EQ(Object("Body").GetComponent<engine::MeshFilter>()->sharedMesh, authored) << "the cube";
  EXPECT_EQ(Object("Body").GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
  EXPECT_FALSE(Object("Topping").activeSelf());
  // The parts still apply, emitting from their authored shape.
  pastry->ApplyPart(Record(BasePart::Decoration, 3));
  EXPECT_TRUE(SystemOn("OwnDecoration").isPlaying());
  // No looks were chosen, so there is no emitter mesh to hand over and the system's shape stays
  // without one.
  EXPECT_EQ(SystemOn("OwnDecoration").shape.mesh, nullptr);
}

TEST_F(Looks, AToppingShowsExactlyWithAMaterial) {
  WriteLooks();
  Load();
  pastry->ApplyPart(Record(BasePart::Topping, 0));
  EXPECT_TRUE(Object("Topping").activeSelf());
  EXPECT_EQ(Object("Topping").GetComponent<engine::MeshRenderer>()->sharedMaterial(),
            Record(BasePart::Topping, 0).material);
  // Record 1 has no material, which hides the topping that the first call had shown.
  pastry->ApplyPart(Record(BasePart::Topping, 1));
  EXPECT_FALSE(Object("Topping").activeSelf());
}

TEST_F(Looks, ParticlePartsRestyleTheCopyOrThePastrysOwnSystem) {
  struct Case {
    BasePart part;
    int record;
    std::vector<std::string> children;  // of the part's holder, a frame later
    const char* restyled;               // the object of the restyled system; nullptr: none
    bool ownActive;
  };
  // The same Nested template gives different results: a decoration finds the system on the child
  // Inner, while a glitter finds none and reports it. The copy is attached all the same and the
  // pastry's own system is switched off, so a part without a usable system leaves nothing playing.
  // Records without a template attach nothing and restyle the own system instead.
  const Case cases[] = {
      {BasePart::Decoration, 0, {"Holder", "Sprinkles"}, "Sprinkles", false},
      {BasePart::Decoration, 1, {"Holder", "Nested"}, "Inner", false},
      {BasePart::Decoration, 2, {"Holder", "Bare"}, nullptr, false},
      {BasePart::Decoration, 3, {"Holder"}, "OwnDecoration", true},
      {BasePart::Glitter, 0, {"OwnGlitter", "Sprinkles"}, "Sprinkles", false},
      {BasePart::Glitter, 1, {"OwnGlitter", "Nested"}, nullptr, false},
      {BasePart::Glitter, 2, {"OwnGlitter"}, "OwnGlitter", true},
  };
  for (const Case& c : cases) {
    const bool decoration = c.part == BasePart::Decoration;
    const std::string label = std::string(decoration ? "decoration " : "glitter ") + std::to_string(c.record);
    Restart();
    WriteLooks();
    Load();
    // Drops whatever loading logged, so the counts below belong to the applied part.
    log.Clear();
    const DecorationData& data = Record(c.part, c.record);
    pastry->ApplyPart(data);
    Step(1, 0.02f);
    EXPECT_EQ(ChildrenOf(decoration ? "Decoration" : "Glitter"), c.children) << label;
    EXPECT_EQ(Object(decoration ? "OwnDecoration" : "OwnGlitter").activeSelf(), c.ownActive) << label;
    // All four possible systems are checked, not just the expected one, so restyling the own
    // system beside a copy would also fail. Names that a case did not create are skipped, because
    // `SystemOn` dereferences what it finds.
    for (const char* name : {"Sprinkles", "Inner", "OwnDecoration", "OwnGlitter"}) {
      bool exists = false;
      for (engine::GameObject* o : world().AllObjects()) exists = exists || o->name == name;
      if (!exists) continue;
      const bool expected = c.restyled != nullptr && std::string(c.restyled) == name;
      EXPECT_EQ(Restyled(SystemOn(name), data), expected) << label << ": " << name;
    }
    const int reports = log.Count("has no particle system to restyle");
    // One report when nothing could be restyled, none otherwise.
    EXPECT_EQ(reports, c.restyled == nullptr ? 1 : 0) << label << "\n" << log.Text();
    // The same record again must not add a report: Bare, for instance, stays at 1.
    pastry->ApplyPart(data);
    EXPECT_EQ(log.Count("has no particle system to restyle"), reports) << label << ": logged once";
  }
}

TEST_F(Looks, TwoDecorationsInARowLeaveTheSecondAndOwnDecorationComesBack) {
  WriteLooks();
  Load();
  pastry->ApplyPart(Record(BasePart::Decoration, 0));
  // Applied without a step in between, so the first copy may not be gone yet when the second
  // arrives. After the step only Nested may be left beside Holder.
  pastry->ApplyPart(Record(BasePart::Decoration, 1));
  Step(1, 0.02f);
  EXPECT_EQ(ChildrenOf("Decoration"), (std::vector<std::string>{"Holder", "Nested"}));
  // This record has no template, so the copy is removed and the own system, switched off since the
  // first decoration, is activated and restyled again.
  pastry->ApplyPart(Record(BasePart::Decoration, 3));
  Step(1, 0.02f);
  EXPECT_EQ(ChildrenOf("Decoration"), std::vector<std::string>{"Holder"});
  EXPECT_TRUE(Object("OwnDecoration").activeSelf());
  EXPECT_TRUE(Restyled(SystemOn("OwnDecoration"), Record(BasePart::Decoration, 3)));
}

}  // namespace
