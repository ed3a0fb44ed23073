/*
 * Tests the promotion view without a server: Open loads the scene, Add puts a ready bundle into
 * the shared datas, and Complete tells the loader that this bundle has arrived. Because a test
 * picks the order of the Complete calls, it can deliver items before the main frame, which real
 * downloads would do only by chance. Add must follow Open, which creates datas, and come before
 * Complete, which passes only a path and that list. Clicks go straight to a button's handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_recording.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/ui/selectable.hpp"
#include "promo/promo_bundle.hpp"
#include "promo_fixture.hpp"
#include "toolkit/shell/parental_check_manager.hpp"

namespace {

using namespace promo_test;
using Oskavel::TumboPub::BundleDatas;
using Oskavel::TumboPub::DownloadDatas;
using Oskavel::TumboPub::PromoBundle;

/// A parental gate with two answer buttons, inactive until a test wakes it.
const char* kGate = R"({"name": "Gate", "id": "gate", "active": false, "components": [{"type": "Canvas"},
    {"type": "ParentalCheckManager"}], "children": [{"name": "Panel", "children": [
      {"name": "question", "components": [{"type": "Text"}]},
      {"name": "Answers", "children": [
        {"name": "Answer 0", "components": [{"type": "Text"}]},
        {"name": "Answer 1", "components": [{"type": "Text"}]}]}]}]})";

/// The view fed by hand: the downloads are replaced by bundles loaded here,
/// completed in the order a test chooses.
class Views : public PromoTest {
 protected:
  void Open(const std::string& extra = "") {
    LoadPromoScene("", extra);
    Step(1);
    datas = std::make_shared<DownloadDatas>();
  }
  // Only prepares the entry; nothing shows until Complete is called with the same name.
  void Add(const std::string& name, int value, const std::string& body) {
    auto b = std::make_shared<BundleDatas>();
    b->name = name;
    b->value = value;
    const std::vector<uint8_t> bytes(body.begin(), body.end());
    b->bundle = PromoBundle::Load(world(), bytes, name);
    // The first asset whose name contains ".prefab" becomes the template. Without one,
    // mainAssetPrefab stays empty, which the last test uses to provoke the missing template
    // message.
    for (const std::string& asset : b->bundle->GetAllAssetNames()) {
      if (asset.find(".prefab") != std::string::npos && b->mainAssetPrefab.empty())
        b->mainAssetPrefab = asset;
    }
    b->isDone = true;
    datas->datas.push_back(b);
  }
  // The loader gets the name only as part of the path, so the text between the last slash and
  // ".manifest" has to match a name given to Add.
  void Complete(const std::string& name) {
    loader().CompletPart("http://x/ANDROID/0/" + name + ".manifest", datas);
  }
  void Click(engine::GameObject& object) {
    engine::PointerEventData data;
    object.GetComponent<engine::Button>()->OnPointerClick(data);
  }
  // Items are named after their value, not their bundle: an item added as "item" with value 1 is
  // found as "1".
  engine::GameObject& Item(const std::string& name) {
    for (const auto& item : loader().content) {
      if (item->name == name) return *item.Get();
    }
    throw std::runtime_error("no item " + name);
  }

  std::shared_ptr<DownloadDatas> datas;
};

// Values 3, 1 and 2 arrive in that order and must be listed as 1, 2, 3, so arrival order does not
// decide the result.
TEST_F(Views, ItemsBeforeTheMainFrameWaitAndTheListEndsInValueOrder) {
  Open();
  Add("mainframe", 0, MainFrameBundle());
  Add("timbre", 0, StampBundle());
  for (const auto& [name, value] : {std::pair{"a", 3}, {"b", 1}, {"c", 2}}) {
    Add(name, value, ItemBundle(std::string("market://") + name));
  }
  for (const char* name : {"a", "b", "timbre", "c"}) Complete(name);
  // Only a, b and c wait; the stamp does not need the main frame to be created, so it is not
  // queued.
  EXPECT_EQ(loader().queue.size(), 3u);
  EXPECT_TRUE(loader().content.empty());
  EXPECT_FALSE(loader().IsReady());
  EXPECT_EQ(loader().stamp->mainFrame.Get(), nullptr);

  Complete("mainframe");
  EXPECT_TRUE(loader().IsReady());
  EXPECT_EQ(loader().stamp->mainFrame.Get(), loader().main.Get()) << "set when both exist";
  // The queue is checked after one more frame, once the waiting items have been placed.
  Step(1);
  EXPECT_TRUE(loader().queue.empty());
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"1", "2", "3"}));

  // With the frame ready, these two are placed within Complete, without a further Step. The two
  // entries named "2" are c and d, and the names cannot show which comes first.
  Add("d", 2, ItemBundle("market://d"));
  Add("e", 0, ItemBundle("market://e"));
  Complete("d");
  Complete("e");
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"0", "1", "2", "2", "3"})) << "later items join in order";
}

TEST_F(Views, TheStampOpensTheFrameOnceItKnowsItAndTheBackKeyClosesIt) {
  Open();
  Add("mainframe", 0, MainFrameBundle());
  Add("timbre", 0, StampBundle());
  Complete("timbre");
  engine::GameObject& stamp = loader().stamp->gameObject();
  // At this point the stamp has no main frame. The test makes sure that this click is not
  // remembered and replayed when the frame arrives.
  Click(stamp);
  Step(1);
  Complete("mainframe");
  EXPECT_FALSE(loader().main->activeSelf()) << "the click before the frame existed did nothing";
  Step(1);
  Click(stamp);
  EXPECT_TRUE(loader().main->activeSelf());

  auto* input = world().GetSystem<engine::InputSystem>();
  input->SetSource(std::make_unique<engine::RecordingInputSource>(
      engine::InputRecording().Add(1, {engine::InputEvent::KeyDown(engine::KeyCode::Escape)})));
  // Several frames run so that the recorded key press is delivered and handled before the check.
  Step(3);
  EXPECT_FALSE(loader().main->activeSelf()) << "Escape closes the main frame";
}

TEST_F(Views, StoreLinksOpenOnlyThroughTheGateFoundAtTapTime) {
  Open(kGate);
  Add("mainframe", 0, MainFrameBundle());
  Add("item", 1, ItemBundle("market://details?id=other"));
  Complete("mainframe");
  Complete("item");
  // The items sit under the main frame's list, and the frame stays inactive until something opens
  // it.
  loader().main->SetActive(true);
  engine::GameObject& item = Item("1");
  // The gate is in the scene but inactive, and that counts the same as having none.
  Click(item);
  EXPECT_TRUE(engine::Application::OpenedUrls().empty()) << "no gate, nothing opens";

  engine::GameObject* gateObject = nullptr;
  // The gate is still inactive here, so it is looked up by name among all objects of the world.
  for (engine::GameObject* o : world().AllObjects()) {
    if (o->name == "Gate") gateObject = o;
  }
  gateObject->SetActive(true);
  Step(1);
  Click(item);
  auto* gate = Oskavel::Tools::ParentalCheckManager::Instance();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(engine::Application::OpenedUrls().empty()) << "the gate asks first";
  // There are two answers, 0 and 1, so 1 minus the good index is the wrong one: 1 - 0 = 1 and 1 -
  // 1 = 0.
  gate->ButtonAnswer(1 - gate->idGoodAnswers);
  EXPECT_TRUE(engine::Application::OpenedUrls().empty()) << "a wrong answer opens nothing";
  // The wrong answer did not end the question, so the right one can still follow without another
  // click.
  gate->ButtonAnswer(gate->idGoodAnswers);
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"market://details?id=other"});

  // The item was built while the gate existed, so this shows that it keeps no use of a destroyed
  // gate. The count stays at the one address opened earlier.
  world().Destroy(gateObject);
  Step(1);
  Click(item);
  EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u) << "the gate is gone: nothing opens";
}

TEST_F(Views, ABundleWithoutATemplateOrAnUnknownPathLeavesTheViewAsItIs) {
  Open();
  Add("mainframe", 0, Bundle("notes.txt", "no template here"));
  Add("item", 1, ItemBundle("market://item"));
  Complete("mainframe");
  EXPECT_EQ(log.Count("No object template in bundle mainframe"), 1) << log.Text();
  EXPECT_FALSE(loader().mainReady);
  EXPECT_EQ(loader().main.Get(), nullptr);
  Complete("item");
  EXPECT_EQ(loader().queue.size(), 1u) << "the item waits for a frame that never comes";

  // Clearing the log drops the template message above, so the empty log below speaks only for the
  // unknown path.
  log.Clear();
  loader().CompletPart("http://x/ANDROID/0/stranger.manifest", datas);
  loader().Failed("http://x/ANDROID/0/stranger.manifest", datas);
  Step(5);
  EXPECT_EQ(loader().queue.size(), 1u);
  EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

}  // namespace
