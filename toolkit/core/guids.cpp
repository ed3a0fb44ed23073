/*
 * Fills and queries tables of ids and names. Queries through the cached lists first rebuild them
 * when a length differs from `_data`, while `DefaultValue` reads `_data` directly.
 */
#include "toolkit/core/guids.hpp"

#include "engine/core/guid.hpp"

namespace Oskavel::Tools {

TUMBO_DATA_ASSET(GUIDData, "Oskavel.Tools.GUIDData");

GUID::GUID() : id(engine::NewGuid()) {}

GUID GUID::Unfilled() { return GUID(NoId{}); }

void GUIDs::Init() {
  // Lists of the right length are overwritten in place; otherwise new ones are made, which
  // invalidates references to the old elements.
  if (!_ids || _ids->size() != _data.size()) _ids.emplace(_data.size());
  if (!_names || _names->size() != _data.size()) _names.emplace(_data.size());
  for (size_t i = 0; i < _data.size(); ++i) {
    (*_ids)[i] = _data[i].id;
    (*_names)[i] = _data[i].name;
  }
}

bool GUIDs::Stale() const {
  return !_ids || !_names || _ids->size() != _data.size() || _names->size() != _data.size();
}

const std::vector<std::string>& GUIDs::GetIds() {
  if (Stale()) Init();
  return *_ids;
}

const std::vector<std::string>& GUIDs::GetNames() {
  if (Stale()) Init();
  return *_names;
}

std::string GUIDs::NameFromId(const std::string& id) {
  if (Stale()) Init();
  for (size_t i = 0; i < _ids->size(); ++i) {
    if ((*_ids)[i] == id) return (*_names)[i];
  }
  return "";
}

const GUID* GUIDs::DefaultValue() const {
  for (const GUID& g : _data) {
    // Points into `_data`, so adding or removing entries can invalidate it.
    if (g.id == _defaultValue) return &g;
  }
  return nullptr;
}

// Rebuilds unconditionally, so it also picks up entries edited in place.
void GUIDData::Init() { data.Init(); }

std::string GUIDSelect::Name() const {
  GUIDData* table = GUIDData::GetDefaultData();
  return table ? table->NameFromId(value) : std::string();
}

}  // namespace Oskavel::Tools
