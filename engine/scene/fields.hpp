#pragma once
/// Field descriptions: each component type (and each plain record used in
/// its fields) declares its scene-file fields once, and that one description
/// serves loading from JSON and copying templates.
///
///     static void Describe(engine::Fields<Spinner>& f) {
///       f.Inherit<engine::Component>();          // a base's fields first, when it has any
///       f.Add("speed", &Spinner::speed);
///       f.Add("target", &Spinner::target).Required();
///     }
///
/// Values a field may hold: bool, integers, float, double, std::string,
/// enumerations (a number, or a name when `EnumNames<E>` is specialised),
/// Vector2/3/4, Vector2Int, Quaternion (Euler degrees [x, y, z] or [x, y, z, w]),
/// Color ([r, g, b(, a)] or "#RRGGBB(AA)"), std::vector and std::array of
/// these, `Handle<T>` references, and records that have a `Describe`.
///
/// References in scene files: "objectId" names an object of the same file (a
/// component field takes the first component of its type on that object),
/// "objectId#componentId" a component with that "id", "asset:templates/Name"
/// a template. null or a missing key leaves the reference none. A copied
/// template's references into itself point into the copy; others stay.
///
/// Event lists (`Event<...>` fields, engine/ui/event.hpp) are lists of
/// listeners: `[{"target": "door#anim", "operation": "SetTrigger", "argument":
/// "Open"}, ...]`. "target" is "objectId" (the object itself: "SetActive") or
/// "objectId#componentId" (or "objectId#TypeName", its first component of
/// that type); "operation" is one the target declares (operations.hpp);
/// "argument" is its constant argument, left out for none or for the event's
/// own value. An unknown operation, an argument of the wrong type or a missing
/// target is a load error.

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Object;
class GameObject;
class Component;
class World;
using Json = nlohmann::json;

/// Where a load is and what it can resolve. Errors thrown through it name
/// the file, the JSON pointer and the problem.
class LoadContext {
 public:
  LoadContext(World& world, std::string file) : _world(world), _file(std::move(file)) {}
  virtual ~LoadContext() = default;

  [[noreturn]] void Fail(const std::string& problem) const;
  [[nodiscard]] const std::string& file() const { return _file; }
  [[nodiscard]] std::string pointer() const;
  [[nodiscard]] World& world() const { return _world; }

  void Push(std::string_view token);
  void Push(size_t index);
  void Pop() { _path.pop_back(); }
  [[nodiscard]] const std::vector<std::string>& Path() const { return _path; }
  void Restore(std::vector<std::string> path) { _path = std::move(path); }

  /// Resolves a reference text to an object; null when it names nothing
  /// (the caller turns that into an error).
  [[nodiscard]] virtual Object* ResolveObject(const std::string& ref) const;
  /// The component of type `matches` on the object a reference names.
  [[nodiscard]] Component* ResolveComponent(const std::string& ref,
                                            const std::function<bool(Component*)>& matches) const;

  std::unordered_map<std::string, GameObject*> objectsById;
  std::unordered_map<std::string, Component*> componentsById;

 private:
  World& _world;
  std::string _file;
  std::vector<std::string> _path;
};

/// Scoped JSON pointer token.
class PointerScope {
 public:
  template <class Token>
  PointerScope(LoadContext& ctx, Token token) : _ctx(ctx) {
    _ctx.Push(token);
  }
  ~PointerScope() { _ctx.Pop(); }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;

 private:
  LoadContext& _ctx;
};

/// Maps originals to their copies while a template is copied.
struct CopyContext {
  std::unordered_map<const Object*, Object*> remap;
  [[nodiscard]] Object* Map(Object* original) const {
    const auto it = remap.find(original);
    return it == remap.end() ? original : it->second;
  }
};

/// Names for an enumeration in scene files: specialise with
/// `static constexpr std::pair<E, const char*> values[] = {...};`.
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires {
  EnumNames<E>::values;
};

struct OperationInfo;

struct FieldInfo {
  std::string name;
  bool required = false;
  std::function<void(void* self, const Json& value, LoadContext& ctx)> load;
  std::function<void(void* self, const void* source, CopyContext& ctx)> copy;
  std::function<bool(const void* self)> isSet;
};

template <class T>
class Fields;

template <class T>
concept Describable = requires(Fields<T>& f) {
  T::Describe(f);
};

