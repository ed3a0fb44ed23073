/*
 * Runs a one-at-a-time arithmetic check that stands between a caller and an action. NewControl
 * stores the callback and goes through Open, which shows the panel, starts a watcher and fills in
 * the texts. Button presses then reach the stored callback through ButtonAnswer, while the watcher
 * waits for the panel to close and clears the check. The type field ties this together: it is 0
 * when a new check may start, and otherwise tells ButtonAnswer which of the two callbacks to use.
 */
#include "toolkit/shell/parental_check_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "toolkit/core/hierarchy_search.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(ParentalCheckManager, "Oskavel.Tools.ParentalCheckManager");

namespace {

engine::Handle<ParentalCheckManager> g_instance;
// Clears the registration when a world is torn down, so the next world starts without a gate from
// the last one.
const bool kResetsWithTheWorld = (engine::World::AddTeardownHook([] { g_instance = {}; }), true);

constexpr int kWrongLow = 1;
constexpr int kWrongHigh = 45;

}  // namespace

void ParentalCheckManager::Describe(engine::Fields<ParentalCheckManager>& f) {
  f.Operation<&ParentalCheckManager::ButtonAnswer>("ButtonAnswer");
}

ParentalCheckManager* ParentalCheckManager::Instance() {
  if (ParentalCheckManager* live = g_instance.Get()) return live;
  ParentalCheckManager* found = engine::FindObjectOfType<ParentalCheckManager>();
  if (found != nullptr) g_instance = found;
  return found;
}

