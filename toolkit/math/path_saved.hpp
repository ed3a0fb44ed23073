#pragma once
/// `PathSaved`: a data asset holding one `Curve`.
///     {"type": "Oskavel.Tools.PathSaved", "path": {"path": [...], "precision": 10}}

#include "engine/content/scriptable_object.hpp"
#include "toolkit/math/curve.hpp"

namespace Oskavel::Tools {

class PathSaved : public engine::ScriptableObject {
 public:
  Curve path;

  static void Describe(engine::Fields<PathSaved>& f) { f.Add("path", &PathSaved::path); }
};

}  // namespace Oskavel::Tools
