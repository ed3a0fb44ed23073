#pragma once
/// `TriggerTracker`: turns the set of touching collider pairs of each physics
/// step into enter, stay and exit transitions.
///
/// Once per step the scene hands over every pair that truly touches. A pair
/// that was not touching after the previous step enters, one that was stays,
/// and one that no longer touches exits. Pairs handed over as quiet touch
/// too, but a quiet pair that was touching gives no stay (a pair at rest). `Forget` makes every pair of a
/// disabled or destroyed collider exit with the next update, even though the
/// collider is gone from the scene. The transitions of one update are sorted
/// by pair (smaller id first, then the other id, solid before trigger); for
/// one pair an exit comes before an enter, so a collider that is disabled and
/// enabled again between two steps exits and enters again.

#include <span>
#include <vector>

#include "engine/physics/physics_types.hpp"

namespace engine {

struct PairTransition {
  ContactPhase phase = ContactPhase::Enter;
  ColliderPair pair;
  friend bool operator==(const PairTransition&, const PairTransition&) = default;
};

class TriggerTracker {
 public:
  /// Replaces the touching set with `touching` (any order; duplicates count
  /// once) and appends the step's transitions to `out` in the order above.
  /// `quiet` (sorted) lists the pairs of `touching` that give no stay.
  void Update(std::vector<ColliderPair> touching, std::vector<PairTransition>& out,
              std::span<const ColliderPair> quiet = {});
  /// Every pair with `collider` exits at the next `Update`.
  void Forget(ColliderId collider);
  /// The pairs touching after the last update, sorted.
  [[nodiscard]] const std::vector<ColliderPair>& Touching() const { return _touching; }
  /// An empty vector holding the storage of the set the last update replaced:
  /// filled with the next step's pairs, updates allocate nothing once warm.
  [[nodiscard]] std::vector<ColliderPair> TakeStorage();

 private:
  std::vector<ColliderPair> _touching;
  std::vector<ColliderPair> _forgotten;
  std::vector<ColliderPair> _spare;
};

}  // namespace engine
