#pragma once
/// The application's external files directories, one per storage volume, as
/// the Android runtime reports them (`getExternalFilesDirs` with the
/// volume's `isExternalStorageRemovable` and `isExternalStorageEmulated`).
/// Desktop builds have no Android runtime and report no volume unless a test
/// sets them.

#include <string>
#include <vector>

namespace engine {

struct StorageVolume {
  /// Absolute path of the application's files directory on the volume.
  std::string path;
  /// A card that can be taken out.
  bool removable = false;
  /// Storage that the system emulates on internal memory.
  bool emulated = false;
};

/// The volumes in the runtime's order; empty when there is no Android runtime.
[[nodiscard]] std::vector<StorageVolume> ExternalFilesDirs();

/// Replaces the reported volumes (tests); an empty list restores the default.
void SetExternalFilesDirsForTests(std::vector<StorageVolume> volumes);

}  // namespace engine
