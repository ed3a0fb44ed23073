#pragma once
/// `CollisionMatrix`: which of the 32 layers collide with which. Symmetric;
/// every pair collides until told otherwise.

#include <array>
#include <cstdint>

namespace engine {

class CollisionMatrix {
 public:
  static constexpr int kLayerCount = 32;

  /// Stops (`ignore` true) or restores collisions between layers `a` and `b`.
  /// Layers outside [0, 32) are ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore = true) {
    if (!Valid(a) || !Valid(b)) return;
    if (ignore) {
      _rows[a] &= ~(1u << b);
      _rows[b] &= ~(1u << a);
    } else {
      _rows[a] |= 1u << b;
      _rows[b] |= 1u << a;
    }
  }
  [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const {
    return Valid(a) && Valid(b) && (_rows[a] & (1u << b)) == 0;
  }
  /// The layers that layer `a` collides with, as a mask.
  [[nodiscard]] uint32_t Mask(int a) const { return Valid(a) ? _rows[a] : 0u; }
  [[nodiscard]] bool Collide(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }

 private:
  [[nodiscard]] static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }
  std::array<uint32_t, kLayerCount> _rows = Filled();
  static constexpr std::array<uint32_t, kLayerCount> Filled() {
    std::array<uint32_t, kLayerCount> rows{};
    rows.fill(0xffffffffu);
    return rows;
  }
};

}  // namespace engine
