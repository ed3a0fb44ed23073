#pragma once
/// GUID name tables: stable string ids with display names, for things the
/// level editor lets a designer pick by name.
///
/// `GUIDs` keeps `_ids` and `_names` as caches parallel to `_data`; they are
/// rebuilt whenever their length no longer matches `_data`, so a table that
/// grew is seen at the next query (an entry edited in place is not).

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/fields.hpp"
#include "toolkit/core/scriptable_override.hpp"

namespace Oskavel::Tools {

struct GUID {
  /// Display name.
  std::string name;
  /// A fresh GUID when made in code; as stored when loaded from a file.
  std::string id;

  GUID();
  /// An entry about to be filled from data: draws no id.
  [[nodiscard]] static GUID Unfilled();
  [[nodiscard]] const std::string& ID() const { return id; }

  static void Describe(engine::Fields<GUID>& f) { f.Add("name", &GUID::name).Add("id", &GUID::id); }

 private:
  struct NoId {};
  explicit GUID(NoId) {}
};

class GUIDs {
 public:
  /// The entries, set in the editor.
  std::vector<GUID> _data;
  /// Id of the default entry.
  std::string _defaultValue;

  /// Rebuilds `_ids` and `_names` from `_data`.
  void Init();
  [[nodiscard]] const std::vector<std::string>& GetIds();
  [[nodiscard]] const std::vector<std::string>& GetNames();
  /// The name of the first entry with this id; "" when there is none.
  [[nodiscard]] std::string NameFromId(const std::string& id);
  /// The entry whose id is `_defaultValue`, or null.
  [[nodiscard]] const GUID* DefaultValue() const;

  static void Describe(engine::Fields<GUIDs>& f) {
    f.Add("_data", &GUIDs::_data).Add("_defaultValue", &GUIDs::_defaultValue);
  }

 private:
  [[nodiscard]] bool Stale() const;

  std::optional<std::vector<std::string>> _names;
  std::optional<std::vector<std::string>> _ids;
};

/// The game-wide table of names for `GUIDSelect` ids is the default asset.
class GUIDData : public ScriptableOverride<GUIDData> {
 public:
  GUIDs data;

  void Init() override;
  [[nodiscard]] std::string NameFromId(const std::string& id) { return data.NameFromId(id); }
  [[nodiscard]] const std::vector<std::string>& GetNames() { return data.GetNames(); }
  [[nodiscard]] const std::vector<std::string>& GetIds() { return data.GetIds(); }

  static void Describe(engine::Fields<GUIDData>& f) {
    f.Inherit<ScriptableOverride<GUIDData>>();
    f.Add("data", &GUIDData::data);
  }
};

/// A GUID id picked in the editor.
struct GUIDSelect {
  std::string value;

  /// The display name of `value` in the default `GUIDData`; "" when there is
  /// no such table or the id is not in it.
  [[nodiscard]] std::string Name() const;

  static void Describe(engine::Fields<GUIDSelect>& f) { f.Add("value", &GUIDSelect::value); }
};

}  // namespace Oskavel::Tools
