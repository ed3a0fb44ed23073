#pragma once
/// A controller that plays nothing: tests derive from it and override the
/// calls they watch (usually `Play(id)`).

#include <string>

#include "toolkit/playback/controller.hpp"

namespace tumbo_test {

class NullController : public Oskavel::Tools::Controller {
 public:
  void Play() override {}
  void Play(int) override {}
  void Play(const std::string&) override {}
  void Pause() override {}
  void Pause(const std::string&) override {}
  void Resume() override {}
  void Resume(const std::string&) override {}
  void Abort() override {}
  void Abort(const std::string&) override {}
  [[nodiscard]] float GetLifetime(const std::string&) const override { return 0; }
  [[nodiscard]] int NumResources() const override { return 0; }
};

}  // namespace tumbo_test
