#pragma once
/// `FaceCam`: each frame turns its object so that its forward axis points at
/// the main camera, world up kept up; nothing without a main camera or when
/// the camera sits at the object's position.

#include "engine/scene/component.hpp"

namespace Oskavel::TumboKruffel {

class FaceCam : public engine::MonoBehaviour {
 public:
  void Update() override;
};

}  // namespace Oskavel::TumboKruffel
