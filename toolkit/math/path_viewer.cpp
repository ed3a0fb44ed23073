/*
 * Lists the viewer's fields by name for the engine and leaves recomputing to the curve inside the
 * saved asset.
 */
#include "toolkit/math/path_viewer.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(PathViewer, "Oskavel.Tools.PathViewer");

void PathViewer::Describe(engine::Fields<PathViewer>& f) {
  f.Add("path", &PathViewer::path)
      .Add("alwaysVisible", &PathViewer::alwaysVisible)
      .Add("showPath", &PathViewer::showPath)
      .Add("pathColor", &PathViewer::pathColor)
      .Add("showPreComputedPath", &PathViewer::showPreComputedPath)
      .Add("computedPathColor", &PathViewer::computedPathColor);
}

void PathViewer::ComputePath() {
  // Works on the asset's own curve through the handle, not on a copy.
  if (PathSaved* saved = path.Get()) saved->path.ComputePath();
}

}  // namespace Oskavel::Tools
