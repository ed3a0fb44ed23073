/*
 * Keeps the volumes in one function-local static that starts empty; the setter replaces it and the
 * getter returns a copy.
 */
#include "engine/platform/external_storage.hpp"

namespace engine {
namespace {

std::vector<StorageVolume>& Volumes() {
  static std::vector<StorageVolume> volumes;
  return volumes;
}

}  // namespace

std::vector<StorageVolume> ExternalFilesDirs() { return Volumes(); }

void SetExternalFilesDirsForTests(std::vector<StorageVolume> volumes) { Volumes() = std::move(volumes); }

}  // namespace engine
