#pragma once
/// `IResetable`: a level object that returns to the state it had when the
/// pastry last passed the checkpoint it registered with. Implementers are
/// components, so a checkpoint holds them by handle.

namespace Oskavel::TumboKruffel {

class IResetable {
 public:
  virtual ~IResetable() = default;
  virtual void Reset() = 0;
};

}  // namespace Oskavel::TumboKruffel
