#pragma once
/// Controllers: scene components that own named containers and track the
/// live players each container id started.
///
/// `Controller` is the abstract face that selectors use;
/// `ControllerOf<Container, Player>` implements it for one family.
/// `Play()` plays by `playMode`: `Random` one drawn index (from the game's
/// generator); `Loop` first moves `positionPlay` to the next index, wrapping
/// into [0, n), then plays it (so from 0 the first play is index 1); `All`
/// every container in order; `Position` the one at `positionPlay` clamped
/// into the list, without moving it. A player is tracked under its
/// container's id from its start until its `onRelease`.
///
/// The runner tasks a play registers end with the controller (uncalled);
/// families whose players outlive it (sounds, effects) step them under their
/// manager instead. When the controller is destroyed it aborts its live
/// players that play until stopped (lifetime −1), so those end at their next
/// step; the others run to their end, and the controller is not told.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/playback/container.hpp"
#include "toolkit/playback/player.hpp"

namespace Oskavel::Tools {

class Controller : public engine::Component {
 public:
  enum class Mode : int { Random = 0, Loop = 1, All = 2, Position = 3 };

  Mode playMode = Mode::Random;

  virtual void Play() = 0;
  /// Plays the container at `index`; nothing outside the list.
  virtual void Play(int index) = 0;
  /// Plays every container whose id is `id`, in order.
  virtual void Play(const std::string& id) = 0;
  virtual void Pause() = 0;
  virtual void Pause(const std::string& id) = 0;
  virtual void Resume() = 0;
  virtual void Resume(const std::string& id) = 0;
  virtual void Abort() = 0;
  virtual void Abort(const std::string& id) = 0;
  /// The largest remaining lifetime of the live players of `id`; −1 when one
  /// of them plays until stopped; 0 when there is none.
  [[nodiscard]] virtual float GetLifetime(const std::string& id) const = 0;
  [[nodiscard]] virtual int NumResources() const = 0;

  static void Describe(engine::Fields<Controller>& f) { f.Add("playMode", &Controller::playMode); }
};

template <class C, class P>
class ControllerOf : public Controller {
 public:
  using Controller::Abort;
  using Controller::Pause;
  using Controller::Resume;

  /// Current position for `Loop` and `Position` plays.
  int positionPlay = 0;
  /// The containers, in editor order.
  std::vector<C> resources;
  /// The live players of each container id, in start order.
  std::map<std::string, std::vector<std::shared_ptr<P>>> containers;

  void Play() override {
    const int n = NumResources();
    if (n == 0) return;
    switch (playMode) {
      case Mode::Random:
        Play(engine::Random::Range(0, n));
        break;
      case Mode::Loop:
        positionPlay = ((positionPlay + 1) % n + n) % n;
        Play(positionPlay);
        break;
      case Mode::All:
        for (int i = 0; i < n; ++i) Play(i);
        break;
      case Mode::Position:
        Play(std::clamp(positionPlay, 0, n - 1));
        break;
    }
  }
  void Play(int index) override {
    if (index < 0 || index >= NumResources()) return;
    C& container = resources[static_cast<size_t>(index)];
    const std::string id = container.Id();
    CoroutineHolder::RequestedBy requester(this);
    AddPlayer(id, container.Play(transform()));
  }
  void Play(const std::string& id) override {
    for (int i = 0; i < NumResources(); ++i) {
      if (i < NumResources() && resources[static_cast<size_t>(i)].Id() == id) Play(i);
    }
  }
  void Pause(const std::string& id) override {
    for (const auto& p : Live(id)) p->Pause();
  }
  void Resume(const std::string& id) override {
    for (const auto& p : Live(id)) p->Resume();
  }
  void Abort(const std::string& id) override {
    for (const auto& p : Live(id)) p->Abort();
  }
  void Pause() override {
    for (const std::string& id : Ids()) Pause(id);
  }
  void Resume() override {
    for (const std::string& id : Ids()) Resume(id);
  }
  void Abort() override {
    for (const std::string& id : Ids()) Abort(id);
  }
  [[nodiscard]] float GetLifetime(const std::string& id) const override {
    float longest = 0;
    const auto it = containers.find(id);
    if (it == containers.end()) return 0;
    for (const auto& p : it->second) {
      const float l = p->Lifetime();
      if (l == -1) return -1;
      longest = std::max(longest, l);
    }
    return longest;
  }
  [[nodiscard]] int NumResources() const override { return static_cast<int>(resources.size()); }
  [[nodiscard]] std::vector<C>& Resources() { return resources; }

  /// A copy of the live players of `id`; null when the id never had one.
  [[nodiscard]] std::unique_ptr<std::vector<std::shared_ptr<P>>> GetPlayers(const std::string& id) const {
    const auto it = containers.find(id);
    if (it == containers.end()) return nullptr;
    return std::make_unique<std::vector<std::shared_ptr<P>>>(it->second);
  }
  /// `positionPlay` = `newIndex` clamped into the list.
  void SetIndex(int newIndex) { positionPlay = std::clamp(newIndex, 0, std::max(0, NumResources() - 1)); }

  /// Aborts the live players that play until stopped: nothing else could.
  void OnDestroy() override {
    for (const auto& [id, players] : containers) {
      for (const auto& p : std::vector(players)) {
        if (p->Lifetime() == -1) p->Abort();
      }
    }
  }

  static void Describe(engine::Fields<ControllerOf>& f) {
    f.template Inherit<Controller>();
    f.Add("positionPlay", &ControllerOf::positionPlay).Add("resources", &ControllerOf::resources);
  }

 protected:
  /// Tracks `p` under `id` and hooks its release; a null player is ignored.
  virtual void AddPlayer(const std::string& id, std::shared_ptr<P> p) {
    if (p == nullptr) return;
    p->controllerId = id;
    AddRelease(*p);
    containers[id].push_back(std::move(p));
  }
  /// Forgets `item` from the list of its `controllerId`.
  virtual void Released(Player& item) {
    const auto it = containers.find(item.controllerId);
    if (it == containers.end()) return;
    std::erase_if(it->second, [&](const std::shared_ptr<P>& p) { return p.get() == &item; });
  }
  /// Adds `Released` to `item.onRelease`; the listener holds this controller
  /// as a handle, so a destroyed controller is not called.
  virtual void AddRelease(Player& item) {
    engine::Handle<ControllerOf> self(this);
    item.onRelease.Add(this, [self](Player& released) {
      if (ControllerOf* c = self.Get()) c->Released(released);
    });
  }

 private:
  [[nodiscard]] std::vector<std::shared_ptr<P>> Live(const std::string& id) const {
    const auto it = containers.find(id);
    return it == containers.end() ? std::vector<std::shared_ptr<P>>{} : it->second;
  }
  [[nodiscard]] std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const C& c : resources) ids.push_back(c.Id());
    return ids;
  }
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::Controller::Mode> {
  using M = Oskavel::Tools::Controller::Mode;
  static constexpr std::pair<M, const char*> values[] = {
      {M::Random, "Random"}, {M::Loop, "Loop"}, {M::All, "All"}, {M::Position, "Position"}};
};
