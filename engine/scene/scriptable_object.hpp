#pragma once
/// `ScriptableObject`: a data asset, an engine object that holds field values
/// and lives in no scene. Each type registers a dotted name and describes its
/// fields once, as components do (fields.hpp):
///
///     TUMBO_DATA_ASSET(Oskavel::Tools::Palette, "Oskavel.Tools.Palette");
///
/// Data assets belong to the world that loaded or made them and are deleted
/// with it; handles to them read none from then on.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class ScriptableObject : public Object {
 public:
  /// The resource name it was loaded under; empty for a made instance.
  std::string name;

  /// A new instance of T with its constructor's defaults, kept by the current
  /// world until it ends; null without a world.
  template <class T>
  [[nodiscard]] static T* CreateInstance();

 protected:
  ScriptableObject() = default;

 private:
  static ScriptableObject* Keep(std::unique_ptr<ScriptableObject> asset);
};

struct DataAssetType {
  std::string name;  ///< dotted name; "" for a type that was never registered
  std::unique_ptr<ScriptableObject> (*create)() = nullptr;
  std::vector<FieldInfo> fields;
  void* (*self)(ScriptableObject*) = nullptr;  ///< the asset as the address its fields use

  /// The record of T, made on first use (registered or not).
  template <class T>
  static const DataAssetType& Of();
  /// A registered type by dotted name; null if none.
  [[nodiscard]] static const DataAssetType* Find(std::string_view name);
  static void Register(const DataAssetType& type);
  /// The last segment of the dotted name ("Palette").
  [[nodiscard]] std::string ShortName() const;
};

template <class T>
const DataAssetType& DataAssetType::Of() {
  static const DataAssetType type = [] {
    DataAssetType t;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.create = []() -> std::unique_ptr<ScriptableObject> { return std::make_unique<T>(); };
    }
    t.self = [](ScriptableObject* a) -> void* { return static_cast<T*>(a); };
    if constexpr (Describable<T>) {
      Fields<T> f(t.fields);
      T::Describe(f);
    }
    return t;
  }();
  return type;
}

template <class T>
T* ScriptableObject::CreateInstance() {
  return static_cast<T*>(Keep(std::make_unique<T>()));
}

namespace detail {
template <class T>
struct DataAssetRegistrar {
  explicit DataAssetRegistrar(const char* name) {
    auto& type = const_cast<DataAssetType&>(DataAssetType::Of<T>());
    type.name = name;
    DataAssetType::Register(type);
  }
};
}  // namespace detail

}  // namespace engine

/// Registers a data-asset type under its dotted name; use once, in a .cpp.
#define TUMBO_DATA_ASSET(Type, Name) \
  static const ::engine::detail::DataAssetRegistrar<Type> TUMBO_ASSET_CAT(tumbo_asset_, __COUNTER__)(Name)
#define TUMBO_ASSET_CAT2(a, b) a##b
#define TUMBO_ASSET_CAT(a, b) TUMBO_ASSET_CAT2(a, b)
