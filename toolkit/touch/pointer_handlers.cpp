/*
 * Edits and calls a handler list. Invoke walks a copy while Remove drops dead or throwing handlers
 * from the live list.
 */
#include "toolkit/touch/pointer_handlers.hpp"

#include <algorithm>

namespace Oskavel::Tools {

bool PointerHandlers::Remove(const PointerHandler& handler) {
  const auto it = std::find(_handlers.rbegin(), _handlers.rend(), handler);
  if (it == _handlers.rend()) return false;
  // The base of a reverse iterator lies one past its element, hence the extra step: in A, B, A
  // removing A erases index 2.
  _handlers.erase(std::next(it).base());
  return true;
}

int PointerHandlers::Count(const PointerHandler& handler) const {
  return static_cast<int>(std::count(_handlers.begin(), _handlers.end(), handler));
}

void PointerHandlers::Invoke(PointerData& data) {
  if (_handlers.empty()) return;
  const std::vector<PointerHandler> snapshot = _handlers;
  for (const PointerHandler& handler : snapshot) {
    if (!handler.alive()) {
      Remove(handler);
      continue;
    }
    try {
      handler(data);
    } catch (...) {
      // A failing handler leaves the list silently.
      Remove(handler);
    }
  }
}

}  // namespace Oskavel::Tools
