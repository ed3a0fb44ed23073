#pragma once
/// Data assets: plain objects whose fields come from JSON files under the
/// content folder's resources/ tree. A file names its type and sets fields
/// exactly as the type's `Describe` declares them:
///     {"type": "Oskavel.Tools.GUIDData", "data": {...}}
/// The asset's `name` is the file name without extension unless the file
/// sets "name". Types register once, in a .cpp:
///     TUMBO_DATA_ASSET(Oskavel::Tools::GUIDData, "Oskavel.Tools.GUIDData");
/// Data assets are loaded once per world, on first use, and live until the
/// world ends.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

struct DataAssetType;

class ScriptableObject : public Object {
 public:
  ~ScriptableObject() override = default;
  std::string name;
  [[nodiscard]] const DataAssetType* type() const { return _type; }

  /// A fresh instance of a registered type with its default field values
  /// (not among the resources).
  template <class T>
  static std::unique_ptr<T> CreateInstance();

  /// Called once after the asset's file set its fields, before anyone sees
  /// the asset; `ctx.Fail` rejects the file with an error naming the place.
  virtual void OnLoad(LoadContext& /*ctx*/) {}

 protected:
  ScriptableObject() = default;

 private:
  friend class ResourceIndex;
  friend std::unique_ptr<ScriptableObject> LoadDataAsset(World&, const nlohmann::json&, const std::string&,
                                                         const std::string&);
  friend struct DataAssetType;
  const DataAssetType* _type = nullptr;
};

struct DataAssetType {
  std::string name;  ///< dotted name; "" when never registered
  std::type_index typeIndex = typeid(void);
  std::unique_ptr<ScriptableObject> (*create)() = nullptr;
  std::vector<FieldInfo> fields;
  void* (*self)(ScriptableObject*) = nullptr;

  template <class T>
  static const DataAssetType& Of();
  /// By dotted name or unique last segment; null if none.
  [[nodiscard]] static const DataAssetType* Find(std::string_view name);
  static void Register(const DataAssetType& type);
};

template <class T>
const DataAssetType& DataAssetType::Of() {
  static const DataAssetType type = [] {
    DataAssetType t;
    t.typeIndex = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.create = []() -> std::unique_ptr<ScriptableObject> { return std::make_unique<T>(); };
    }
    t.self = [](ScriptableObject* o) -> void* { return static_cast<T*>(o); };
    if constexpr (Describable<T>) {
      Fields<T> f(t.fields);
      T::Describe(f);
    }
    return t;
  }();
  return type;
}

template <class T>
std::unique_ptr<T> ScriptableObject::CreateInstance() {
  auto made = std::make_unique<T>();
  made->_type = &DataAssetType::Of<T>();
  return made;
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

#define TUMBO_DATA_ASSET_CAT2(a, b) a##b
#define TUMBO_DATA_ASSET_CAT(a, b) TUMBO_DATA_ASSET_CAT2(a, b)
/// Registers a data-asset type under its dotted name; use once, in a .cpp.
#define TUMBO_DATA_ASSET(Type, Name)                                                         \
  static const ::engine::detail::DataAssetRegistrar<Type> TUMBO_DATA_ASSET_CAT(tumbo_asset_, \
                                                                               __COUNTER__)(Name)
