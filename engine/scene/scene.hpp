#pragma once
/// A loaded scene. Objects belong to the scene of their root; the special
/// scene "DontDestroyOnLoad" holds objects kept across scene loads.

#include <string>

namespace engine {

struct Scene {
  int handle = 0;  ///< unique per load; 0 is "no scene"
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool isLoaded = false;

  [[nodiscard]] bool IsValid() const { return handle != 0; }
};

}  // namespace engine