namespace detail {
[[noreturn]] void WrongType(LoadContext& ctx, const char* expected, const Json& got);
/// A JSON value as errors quote it (cut after 40 characters).
std::string Shown(const Json& j);
void LoadBool(bool& v, const Json& j, LoadContext& ctx);
void LoadString(std::string& v, const Json& j, LoadContext& ctx);
double LoadNumber(const Json& j, LoadContext& ctx);
long long LoadInteger(const Json& j, LoadContext& ctx);
void LoadFloats(float* out, int minCount, int maxCount, const Json& j, LoadContext& ctx, int* count);
void LoadColor(Color& c, const Json& j, LoadContext& ctx);
const std::string& LoadReferenceText(const Json& j, LoadContext& ctx);
size_t ArraySize(const Json& j, LoadContext& ctx);
const Json& ArrayItem(const Json& j, size_t i);
void LoadRecord(void* self, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx);
void CopyRecord(void* self, const void* source, const std::vector<FieldInfo>& fields, CopyContext& ctx);
bool IsNull(const Json& j);
Object* ResolveTemplate(const std::string& ref, LoadContext& ctx);
}  // namespace detail

/// How one kind of value loads and copies.
template <class V, class = void>
struct FieldCodec;

template <class T>
class Fields {
 public:
  using Adjust = std::function<void*(void*)>;
  explicit Fields(std::vector<FieldInfo>& out, Adjust adjust = nullptr,
                  std::vector<OperationInfo>* operations = nullptr)
      : _out(out), _adjust(std::move(adjust)), _operations(operations) {}

  /// Adds a field; `member` may belong to a base of T.
  template <class C, class M>
  Fields& Add(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo info;
    info.name = std::move(name);
    Adjust adjust = _adjust;
    auto self = [adjust](void* p) -> T* { return static_cast<T*>(adjust ? adjust(p) : p); };
    auto cself = [adjust](const void* p) -> const T* {
      return static_cast<const T*>(adjust ? adjust(const_cast<void*>(p)) : p);
    };
    info.load = [self, member](void* p, const Json& j, LoadContext& ctx) {
      FieldCodec<M>::Load(self(p)->*member, j, ctx);
    };
    info.copy = [self, cself, member](void* p, const void* src, CopyContext& ctx) {
      FieldCodec<M>::Copy(self(p)->*member, cself(src)->*member, ctx);
    };
    info.isSet = [cself, member](const void* p) {
      if constexpr (requires { (cself(p)->*member).WasSet(); }) {
        return (cself(p)->*member).WasSet();
      } else {
        return true;
      }
    };
    _out.push_back(std::move(info));
    return *this;
  }

  /// Marks the last added field as one that a scene file must set.
  Fields& Required() {
    _out.back().required = true;
    return *this;
  }

  /// Adds the fields that `B::Describe` declares.
  template <class B>
  Fields& Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    if constexpr (Describable<B>) {
      Adjust adjust = _adjust;
      Fields<B> base(
          _out,
          [adjust](void* p) -> void* {
            T* t = static_cast<T*>(adjust ? adjust(p) : p);
            return static_cast<B*>(t);
          },
          _operations);
      B::Describe(base);
    }
    return *this;
  }

  /// Declares the public operation `F` (a member function, or a function
  /// taking T& first) that content may call by `name`; see operations.hpp.
  template <auto F>
  Fields& Operation(std::string name);

 private:
  std::vector<FieldInfo>& _out;
  Adjust _adjust;
  std::vector<OperationInfo>* _operations = nullptr;
};

/// The field list of a record type, built once.
template <class R>
const std::vector<FieldInfo>& RecordFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> out;
    Fields<R> f(out);
    R::Describe(f);
    return out;
  }();
  return fields;
}

