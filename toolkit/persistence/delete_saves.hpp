#pragma once
/// A scene component whose `DeleteAll`, bound to a UI control by the scene,
/// empties the main store and every loaded extra store and writes them.

#include "engine/scene/component.hpp"

namespace Oskavel::TumboKruffel {

class DeleteSaves : public engine::Component {
 public:
  /// `Save::SaveClear()`.
  void DeleteAll();
};

}  // namespace Oskavel::TumboKruffel
