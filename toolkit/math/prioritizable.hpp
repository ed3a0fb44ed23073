#pragma once
/// Elements that rank themselves against others of their type, for
/// `PriorityQueue<T>`.

#include <cstdint>

namespace Oskavel::Tools {

template <typename T>
class IPrioritizable {
 public:
  virtual ~IPrioritizable() = default;
  /// Positive when this element ranks after `other`; zero or negative
  /// otherwise.
  [[nodiscard]] virtual int32_t Prioritize(const T& other) const = 0;
};

}  // namespace Oskavel::Tools
