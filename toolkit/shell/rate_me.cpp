/*
 * Decides at each start whether to ask for a rating, and carries out the answers. Start either
 * counts the start or opens the prompt; the response methods then switch pages, put the prompt
 * off, or go through the parental gate before opening a link. Putting off and never asking again
 * both end in Hide, which undoes the touch pause and saves the preferences.
 */
#include "toolkit/shell/rate_me.hpp"

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/platform/url_escape.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/shell/parental_check_manager.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(RateMe, "Oskavel.Tools.RateMe");

namespace {

constexpr const char* kShown = "shown";
constexpr const char* kCount = "rateme";

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void RateMe::Describe(engine::Fields<RateMe>& f) {
  f.Add("storePageGoogle", &RateMe::storePageGoogle).Add("storePageAmazon", &RateMe::storePageAmazon);
  f.Add("container", &RateMe::container).Add("firstPopUp", &RateMe::firstPopUp);
  f.Add("delayedPopUp", &RateMe::delayedPopUp).Add("emailAddress", &RateMe::emailAddress);
  f.Add("subject", &RateMe::subject).Add("text", &RateMe::text);
  f.Add("feedback", &RateMe::feedback).Add("enjoy", &RateMe::enjoy);
  f.Operation<&RateMe::StartRateMe>("StartRateMe").Operation<&RateMe::DelayRateMe>("DelayRateMe");
  f.Operation<&RateMe::EnjoyResponse>("EnjoyResponse")
      .Operation<&RateMe::FeedBackResponse>("FeedBackResponse");
}

void RateMe::Start() {
  const int shown = engine::PlayerPrefs::GetInt(kShown);
  const int count = engine::PlayerPrefs::GetInt(kCount);
  if (shown == 2) return;
  // With the default firstPopUp of 7 and a count from 0, seven starts are counted and the eighth
  // prompts. After a put-off the count begins at 1, so with delayedPopUp at 5 four starts are
  // counted and the fifth prompts. A "shown" value other than 0, 1 or 2 prompts at once.
  if ((shown == 1 && count >= delayedPopUp) || (shown != 1 && (shown != 0 || count >= firstPopUp))) {
    StartRateMe();
    return;
  }
  engine::PlayerPrefs::SetInt(kCount, count + 1);
  engine::PlayerPrefs::Save();
}

void RateMe::StartRateMe() {
  // Hide holds the matching Resume, so every way of closing the prompt has to pass through it.
  if (TouchEventManager* touch = TouchEventManager::Instance()) touch->Pause();
  engine::PlayerPrefs::SetInt(kCount, 1);
  Show(container, true);
  Show(enjoy, true);
  Show(feedback, false);
}

void RateMe::DelayRateMe() {
  engine::PlayerPrefs::SetInt(kShown, 1);
  Hide();
}

void RateMe::NeverAskAgain() {
  engine::PlayerPrefs::SetInt(kShown, 2);
  Hide();
}

void RateMe::Hide() {
  if (TouchEventManager* touch = TouchEventManager::Instance()) touch->Resume();
  Show(container, false);
  Show(feedback, false);
  Show(enjoy, false);
  // Saves the count set by StartRateMe together with the "shown" value, which the callers must
  // therefore set before calling Hide.
  engine::PlayerPrefs::Save();
}

std::string RateMe::FeedbackMailUrl() const {
  return "mailto:" + emailAddress + "?subject=" + engine::EscapeUrl(subject) +
         "&body=" + engine::EscapeUrl(text);
}

void RateMe::ThroughGate(void (*open)(RateMe&)) {
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  if (gate == nullptr) return;
  // The check can outlast this object, so the callback holds a handle and looks the object up
  // again at each press. After a wrong answer it returns early, and the prompt stays as it was.
  gate->NewControl([self = engine::Handle<RateMe>(this), open](bool pass) {
    RateMe* me = self.Get();
    if (!pass || me == nullptr) return;
    open(*me);
    me->NeverAskAgain();
  });
}

void RateMe::EnjoyResponse(std::string response) {
  if (response == "yes") {
    // The lambda captures nothing, as ThroughGate takes a plain function pointer; it reads the
    // page from the live object when the gate passes.
    ThroughGate([](RateMe& me) { engine::Application::OpenURL(me.storePageGoogle); });
  } else if (response == "no") {
    Show(feedback, true);
    Show(enjoy, false);
  } else if (response == "quit") {
    DelayRateMe();
  }
}

void RateMe::FeedBackResponse(std::string response) {
  if (response == "yes") {
    ThroughGate([](RateMe& me) { engine::Application::OpenURL(me.FeedbackMailUrl()); });
  } else if (response == "no") {
    NeverAskAgain();
  } else if (response == "quit") {
    DelayRateMe();
  }
}

}  // namespace Oskavel::Tools
