// Touch feedback: the press/release touchable, the wobble effects, the
// button that lives in a scrolling list and the click logger.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "support/beep_controller.hpp"
#include "support/touch_fixture.hpp"
#include "toolkit/touch/button_repeatable.hpp"
#include "toolkit/touch/click_button.hpp"
#include "toolkit/touch/on_touch.hpp"
#include "toolkit/touch/touch_covfefe.hpp"

namespace {

using engine::InputEvent;
using engine::InputRecording;
using engine::Vector2;
using engine::Vector3;
using Oskavel::Tools::Selector;
using Oskavel::Tools::TouchCovfefe;

// Gives a pad one beep for press and another for release. The number of players started under each
// name then tells how often the touchable fired.
class OnTouchTest : public tumbo_test::TouchTest {
 protected:
  OnTouchTest() {
    Manager();
    speaker = world().CreateGameObject("Speaker")->AddComponent<Tests::BeepController>();
    Tests::Beep press, release;
    press.name.value = "press";
    release.name.value = "release";
    // The length is far beyond the few frames a test runs, so no beep should end before it is
    // counted.
    press.length = release.length = 100;
    speaker->resources = {press, release};
    touch = Box("Pad", {0, 0, 0})->AddComponent<Oskavel::Tools::OnTouch>();
    touch->onPress.push_back(Fires("press"));
    touch->onRelease.push_back(Fires("release"));
  }
  Selector Fires(const std::string& id) {
    Selector s;
    s.controller = speaker;
    s.selectedValues.push_back({id, Selector::PlayType::Play});
    return s;
  }
  size_t Fired(const std::string& id) const {
    const auto players = speaker->GetPlayers(id);
    // No player list for a name is read as zero, which is the state before the first beep.
    return players ? players->size() : 0;
  }

  Tests::BeepController* speaker = nullptr;
  Oskavel::Tools::OnTouch* touch = nullptr;
};

// Play runs frames 0 to 4, in which finger 2 goes down and up elsewhere while finger 1 holds the
// pad. The next two frames include finger 1's release at frame 6, and the last five cover finger
// 3's complete press, showing that the pad can be used again.
TEST_F(OnTouchTest, OnlyThePressingFingerReleasesAndACancelDoesNotFire) {
  const Vector2 pad = Pixel({0, 0, 0});
  const Vector2 away = Pixel({4, 3, 0});
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(1, pad));
  r.Add(2, InputEvent::TouchDown(2, away));
  r.Add(4, InputEvent::TouchUp(2, away));
  r.Add(6, InputEvent::TouchUp(1, pad));
  r.Add(8, InputEvent::TouchDown(3, pad));
  r.Add(10, InputEvent::TouchUp(3, pad));
  Play(r, 5);
  EXPECT_EQ(Fired("press"), 1u);
  EXPECT_EQ(Fired("release"), 0u) << "another finger's release";
  Step(2);
  EXPECT_EQ(Fired("release"), 1u) << "the pressing finger";
  Step(5);
  EXPECT_EQ(Fired("press"), 2u);
  EXPECT_EQ(Fired("release"), 2u);
}

TEST_F(OnTouchTest, APauseWhilePressedUnhooksWithoutRelease) {
  const Vector2 pad = Pixel({0, 0, 0});
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(1, pad));
  r.Add(6, InputEvent::TouchUp(1, pad));
  Play(r, 3);
  // The pause covers frames 3 and 4, and the finger lifts at frame 6, after the resume. The
  // missing release therefore comes from the pause having dropped the finger, not from input being
  // ignored at that moment.
  Manager().Pause();
  Step(2);
  Manager().Resume();
  Step(4);
  EXPECT_EQ(Fired("press"), 1u);
  EXPECT_EQ(Fired("release"), 0u);
}

class CovfefeTest : public tumbo_test::WorldTest {
 protected:
  CovfefeTest() {
    object = world().CreateGameObject("Jelly");
    // Position and angle differ from zero, so returning to the starting pose cannot be confused
    // with a reset to the origin. The component is added after the pose is set, and the tests
    // expect it to restore these values.
    object->transform().SetLocalPosition({1, 2, 3});
    object->transform().SetEulerAngles({0, 0, 30});
    effects = object->AddComponent<TouchCovfefe>();
  }
  // Scale and translation take their extent from the vector, rotation from the single float; the
  // unused one is passed as empty or zero.
  static TouchCovfefe::Data Effect(TouchCovfefe::EMovement kind, Vector2 max, float maxF, float time,
                                   int qt) {
    return {.movement = kind, .valueMax = max, .valueMaxF = maxF, .time = time, .movementQt = qt};
  }
  engine::Transform& tr() { return object->transform(); }
  engine::GameObject* object = nullptr;
  TouchCovfefe* effects = nullptr;
};

