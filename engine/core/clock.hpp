#pragma once
/// The game clock. The world advances it once per frame by the frame's real
/// duration; every game-side duration reads scaled time.
///
/// - `deltaTime()` is the frame's duration times `timeScale`; inside the
///   physics step it reads `fixedDeltaTime()` instead, as step handlers expect.
/// - `time()` is scaled time since start; `unscaledTime()` real time.
/// - `frameCount()` counts frames begun, starting at 1 in the first frame.

namespace engine {

class Clock {
 public:
  [[nodiscard]] float deltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
  [[nodiscard]] float unscaledDeltaTime() const { return _unscaledDeltaTime; }
  [[nodiscard]] float fixedDeltaTime() const { return _fixedDeltaTime; }
  [[nodiscard]] float time() const { return _time; }
  [[nodiscard]] float unscaledTime() const { return _unscaledTime; }
  [[nodiscard]] float timeScale() const { return _timeScale; }
  [[nodiscard]] int frameCount() const { return _frameCount; }
  [[nodiscard]] bool inFixedStep() const { return _inFixedStep; }

  /// Negative scales read as 0.
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float step) { _fixedDeltaTime = step > 0 ? step : _fixedDeltaTime; }

  /// Called by the world at the start of a frame.
  void BeginFrame(float unscaledDelta);
  void SetInFixedStep(bool inStep) { _inFixedStep = inStep; }
  void AdvanceFixedTime() { _fixedTime += _fixedDeltaTime; }
  [[nodiscard]] double fixedTime() const { return _fixedTime; }

 private:
  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  float _fixedDeltaTime = 0.02f;
  float _time = 0;
  float _unscaledTime = 0;
  float _timeScale = 1;
  double _fixedTime = 0;
  int _frameCount = 0;
  bool _inFixedStep = false;
};

}  // namespace engine