template <>
struct FieldCodec<bool> {
  static void Load(bool& v, const Json& j, LoadContext& ctx) { detail::LoadBool(v, j, ctx); }
  static void Copy(bool& d, const bool& s, CopyContext&) { d = s; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static void Load(V& v, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_integral_v<V>) {
      v = static_cast<V>(detail::LoadInteger(j, ctx));
    } else {
      v = static_cast<V>(detail::LoadNumber(j, ctx));
    }
  }
  static void Copy(V& d, const V& s, CopyContext&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Load(E& v, const Json& j, LoadContext& ctx);
  static void Copy(E& d, const E& s, CopyContext&) { d = s; }
};

namespace detail {
bool IsString(const Json& j);
const std::string& AsString(const Json& j);
}  // namespace detail

template <class E>
void FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>::Load(E& v, const Json& j, LoadContext& ctx) {
  if constexpr (HasEnumNames<E>) {
    if (detail::IsString(j)) {
      const std::string& text = detail::AsString(j);
      for (const auto& [value, name] : EnumNames<E>::values) {
        if (text == name) {
          v = value;
          return;
        }
      }
      ctx.Fail("unknown value \"" + text + "\"");
    }
  }
  v = static_cast<E>(detail::LoadInteger(j, ctx));
}

template <>
struct FieldCodec<std::string> {
  static void Load(std::string& v, const Json& j, LoadContext& ctx) { detail::LoadString(v, j, ctx); }
  static void Copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Load(V& v, const Json& j, LoadContext& ctx) {
    if constexpr (N == 4) {
      // Colours may also be written "#RRGGBBAA".
      if (detail::IsString(j)) {
        detail::LoadColor(v, j, ctx);
        return;
      }
    }
    float f[N] = {};
    int count = 0;
    detail::LoadFloats(f, N == 4 ? 3 : N, N, j, ctx, &count);
    for (int i = 0; i < N; ++i) v[i] = f[i];
    if constexpr (N == 4) {
      if (count == 3) v[3] = 1.0f;
    }
  }
  static void Copy(V& d, const V& s, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vector2Int> {
  static void Load(Vector2Int& v, const Json& j, LoadContext& ctx) {
    float f[2] = {};
    int count = 0;
    detail::LoadFloats(f, 2, 2, j, ctx, &count);
    v = {static_cast<int>(f[0]), static_cast<int>(f[1])};
  }
  static void Copy(Vector2Int& d, const Vector2Int& s, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Quaternion> {
  static void Load(Quaternion& v, const Json& j, LoadContext& ctx) {
    float f[4] = {};
    int count = 0;
    detail::LoadFloats(f, 3, 4, j, ctx, &count);
    v = count == 3 ? Euler(Vector3{f[0], f[1], f[2]}) : glm::normalize(Quaternion{f[3], f[0], f[1], f[2]});
  }
  static void Copy(Quaternion& d, const Quaternion& s, CopyContext&) { d = s; }
};

/// A list element about to be filled from a file or a copy. A record type
/// whose default constructor does work that the filled values replace (drawing
/// a fresh id) declares `static R Unfilled()`, and list elements are made
/// through it instead.
template <class V>
[[nodiscard]] V MakeUnfilled() {
  if constexpr (requires { V::Unfilled(); }) {
    return V::Unfilled();
  } else {
    return V{};
  }
}

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Load(std::vector<V>& v, const Json& j, LoadContext& ctx) {
    const size_t n = detail::ArraySize(j, ctx);
    v.clear();
    v.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      PointerScope scope(ctx, i);
      v.push_back(MakeUnfilled<V>());
      FieldCodec<V>::Load(v.back(), detail::ArrayItem(j, i), ctx);
    }
  }
  static void Copy(std::vector<V>& d, const std::vector<V>& s, CopyContext& ctx) {
    d.clear();
    d.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      d.push_back(MakeUnfilled<V>());
      FieldCodec<V>::Copy(d.back(), s[i], ctx);
    }
  }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
  static void Load(std::array<V, N>& v, const Json& j, LoadContext& ctx) {
    const size_t n = detail::ArraySize(j, ctx);
    if (n != N) ctx.Fail("expected " + std::to_string(N) + " items, got " + std::to_string(n));
    for (size_t i = 0; i < N; ++i) {
      PointerScope scope(ctx, i);
      FieldCodec<V>::Load(v[i], detail::ArrayItem(j, i), ctx);
    }
  }
  static void Copy(std::array<V, N>& d, const std::array<V, N>& s, CopyContext& ctx) {
    for (size_t i = 0; i < N; ++i) FieldCodec<V>::Copy(d[i], s[i], ctx);
  }
};

template <class R>
struct FieldCodec<R, std::enable_if_t<Describable<R> && !std::is_base_of_v<Object, R>>> {
  static void Load(R& v, const Json& j, LoadContext& ctx) {
    detail::LoadRecord(&v, RecordFields<R>(), j, ctx);
  }
  static void Copy(R& d, const R& s, CopyContext& ctx) { detail::CopyRecord(&d, &s, RecordFields<R>(), ctx); }
};

template <class T>
struct FieldCodec<Handle<T>> {
  static void Load(Handle<T>& v, const Json& j, LoadContext& ctx);
  static void Copy(Handle<T>& d, const Handle<T>& s, CopyContext& ctx) {
    T* target = s.Get();
    d = target ? dynamic_cast<T*>(ctx.Map(target)) : nullptr;
    if (!target) d = s;  // keep "set but gone" as it was
  }
};

}  // namespace engine
