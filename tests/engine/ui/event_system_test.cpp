/*
 * Plays recorded touch and mouse input against small UI layouts and checks which element takes it.
 * Tests place rectangles by centre and size, play a recording for a number of frames, then read
 * the click counter, the values reported to listeners or the pointer-over query. Running a single
 * frame first matters where a press is examined while it is still held. In these coordinates y
 * grows upwards.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include "engine/ui/dropdown.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::testing {
namespace {

class EventSystemTest : public UiTest {
 protected:
  // The default size around {100, 50} covers x 80 to 120 and y 40 to 60, the bounds that the tap
  // cases below rely on. Buttons made here all add to the same counter.
  Button* MakeButton(Vector2 centre, Vector2 size = {40, 20}) {
    GameObject* o = MakeRect("Button", centre, size);
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    b->onClick.AddListener([this] { ++clicks; });
    return b;
  }
  int clicks = 0;
};

struct TapCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  Vector2 at;
  int clicks;
};

class ButtonTapTest : public EventSystemTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTapTest, RecordedTapClicksOnlyOverTheButton) {
  MakeButton({100, 50});
  Play(Tap(GetParam().at), 3);
  EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Taps, ButtonTapTest,
                         ::testing::Values(TapCase{"centre", {100, 50}, 1},
                                           TapCase{"insideCorner", {81, 41}, 1},
                                           TapCase{"beside", {125, 50}, 0}, TapCase{"below", {100, 30}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, ReleaseAwayFromThePressDoesNotClick) {
  MakeButton({100, 50});
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(1, {100, 50}));
  // The touch leaves the button while held, so the release at x 180 is outside the 80 to 120 it
  // was pressed in.
  r.Add(1, InputEvent::TouchMove(1, {180, 90}));
  r.Add(2, InputEvent::TouchUp(1, {180, 90}));
  Play(r, 4);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, NonInteractableOrDisabledButtonDoesNotClickButStillBlocks) {
  Button* b = MakeButton({100, 50});
  b->interactable = false;
  // One frame only, so the query sees the finger down; Step(2) then plays out the tap before
  // clicks are counted.
  Play(Tap({100, 50}), 1);
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  Step(2);
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  b->SetEnabled(false);
  Play(Tap({100, 50}), 3);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, PressOverUiIsSwallowedAndDoesNotReachWhatIsBehind) {
  // The button spans x 50 to 150 and the cover 50 to 100, so x 70 hits the cover and x 130 the
  // button.
  MakeButton({100, 50}, {100, 60});
  // A plain image drawn after the button covers its left half.
  MakeRect("Cover", {75, 50}, {50, 60})->AddComponent<Image>();
  Play(Tap({70, 50}), 1);
  EXPECT_TRUE(events->IsPointerOverGameObject(0)) << "finger 0 is over the cover in the frame it goes down";
  Step(2);
  EXPECT_EQ(clicks, 0) << "the button behind the cover never sees the press";
  Play(Tap({130, 50}), 3);
  EXPECT_EQ(clicks, 1) << "the uncovered half still clicks";
  Play(Tap({10, 10}), 1);
  EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "a press beside the UI reaches the world";
}

TEST_F(EventSystemTest, RaycastTargetOffAndHiddenElementsLetThePointerThrough) {
  GameObject* label = MakeRect("Label", {100, 50}, {100, 60});
  Image* image = label->AddComponent<Image>();
  image->raycastTarget = false;
  Play(Tap({100, 50}), 1);
  EXPECT_FALSE(events->IsPointerOverGameObject(0));
  // Switched back on so that the second check depends on SetActive alone.
  image->raycastTarget = true;
  label->SetActive(false);
  Play(Tap({100, 50}), 1);
  EXPECT_FALSE(events->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, HigherCanvasTakesThePointerFirst) {
  MakeButton({100, 50});
  Canvas* top = world().CreateGameObject("Top")->AddComponent<Canvas>();
  top->sortingOrder = 5;
  GameObject* cover = MakeRect("Cover", {100, 50}, {200, 100}, &top->gameObject());
  cover->AddComponent<Image>();
  Play(Tap({100, 50}), 3);
  EXPECT_EQ(clicks, 0);
  // Moves the cover's canvas behind the button's, so the same tap now gets through.
  top->sortingOrder = -5;
  Play(Tap({100, 50}), 3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MousePointerIsMinusOneAndHoverCounts) {
  MakeButton({100, 50});
  InputRecording r;
  r.Add(0, InputEvent::MouseMove({100, 50}));
  // The button events carry no position: the press lands where the move in frame 0 left the
  // pointer.
  r.Add(1, {InputEvent::MouseDown(0)});
  r.Add(2, {InputEvent::MouseUp(0)});
  Play(r, 1);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  EXPECT_FALSE(events->IsPointerOverGameObject(0));
  Step(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, SliderFollowsPressAndDrag) {
  GameObject* o = MakeRect("Slider", {100, 50}, {100, 20});
  o->AddComponent<Image>();
  Slider* slider = o->AddComponent<Slider>();
  GameObject* fill = MakeRect("Fill", {0, 0}, {0, 0}, o);
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(1, {75, 50}));
  r.Add(1, InputEvent::TouchMove(1, {130, 50}));
  r.Add(2, InputEvent::TouchMove(1, {400, 50}));
  r.Add(3, InputEvent::TouchUp(1));
  Play(r, 5);
  // The slider spans x 50 to 150 for 0 to 10: x 75 gives 2.5, rounded to 3, x 130 gives 8, and x
  // 400 is held at the maximum.
  EXPECT_EQ(seen, (std::vector<float>{3, 8, 10}));
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
}

TEST_F(EventSystemTest, DropdownOpensAndSelectsARow) {
  GameObject* o = MakeRect("Dropdown", {100, 80}, {100, 20});
  o->AddComponent<Image>();
  Dropdown* dropdown = o->AddComponent<Dropdown>();
  dropdown->itemHeight = 20;
  dropdown->AddOptions({"English", "French", "German"});
  int chosen = -1;
  dropdown->onValueChanged.AddListener([&](int v) { chosen = v; });
  Play(Tap({100, 80}), 3);
  // The second tap only means a row if the list is open, so the test stops here otherwise.
  ASSERT_TRUE(dropdown->isExpanded());
  // Rows hang below the drop-down (its bottom is y = 70): French is 30..50.
  Play(Tap({100, 40}), 3);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
}  // namespace engine::testing
