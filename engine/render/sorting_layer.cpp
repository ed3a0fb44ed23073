/*
 * Keeps one process-wide ordered list of layers and answers lookups by scanning it from the front,
 * so with duplicate ids or names the first entry wins.
 */
#include "engine/render/sorting_layer.hpp"

namespace engine {
namespace {
std::vector<SortingLayer::Layer>& List() {
  static std::vector<SortingLayer::Layer> layers{{"Default", 0}};
  return layers;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<Layer> layers) { List() = std::move(layers); }
const std::vector<SortingLayer::Layer>& SortingLayer::layers() { return List(); }

int SortingLayer::GetLayerValueFromID(int id) {
  for (size_t i = 0; i < List().size(); ++i) {
    if (List()[i].id == id) return static_cast<int>(i);
  }
  // Zero is also the first layer's position, so callers cannot tell an unknown id from it.
  return 0;
}

int SortingLayer::NameToID(const std::string& name) {
  for (const Layer& l : List()) {
    if (l.name == name) return l.id;
  }
  return 0;
}

std::string SortingLayer::IDToName(int id) {
  for (const Layer& l : List()) {
    if (l.id == id) return l.name;
  }
  return "";
}

}  // namespace engine
