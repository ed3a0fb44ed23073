#pragma once
/// The registry of component types. Each type has a dotted name (scene files
/// may use it or its last segment when that is unique), a factory, its field
/// list and which per-frame, activation and physics call-backs it overrides.
///
///     TUMBO_COMPONENT(Oskavel::TumboKruffel::Base, "Oskavel.TumboKruffel.Base");

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/operations.hpp"

namespace engine {

struct ComponentType {
  std::string name;  ///< dotted name; "" for a type that was never registered
  std::type_index typeIndex = typeid(void);
  std::unique_ptr<Component> (*create)() = nullptr;  ///< null when not default-constructible
  std::vector<FieldInfo> fields;
  /// Declared operations, the type's own and its bases' (see operations.hpp).
  std::vector<OperationInfo> operations;
  void* (*self)(Component*) = nullptr;  ///< the component as the address its fields use
  bool hasFixedUpdate = false;
  bool hasUpdate = false;
  bool hasLateUpdate = false;
  /// OnEnable / OnDisable are overridden: activation skips the call (and its
  /// error guard) for types that keep the base's empty one.
  bool hasOnEnable = false;
  bool hasOnDisable = false;
  /// One of OnCollisionEnter/Stay/Exit or OnTriggerEnter/Stay/Exit is
  /// overridden: physics event delivery skips components of types that keep
  /// the base's empty ones.
  bool hasPhysicsCallbacks = false;

  /// The record of T, made on first use (registered or not).
  template <class T>
  static const ComponentType& Of();

  /// A registered type by dotted name or unique short name; null if none.
  [[nodiscard]] static const ComponentType* Find(std::string_view name);
  /// Every registered type, sorted by name.
  [[nodiscard]] static std::vector<const ComponentType*> All();
  /// Adds a type to the registry (TUMBO_COMPONENT does this).
  static void Register(const ComponentType& type);

  [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
  /// A declared operation, else one every component has; null if none.
  [[nodiscard]] const OperationInfo* FindOperation(std::string_view operation) const;
};

template <class T>
const ComponentType& ComponentType::Of() {
  static const ComponentType type = [] {
    ComponentType t;
    t.typeIndex = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (Describable<T>) {
      Fields<T> f(t.fields, nullptr, &t.operations);
      T::Describe(f);
    }
    // A type that does not override a call-back names the base's member.
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
    t.hasOnEnable = !std::is_same_v<decltype(&T::OnEnable), decltype(&Component::OnEnable)>;
    t.hasOnDisable = !std::is_same_v<decltype(&T::OnDisable), decltype(&Component::OnDisable)>;
    t.hasPhysicsCallbacks =
        !std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ||
        !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ||
        !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)> ||
        !std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
        !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>;
    return t;
  }();
  return type;
}

namespace detail {
template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    auto& type = const_cast<ComponentType&>(ComponentType::Of<T>());
    type.name = name;
    ComponentType::Register(type);
  }
};
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
  auto component = std::make_unique<T>();
  T* raw = component.get();
  Attach(std::move(component), ComponentType::Of<T>());
  return raw;
}

template <class T>
void FieldCodec<Handle<T>>::Load(Handle<T>& v, const Json& j, LoadContext& ctx) {
  if (detail::IsNull(j)) {
    v = nullptr;
    return;
  }
  const std::string& ref = detail::LoadReferenceText(j, ctx);
  if constexpr (std::is_base_of_v<Component, T>) {
    Component* c = ctx.ResolveComponent(ref, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    if (c == nullptr) ctx.Fail("no component of the field's type at \"" + ref + "\"");
    v = dynamic_cast<T*>(c);
  } else {
    Object* o = ref.rfind("asset:", 0) == 0 ? detail::ResolveTemplate(ref, ctx) : ctx.ResolveObject(ref);
    T* t = dynamic_cast<T*>(o);
    if (t == nullptr) ctx.Fail("no object \"" + ref + "\"");
    v = t;
  }
}

}  // namespace engine

#define TUMBO_DETAIL_CAT2(a, b) a##b
#define TUMBO_DETAIL_CAT(a, b) TUMBO_DETAIL_CAT2(a, b)
/// Registers a component type under its dotted name; use once, in a .cpp.
#define TUMBO_COMPONENT(Type, Name) \
  static const ::engine::detail::ComponentRegistrar<Type> TUMBO_DETAIL_CAT(tumbo_component_, __COUNTER__)(Name)
