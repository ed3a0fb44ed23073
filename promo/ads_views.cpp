/*
 * Gives the promotion content its small interactive pieces: buttons and a key that show, hide,
 * open or restyle things. Each component publishes its fields and callable operations through
 * Describe. StampAds and AdsLink attach their touch handler to the Button on their own object
 * through one shared helper, while ReturnHome polls the keyboard in Update. Scene objects are held
 * by handle and checked when used, so a missing frame, root or image makes the action do nothing.
 */
#include "promo/ads_views.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/selectable.hpp"

namespace Oskavel::TumboPub {

TUMBO_COMPONENT(StampAds, "Oskavel.TumboPub.StampAds");
TUMBO_COMPONENT(ReturnHome, "Oskavel.TumboPub.ReturnHome");
TUMBO_COMPONENT(AdsLink, "Oskavel.TumboPub.AdsLink");
TUMBO_COMPONENT(PlayPauseButton, "Oskavel.TumboPub.PlayPauseButton");

namespace {

template <class T>
void OnClick(T& component) {
  if (auto* button = component.template GetComponent<engine::Button>()) {
    // The listener keeps a handle and resolves it at each click, because the button may outlive
    // the component; a plain pointer could dangle by then.
    button->onClick.AddListener([self = engine::Handle<T>(&component)] {
      if (T* s = self.Get()) s->OnTouch();
    });
  }
}

}  // namespace

void StampAds::Describe(engine::Fields<StampAds>& f) {
  f.Add("mainFrame", &StampAds::mainFrame);
  f.Operation<&StampAds::OnTouch>("OnTouch");
}

void StampAds::Awake() { StartCoroutine(WaitForFrame()); }

engine::Routine StampAds::WaitForFrame() {
  co_await engine::WaitUntil{[this] { return mainFrame.Get() != nullptr; }};
  OnClick(*this);
}

void StampAds::OnTouch() {
  // Checked again although the wait saw a frame, since the frame can be gone by the time of the
  // click, and OnTouch can also be invoked directly as an operation.
  if (engine::GameObject* frame = mainFrame.Get()) frame->SetActive(true);
}

void ReturnHome::Describe(engine::Fields<ReturnHome>& f) {
  f.Add("root", &ReturnHome::root);
  f.Operation<&ReturnHome::OnTouch>("OnTouch");
}

void ReturnHome::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    engine::Input::ResetInputAxes();
    OnTouch();
  }
}

void ReturnHome::OnTouch() {
  if (engine::GameObject* r = root.Get()) r->SetActive(false);
}

void AdsLink::Describe(engine::Fields<AdsLink>& f) {
  f.Add("urlGoogle", &AdsLink::urlGoogle)
      .Add("urlIOS", &AdsLink::urlIOS)
      .Add("urlAmazon", &AdsLink::urlAmazon)
      .Add("url", &AdsLink::url);
  f.Operation<&AdsLink::OnTouch>("OnTouch");
}

void AdsLink::Awake() {
  // Replaces any value url was given through its fields, so urlGoogle is the one to set.
  url = urlGoogle;
  parentalControl = Tools::ParentalCheckManager::Instance();
  OnClick(*this);
}

void AdsLink::OnTouch() {
  // The gate of the scene as it is now: the one seen at creation may be gone.
  parentalControl = Tools::ParentalCheckManager::Instance();
  Tools::ParentalCheckManager::OpenBehindGate(url);
}

void PlayPauseButton::Describe(engine::Fields<PlayPauseButton>& f) {
  f.Add("playButton", &PlayPauseButton::playButton).Add("pauseButton", &PlayPauseButton::pauseButton);
  f.Operation<&PlayPauseButton::OnPause>("OnPause");
  f.Operation<&PlayPauseButton::OnPlay>("OnPlay");
}

void PlayPauseButton::Awake() { img = GetComponent<engine::Image>(); }

void PlayPauseButton::OnPause() {
  if (engine::Image* i = img.Get()) i->sprite = playButton;
}

void PlayPauseButton::OnPlay() {
  if (engine::Image* i = img.Get()) i->sprite = pauseButton;
}

}  // namespace Oskavel::TumboPub
