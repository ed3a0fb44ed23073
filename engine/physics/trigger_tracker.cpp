/*
 * Compares two sorted pair lists, the set kept from the last update and the new one, in a single
 * merge walk that yields the transitions. Forget moves pairs out of the kept set between updates,
 * so the next Update reports their exits first and sees them as new if they still touch. The
 * replaced set's storage goes back to the caller through TakeStorage.
 */
#include "engine/physics/trigger_tracker.hpp"

#include <algorithm>

namespace engine {

namespace {
int PhaseRank(ContactPhase phase) {
  switch (phase) {
    case ContactPhase::Exit:
      return 0;
    case ContactPhase::Enter:
      return 1;
    case ContactPhase::Stay:
      return 2;
  }
  return 0;
}
}  // namespace

void TriggerTracker::Update(std::vector<ColliderPair> touching, std::vector<PairTransition>& out,
                            std::span<const ColliderPair> quiet) {
  if (!std::is_sorted(touching.begin(), touching.end())) std::sort(touching.begin(), touching.end());
  touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

  const size_t first = out.size();
  for (const ColliderPair& pair : _forgotten) out.push_back({ContactPhase::Exit, pair});
  const bool forgotten = !_forgotten.empty();
  _forgotten.clear();

  auto previous = _touching.begin();
  auto current = touching.begin();
  while (previous != _touching.end() || current != touching.end()) {
    // With 1-2 and 1-3 kept and 1-3 and 1-4 new, this gives exit 1-2, stay 1-3, enter 1-4.
    if (current == touching.end() || (previous != _touching.end() && *previous < *current)) {
      out.push_back({ContactPhase::Exit, *previous++});
    } else if (previous == _touching.end() || *current < *previous) {
      out.push_back({ContactPhase::Enter, *current++});
    } else {
      if (!std::binary_search(quiet.begin(), quiet.end(), *current))
        out.push_back({ContactPhase::Stay, *current});
      ++current;
      ++previous;
    }
  }
  // The walk above is in pair order; forgotten pairs are not.
  if (forgotten) {
    // Sorts from `first` on, so transitions already in `out` keep their places.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const PairTransition& x, const PairTransition& y) {
                if (x.pair != y.pair) return x.pair < y.pair;
                return PhaseRank(x.phase) < PhaseRank(y.phase);
              });
  }
  _spare = std::move(_touching);
  _touching = std::move(touching);
}

std::vector<ColliderPair> TriggerTracker::TakeStorage() {
  std::vector<ColliderPair> storage = std::move(_spare);
  storage.clear();
  return storage;
}

void TriggerTracker::Forget(ColliderId collider) {
  // The stable partition keeps the remaining pairs sorted, as the merge in Update needs. Moved
  // pairs leave the set, so forgetting their other collider too cannot add a second exit.
  auto gone = std::stable_partition(_touching.begin(), _touching.end(), [&](const ColliderPair& pair) {
    return pair.a != collider && pair.b != collider;
  });
  _forgotten.insert(_forgotten.end(), gone, _touching.end());
  _touching.erase(gone, _touching.end());
}

}  // namespace engine
