#pragma once
/// `Event<Args...>`: an event list, such as a button's `onClick` or a
/// slider's `onValueChanged`. It holds two kinds of listeners:
/// - persistent ones, set in a scene or template file (a field of event type,
///   see "Event lists" in fields.hpp): a target, one of its declared
///   operations (operations.hpp) and an optional constant argument. Each is
///   resolved once, at load: an unknown operation, an argument of the wrong
///   type or a missing target is a load error;
/// - run-time ones, added from code with `AddListener`.
///
/// `Invoke` calls the persistent listeners in file order, then the run-time
/// ones in the order they were added. A persistent listener that names no
/// argument, on an event whose one argument is of an operation's kind (a
/// drop-down's int, a slider's float), receives the event's value; one with a
/// constant argument gets that. A persistent listener whose target has been
/// destroyed (its handle reads none) is skipped. A listener that throws is an
/// isolation point: the error is logged at error level with the listener's
/// target and operation, and the next listener runs. A run-time listener
/// added or removed while the event runs takes effect from the next
/// invocation; `RemoveAllListeners` removes the run-time ones only.
///
/// Copying a template copies the persistent listeners, their targets inside
/// the template pointing into the copy; run-time listeners stay with the
/// original.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/operations.hpp"

namespace engine {

/// One persistent listener, resolved at load.
struct PersistentListener {
  BoundOperation call;
  /// Takes the event's value instead of the constant argument.
  bool dynamic = false;
};

namespace detail {
/// Logs "Event listener <target>.<operation> failed: <what>".
void ReportListenerError(const PersistentListener& listener, const char* what);
void ReportListenerError(const char* what);

/// The argument kind an event with these arguments delivers to persistent
/// listeners; None when it has no single argument of an operation's kind.
template <class... Args>
struct EventArgumentKind {
  static constexpr ArgumentKind kind = ArgumentKind::None;
};
template <class Arg>
struct EventArgumentKind<Arg> {
  using A = std::remove_cvref_t<Arg>;
  static constexpr ArgumentKind kind = [] {
    if constexpr (std::is_arithmetic_v<A> || std::is_enum_v<A> || std::is_same_v<A, std::string> ||
                  std::is_same_v<A, std::string_view>) {
      return ParameterOf<A>::kind;
    } else if constexpr (std::is_pointer_v<A>) {
      return std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<A>>> ? ArgumentKind::Object
                                                                                   : ArgumentKind::None;
    } else {
      return ArgumentKind::None;
    }
  }();
};

template <class A>
ArgumentValue ToArgument(const A& a) {
  constexpr ArgumentKind kind = EventArgumentKind<A>::kind;
  if constexpr (kind == ArgumentKind::Bool) {
    return static_cast<bool>(a);
  } else if constexpr (kind == ArgumentKind::Int) {
    return static_cast<int>(a);
  } else if constexpr (kind == ArgumentKind::Float) {
    return static_cast<float>(a);
  } else if constexpr (kind == ArgumentKind::String) {
    return std::string(a);
  } else if constexpr (kind == ArgumentKind::Object) {
    return Handle<Object>(const_cast<std::remove_cv_t<std::remove_pointer_t<A>>*>(a));
  } else {
    return {};
  }
}

/// Reads a list of persistent listeners; fails through `ctx`.
std::vector<PersistentListener> LoadListeners(const Json& j, LoadContext& ctx, ArgumentKind dynamic);
/// Copies listeners, targets remapped into a template's copy.
std::vector<PersistentListener> CopyListeners(const std::vector<PersistentListener>& source,
                                              CopyContext& ctx);
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  /// The kind of value persistent listeners may take from `Invoke`.
  static constexpr ArgumentKind kDynamicKind = detail::EventArgumentKind<Args...>::kind;