TEST_F(CovfefeTest, ScaleOscillatesWithShrinkingAmplitudeAndEndsExactlyAtTheStart) {
  effects->StartCase(Effect(TouchCovfefe::EMovement::scale, {1.5f, 1.5f}, 0, 0.5f, 2));
  int crossings = 0;
  float previous = 0, peakFirst = 0, peakLast = 0;
  for (int i = 0; i < 40; ++i) {
    const float d = tr().localScale().x - 1;
    // A change of sign between two frames is a pass through the resting scale. Differences up to
    // 1e-6 are left out, so settling at rest is not counted as another swing.
    if (i > 0 && (d > 0) != (previous > 0) && std::abs(d) > 1e-6f) ++crossings;
    // Compares the peak of the first eight frames with that of a late window. Peaks are used
    // because a single frame may fall near a crossing, where the difference is small at any
    // amplitude.
    if (i < 8) peakFirst = std::max(peakFirst, std::abs(d));
    if (i >= 16 && i < 30) peakLast = std::max(peakLast, std::abs(d));
    previous = d;
    Step(1);
  }
  EXPECT_GE(crossings, 3) << "two oscillations";
  EXPECT_GT(peakFirst, peakLast) << "shrinking amplitude";
  EXPECT_EQ(tr().localScale(), (Vector3{1, 1, 1})) << "exactly back after half a second";
  EXPECT_FLOAT_EQ(tr().localScale().z, 1);
}

