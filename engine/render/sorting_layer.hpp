#pragma once
/// Sorting layers: named groups of 2D renderers drawn in the order of the
/// list. A layer has a stable id (what renderers store) and a value (its
/// position in the list, what sorting compares). The list starts as
/// {"Default", id 0}; an unknown id sorts as value 0.

#include <string>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  struct Layer {
    std::string name;
    int id = 0;
  };
  /// Replaces the list; the order is the drawing order.
  static void SetLayers(std::vector<Layer> layers);
  [[nodiscard]] static const std::vector<Layer>& layers();
  [[nodiscard]] static int GetLayerValueFromID(int id);
  [[nodiscard]] static int NameToID(const std::string& name);
  [[nodiscard]] static std::string IDToName(int id);
};

}  // namespace engine
