#pragma once
/// A player with the least work per step, for benchmarks of the machinery
/// that steps players.

#include "toolkit/playback/player.hpp"

namespace bench {

class TonePlayer : public Oskavel::Tools::PlayerOf<float> {
 public:
  [[nodiscard]] float Lifetime() const override { return lifetime; }
  [[nodiscard]] bool ReleaseCondition() override { return lifetime <= 0; }
  void Releasing() override {}
  void Updating() override { elements += 0.5f; }
  void Pausing() override {}
  void Resuming() override {}

 protected:
  void SetLifetime(float value) override { lifetime = value; }
};

}  // namespace bench
