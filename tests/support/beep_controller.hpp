#pragma once
/// A small controller family for tests of selectors and their users: each
/// `Beep` container plays a player that counts its `length` down and counts
/// its updates, pauses and releases. `Tests::BeepController` is registered
/// in every test program (beep_controller.cpp).

#include <memory>
#include <stdexcept>

#include "engine/scene/world.hpp"
#include "toolkit/playback/container.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/player.hpp"

namespace Tests {

struct Beep;

class BeepPlayer : public Oskavel::Tools::PlayerOf<int> {
 public:
  bool fail = false;
  [[nodiscard]] float Lifetime() const override { return lifetime; }
  [[nodiscard]] bool ReleaseCondition() override { return lifetime != -1 && lifetime <= 0; }
  void Releasing() override { ++released; }
  void Updating() override {
    ++updates;
    if (fail) throw std::runtime_error("broken");
    if (lifetime != -1) lifetime -= engine::Time::deltaTime();
  }
  void Pausing() override { ++pauses; }
  void Resuming() override {}
  int updates = 0, released = 0, pauses = 0;

 protected:
  void SetLifetime(float value) override { lifetime = value; }
};

struct Beep : Oskavel::Tools::Container<BeepPlayer> {
  float length = 1;
  std::shared_ptr<BeepPlayer> Play(engine::Transform&) override {
    auto p = std::make_shared<BeepPlayer>();
    p->lifetime = length;
    p->Hold();
    return p;
  }
  static void Describe(engine::Fields<Beep>& f) {
    f.Inherit<Oskavel::Tools::Container<BeepPlayer>>();
    f.Add("length", &Beep::length);
  }
};

class BeepController : public Oskavel::Tools::ControllerOf<Beep, BeepPlayer> {
 public:
  static void Describe(engine::Fields<BeepController>& f) { f.Inherit<ControllerOf<Beep, BeepPlayer>>(); }
};
}  // namespace Tests
