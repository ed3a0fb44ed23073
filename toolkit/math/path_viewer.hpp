#pragma once
/// `PathViewer`: shows a saved path while the level is edited and recomputes
/// its polyline on demand. The flags and colours are the editor's drawing
/// settings; nothing at run time reads them.

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/math/path_saved.hpp"

namespace Oskavel::Tools {

class PathViewer : public engine::MonoBehaviour {
 public:
  engine::Handle<PathSaved> path;
  bool alwaysVisible = false;
  bool showPath = true;
  engine::Color pathColor{1, 1, 1, 1};
  bool showPreComputedPath = false;
  engine::Color computedPathColor{0.5f, 0.5f, 0.5f, 1};

  static void Describe(engine::Fields<PathViewer>& f);

  /// Recomputes the saved path's polyline; nothing without a path.
  void ComputePath();
};

}  // namespace Oskavel::Tools