  /// Returns an id for `RemoveListener`.
  int AddListener(Listener listener) {
    _listeners.push_back({++_nextId, std::move(listener)});
    return _nextId;
  }
  void RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
  }
  /// Removes the run-time listeners; the persistent ones stay.
  void RemoveAllListeners() { _listeners.clear(); }
  /// Run-time listeners.
  [[nodiscard]] int listenerCount() const { return static_cast<int>(_listeners.size()); }
  [[nodiscard]] int persistentListenerCount() const { return static_cast<int>(_persistent.size()); }
  [[nodiscard]] const std::vector<PersistentListener>& persistentListeners() const { return _persistent; }
  /// Replaces the persistent listeners (the scene loader and template copies).
  void SetPersistentListeners(std::vector<PersistentListener> listeners) {
    _persistent = std::move(listeners);
    _calls.clear();
    _calls.reserve(_persistent.size());
    for (const PersistentListener& l : _persistent) {
      // A target gone already keeps slot 0, whose generation never matches.
      const Object* target = l.call.target.Get();
      _calls.push_back({target ? target->HandleSlot() : 0, target ? target->HandleGeneration() : 0,
                        l.call.self, l.call.operation->call, &l.call.argument, l.dynamic});
    }
    SkipDestroyedTargets();
  }

  Event() = default;
  Event(const Event& other) : _listeners(other._listeners), _nextId(other._nextId) {
    SetPersistentListeners(other._persistent);
  }
  Event& operator=(const Event& other) {
    if (this != &other) {
      _listeners = other._listeners;
      _nextId = other._nextId;
      SetPersistentListeners(other._persistent);
    }
    return *this;
  }

  void Invoke(Args... args) const {
    if (!_persistent.empty()) InvokePersistent(args...);
    if (_listeners.empty()) return;
    const std::vector<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) {
      try {
        e.call(args...);
      } catch (const std::exception& error) {
        detail::ReportListenerError(error.what());
      } catch (...) {
        detail::ReportListenerError("unknown error");
      }
    }
  }

 private:
  struct Entry {
    int id = 0;
    Listener call;
  };

  // What a call needs, packed apart from the listeners' descriptions.
  struct Call {
    /// The target's place in the object table, as its handle holds it.
    uint32_t slot = 0;
    uint32_t generation = 0;
    void* self = nullptr;
    /// `Skip` once the target is gone.
    OperationInfo::Call call = nullptr;
    const OperationArgument* argument = nullptr;
    /// Takes the event's value instead of the constant one.
    bool dynamic = false;
  };

  static void Skip(void*, const ArgumentValue&, const std::string&) {}

  // Targets are looked at again only after some object was deleted, so a
  // call costs no handle read.
  void SkipDestroyedTargets() const {
    for (Call& c : _calls) {
      if (detail::gObjectSlots.data[c.slot].generation != c.generation) c.call = &Skip;
    }
    _checkedAt = detail::gObjectDeletions;
  }

  void InvokePersistent(const Args&... args) const {
    ArgumentValue value;
    if constexpr (kDynamicKind != ArgumentKind::None) value = detail::ToArgument(args...);
    if (_checkedAt != detail::gObjectDeletions) SkipDestroyedTargets();
    uint64_t checkedAt = _checkedAt;
    // Persistent listeners are fixed while the event runs.
    const Call* const begin = _calls.data();
    const Call* const end = begin + _calls.size();
    for (const Call* at = begin; at != end; ++at) {
      const Call& c = *at;
      try {
        if constexpr (kDynamicKind == ArgumentKind::None) {
          c.call(c.self, c.argument->value, c.argument->key);
        } else {
          c.call(c.self, c.dynamic ? value : c.argument->value, c.argument->key);
        }
      } catch (const std::exception& error) {
        detail::ReportListenerError(_persistent[at - begin], error.what());
      } catch (...) {
        detail::ReportListenerError(_persistent[at - begin], "unknown error");
      }
      // A listener deleted objects (a load now): the rest may be gone.
      if (checkedAt != detail::gObjectDeletions) {
        SkipDestroyedTargets();
        checkedAt = _checkedAt;
      }
    }
  }

  std::vector<PersistentListener> _persistent;
  mutable std::vector<Call> _calls;
  /// `gObjectDeletions` when the targets were last looked at.
  mutable uint64_t _checkedAt = 0;
  std::vector<Entry> _listeners;
  int _nextId = 0;
};

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static void Load(Event<Args...>& v, const Json& j, LoadContext& ctx) {
    v.SetPersistentListeners(detail::LoadListeners(j, ctx, Event<Args...>::kDynamicKind));
  }
  static void Copy(Event<Args...>& d, const Event<Args...>& s, CopyContext& ctx) {
    d.SetPersistentListeners(detail::CopyListeners(s.persistentListeners(), ctx));
  }
};

}  // namespace engine
