#pragma once
/// `RateMe`: the rating prompt, asked after a number of game starts and
/// kept in the engine's preferences: "shown" (0 never answered, 1 put off,
/// 2 never ask again) and "rateme" (starts counted since the last prompt).
///
/// At `Start`: nothing once "shown" is 2; the prompt shows when it was put
/// off and `delayedPopUp` starts have passed, or when it was never answered
/// and `firstPopUp` have; otherwise the count goes up by one and is saved.
/// The first page (`enjoy`) answers "yes" (rate: the gate, then the store
/// page), "no" (the `feedback` page) or "quit" (put off); the second answers
/// "yes" (the gate, then a feedback mail), "no" (never ask again) or "quit".
/// A failed gate changes nothing; without a gate nothing opens. While the
/// prompt shows, the touch manager is paused.

#include <string>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class RateMe : public engine::MonoBehaviour {
 public:
  std::string storePageGoogle;
  /// The Amazon build's page; this build does not open it.
  std::string storePageAmazon;
  engine::Handle<engine::GameObject> container;
  int firstPopUp = 7;
  int delayedPopUp = 5;
  std::string emailAddress;
  std::string subject;
  std::string text;
  engine::Handle<engine::GameObject> feedback;
  engine::Handle<engine::GameObject> enjoy;

  void StartRateMe();
  void DelayRateMe();
  void EnjoyResponse(std::string response);
  void FeedBackResponse(std::string response);

  /// The feedback mail's URL, its subject and body URL-escaped.
  [[nodiscard]] std::string FeedbackMailUrl() const;

  void Start() override;

  static void Describe(engine::Fields<RateMe>& f);

 private:
  /// Opens the gate; on pass runs `open` and never asks again.
  void ThroughGate(void (*open)(RateMe&));
  void NeverAskAgain();
  void Hide();
};

}  // namespace Oskavel::Tools