void ParentalCheckManager::Awake() {
  ParentalCheckManager* current = g_instance.Get();
  // Instance() may have registered this very gate before its Awake ran, so only a different live
  // gate makes this one a duplicate. A duplicate returns before Setup and leaves the registration
  // alone.
  if (current != nullptr && current != this) {
    engine::Destroy(&gameObject());
    return;
  }
  g_instance = this;
  Setup();
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void ParentalCheckManager::Setup() {
  if (init) return;
  init = true;
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->sortingOrder = 32767;
  const engine::Transform& root = transform();
  if (root.childCount() > 0 && root.GetChild(0) != nullptr) panel = &root.GetChild(0)->gameObject();

  question = detail::FirstInHierarchy<engine::Text>(
      &root, [](engine::Text* t) { return detail::Lower(t->gameObject().name) == "question"; });

  // Each text once, in hierarchy order, even under nested "answer" objects.
  std::vector<engine::Text*> texts;
  auto underAnswer = [&root](const engine::Text* t) {
    // Climbs from the text's own object to the root, testing each name before the stop, so the
    // root's name counts too. A text on "Label" below "Answer2" is accepted.
    for (const engine::Transform* at = &t->transform(); at != nullptr; at = at->parent()) {
      if (detail::Lower(at->gameObject().name).find("answer") != std::string::npos) return true;
      if (at == &root) break;
    }
    return false;
  };
  auto accept = [&](engine::Text* t, int) { return underAnswer(t); };
  detail::CollectInHierarchy<engine::Text>(root, accept, 0, texts);
  answer.assign(texts.begin(), texts.end());
  type = 0;
}

void ParentalCheckManager::NewControl(ControlCheck check) {
  if (type != 0) return;
  cb = std::move(check);
  Open(1);
}

void ParentalCheckManager::NewControl(ControlCheck_Datas check, Datas d) {
  if (type != 0) return;
  cb_d = std::move(check);
  datas = std::move(d);
  Open(2);
}

void ParentalCheckManager::Open(int kind) {
  type = kind;
  // The panel must be active before the watcher starts, since the watcher takes a hidden panel as
  // the end of the check and would reset it.
  if (engine::GameObject* p = panel.Get()) p->SetActive(true);
  StopCoroutine(_watch);
  _watch = StartCoroutine(WaitForPanelClosed());
  CreateAnswers();
}

engine::Routine ParentalCheckManager::WaitForPanelClosed() {
  co_await engine::WaitWhile{[this] {
    // A missing panel ends the wait as well, and so does hiding one of the panel's parents.
    const engine::GameObject* p = panel.Get();
    return p != nullptr && p->activeInHierarchy();
  }};
  // The routine is about to finish by itself, so it lets go of its own handle before clearing the
  // check.
  _watch.Reset();
  Reset();
}

void ParentalCheckManager::CreateAnswers() {
  const int a = engine::Random::Range(1, 9);
  const int b = engine::Random::Range(1, 9);
  const int count = static_cast<int>(answer.size());
  if (count == 0) {
    idGoodAnswers = -1;
    engine::Log::Error("ParentalCheckManager on " + gameObject().name +
                       ": no answer texts, the check cannot pass");
  } else {
    idGoodAnswers = engine::Random::Range(0, count);
  }
  int result = 0;
  const char* sign = "+";
  // Redraws the operator until it suits a and b; "+" always does, so the loop can end for every
  // pair. With a = 3 and b = 7, "-" fails because b is not below a, and "x" because neither is 2
  // or 5, which leaves 3 + 7 = 10.
  for (;;) {
    const int op = engine::Random::Range(0, 3);
    if (op == 0) {
      result = a + b;
      sign = "+";
      break;
    }
    if (op == 1 && b < a) {
      result = a - b;
      sign = "-";
      break;
    }
    if (op == 2 && (a == 2 || b == 2 || a == 5 || b == 5)) {
      result = a * b;
      sign = "x";
      break;
    }
  }
  // Distinct wrong numbers available: [1, 45) without the result.
  const bool resultInRange = result >= kWrongLow && result < kWrongHigh;
  // For a = 3, b = 7 and "+", the result 10 lies in the range, so 45 - 1 - 1 = 43 wrong numbers
  // remain.
  const int wrongAvailable = kWrongHigh - kWrongLow - (resultInRange ? 1 : 0);
  std::vector<int> placed;
  for (int i = 0; i < count; ++i) {
    engine::Text* text = answer[i].Get();
    std::string shown;
    if (i == idGoodAnswers) {
      shown = std::to_string(result);
      placed.push_back(result);
    } else {
      // Leaves the result out of the count once it has been placed. With the right answer at index
      // 1, placed holds two numbers at i = 2, of which one is wrong.
      const int wrongPlaced =
          static_cast<int>(placed.size()) - (idGoodAnswers >= 0 && idGoodAnswers < i ? 1 : 0);
      // Without this limit the draw below would never end once every wrong number was used.
      if (wrongPlaced < wrongAvailable) {
        int n = 0;
        do {
          n = engine::Random::Range(kWrongLow, kWrongHigh);
        } while (n == result || std::find(placed.begin(), placed.end(), n) != placed.end());
        placed.push_back(n);
        shown = std::to_string(n);
      }
    }
    if (text != nullptr) text->text = shown;
  }
  if (engine::Text* q = question.Get()) {
    q->text = std::to_string(a) + " " + sign + " " + std::to_string(b) + " ?";
  }
}

void ParentalCheckManager::ButtonAnswer(int id) {
  const bool pass = idGoodAnswers >= 0 && id == idGoodAnswers;
  if (type == 2) {
    if (cb_d) {
      ControlCheck_Datas call = cb_d;
      call(pass, datas);
    }
  } else if (type == 1) {
    if (cb) {
      // Calls a copy, because a callback that disables the gate leads to Reset, which empties cb
      // while the call is still running.
      ControlCheck call = cb;
      call(pass);
    }
  }
}

void ParentalCheckManager::OpenBehindGate(std::string url) {
  ParentalCheckManager* gate = Instance();
  if (gate == nullptr) return;
  // The callback owns the URL, which therefore lasts as long as the check; a wrong press does
  // nothing and leaves the check open.
  gate->NewControl([url = std::move(url)](bool pass) {
    if (pass) engine::Application::OpenURL(url);
  });
}

void ParentalCheckManager::Reset() {
  cb = nullptr;
  cb_d = nullptr;
  datas.clear();
  idGoodAnswers = -1;
  type = 0;
}

void ParentalCheckManager::OnDisable() {
  // A stopped watcher can no longer clear the check, so Reset is called here; with type left above
  // 0, NewControl would ignore every later caller.
  StopCoroutine(_watch);
  Reset();
}

void ParentalCheckManager::OnDestroy() {
  if (g_instance.Get() == this) g_instance = {};
}

}  // namespace Oskavel::Tools
