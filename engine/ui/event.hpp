#pragma once
/// `Event<Args...>`: a list of listeners that UI widgets invoke (a button's
/// `onClick`, a slider's `onValueChanged`). Listeners run in the order they
/// were added. A listener added or removed while the event runs takes effect
/// from the next invocation. A listener that throws is an isolation point:
/// the error is logged and the next listener runs.

#include <functional>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for `RemoveListener`.
  int AddListener(Listener listener) {
    _listeners.push_back({++_nextId, std::move(listener)});
    return _nextId;
  }
  void RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { _listeners.clear(); }
  [[nodiscard]] int listenerCount() const { return static_cast<int>(_listeners.size()); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) {
      try {
        e.call(args...);
      } catch (const std::exception& error) {
        Log::Error(std::string("Event listener failed: ") + error.what());
      }
    }
  }

 private:
  struct Entry {
    int id = 0;
    Listener call;
  };
  std::vector<Entry> _listeners;
  int _nextId = 0;
};

}  // namespace engine