TEST_F(CovfefeTest, RotationJumpsAndSettlesAndTranslationRestarts) {
  effects->StartCase(Effect(TouchCovfefe::EMovement::rotation, {}, 90, 0.5f, 1));
  Step(1);
  // The float is the angle to reach, not an amount to add: 30 + 90 = 120 would fail. The tolerance
  // of 12 allows for the swing having already begun to turn back within the first frame.
  EXPECT_NEAR(tr().eulerAngles().z, 90, 12) << "at the swing's far end at once";
  Step(40);
  EXPECT_NEAR(tr().eulerAngles().z, 30, 1e-3f);

  effects->StartCase(Effect(TouchCovfefe::EMovement::translation, {4, 4}, 0, 1, 1));
  Step(1);
  const Vector3 first = tr().localPosition();
  Step(20);
  // Started again in mid-movement. If the current position were taken as the new base, the first
  // frame would not match and the object would not end at (1, 2, 3).
  effects->StartCase(Effect(TouchCovfefe::EMovement::translation, {4, 4}, 0, 1, 1));
  Step(1);
  EXPECT_NEAR(engine::Distance(tr().localPosition(), first), 0, 1e-4f) << "restarted from its first frame";
  Step(70);
  EXPECT_EQ(tr().localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(CovfefeTest, ZeroTimeAppliesTheStartAtOnceAndStopPutsItBack) {
  effects->effects = {Effect(TouchCovfefe::EMovement::scale, {3, 3}, 0, 0, 2)};
  // The scale is changed by hand before the effect starts. The expected result is 1, so the start
  // value is the one recorded earlier, not the 2 found now.
  tr().SetLocalScale({2, 2, 2});
  effects->StartCase(0);
  Step(1);
  EXPECT_EQ(tr().localScale(), (Vector3{1, 1, 1}));
  effects->StartCase(5);  // outside the list: nothing
  tr().SetLocalPosition({9, 9, 9});
  effects->Stop();
  // Stop restores the position although the effect that ran was a scale, so it puts back more than
  // the property last animated.
  EXPECT_EQ(tr().localPosition(), (Vector3{1, 2, 3}));
}

class RepeatableTest : public engine::testing::UiTest {
 protected:
  // The view spans y = 20 to 80 and the content hangs from its top edge, 200 high. The item's
  // centre lies 15 below that edge, at y = 65, and covers 55 to 75. Anchors and pivot at the top
  // left make the content's anchored y equal to the distance scrolled.
  RepeatableTest() {
    engine::GameObject* list = MakeRect("List", {100, 50}, {100, 60});
    list->AddComponent<engine::Image>();
    scroll = list->AddComponent<engine::ScrollRect>();
    engine::GameObject* content = MakeRect("Content", {50, 30}, {100, 200}, list);
    content->GetComponent<engine::RectTransform>()->anchorMin = {0, 1};
    content->GetComponent<engine::RectTransform>()->anchorMax = {0, 1};
    content->GetComponent<engine::RectTransform>()->pivot = {0, 1};
    content->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
    scroll->content = content->GetComponent<engine::RectTransform>();
    engine::GameObject* item = MakeRect("Item", {50, -15}, {80, 20}, content);
    item->GetComponent<engine::RectTransform>()->anchorMin = {0, 1};
    item->GetComponent<engine::RectTransform>()->anchorMax = {0, 1};
    item->AddComponent<engine::Image>();
    button = item->AddComponent<Oskavel::Tools::ButtonRepeatable>();
    button->onClick.AddListener([this] { ++clicks; });
    button->onBeginDrag.AddListener([this] { ++holds; });
    Step(1);
  }
  float ContentY() const { return scroll->content->anchoredPosition.y; }

  engine::ScrollRect* scroll = nullptr;
  Oskavel::Tools::ButtonRepeatable* button = nullptr;
  int clicks = 0, holds = 0;
};

TEST_F(RepeatableTest, ASwipeScrollsWithoutClickAndAHoldBeginsADragOnce) {
  // Nothing in the set-up assigns the container, so the button must have found the surrounding
  // scroll view by itself.
  EXPECT_EQ(button->container.Get(), scroll);
  const Vector2 at{100, 65};  // the item, near the list's top
  InputRecording swipe;
  swipe.Add(0, InputEvent::TouchDown(1, at));
  // Three moves of 12 carry the finger 36 upwards within four frames, before a hold could begin.
  // The scroll is expected to exceed 20 and may lose part of the 36.
  for (int i = 1; i <= 3; ++i) swipe.Add(i, InputEvent::TouchMove(1, at + Vector2{0, 12.0f * i}));
  swipe.Add(4, InputEvent::TouchUp(1, at + Vector2{0, 36}));
  Play(swipe, 6);
  EXPECT_EQ(clicks, 0) << "a swipe does not click";
  EXPECT_EQ(holds, 0);
  EXPECT_GT(ContentY(), 20) << "the list scrolled up";
  EXPECT_LE(ContentY(), 140) << "no further than its end";

  // The item has scrolled along with the content, at least 20 up from 55 to 75, so a tap at y = 65
  // would miss it without this return to the top.
  scroll->content->anchoredPosition = {0, 0};
  Step(1);
  Play(Tap(at), 3);
  EXPECT_EQ(clicks, 1) << "a tap clicks";

  // The finger does not move and stays down much longer than the hold needs, so a count of one
  // also shows that the event does not repeat during the hold.
  InputRecording hold;
  hold.Add(0, InputEvent::TouchDown(1, at));
  hold.Add(30, InputEvent::TouchUp(1, at));
  Play(hold, 32);
  EXPECT_EQ(holds, 1) << "holding still for 0.1 s";
}

TEST_F(RepeatableTest, ScrollingStopsAtTheEndsOfTheContent) {
  scroll->ScrollBy({0, -50});
  EXPECT_EQ(ContentY(), 0) << "not past the top";
  scroll->ScrollBy({0, 500});
  // The limit is content height less view height, 200 - 60 = 140, so a request for 500 is cut to
  // that.
  EXPECT_EQ(ContentY(), 140) << "content 200 high in a view 60 high";
}

// The fixture's pad serves as the object with another name. Hitting it logs a denial and then its
// name, while a click on empty space logs the denial alone.
TEST_F(OnTouchTest, ClickButtonNamesWhatTheMouseHit) {
  world().CreateGameObject("Clicker")->AddComponent<Oskavel::Tools::ClickButton>();
  Box("BlueButton", {3, 0, 0});
  struct Case {
    Vector3 at;
    std::vector<std::string> lines;
  };
  for (const Case& c :
       {Case{{3, 0, 0}, {"This is BlueButton"}}, Case{{0, 0, 0}, {"This is NOT BlueButton", "Pad"}},
        Case{{-4, 3, 0}, {"This is NOT BlueButton"}}}) {
    // The log is emptied per case, since lines from the previous click would otherwise be
    // collected again.
    log.Clear();
    InputRecording r;
    r.Add(0, InputEvent::MouseMove(Pixel(c.at)));
    r.Add(0, InputEvent::MouseDown(0));
    r.Add(1, InputEvent::MouseUp(0));
    Play(r, 2);
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) {
      // Keeps the lines the click logger writes and passes over unrelated log output, so the
      // comparison checks their number and order as well as their text.
      if (l.text.find("This is") == 0 || l.text == "Pad") lines.push_back(l.text);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
