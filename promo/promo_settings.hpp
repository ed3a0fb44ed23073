#pragma once
/// Settings of the promotion downloads, process-wide (tumbo's
/// --promo-server option, tests). A test that changes one restores it.

#include <cstddef>
#include <string>

namespace Oskavel::TumboPub {

struct PromoSettings {
  /// The promotion server's base URL, ending with "/"; "" when none is set
  /// (then no promotion is fetched from a server).
  static inline std::string serverUrl;
  /// Seconds a request may take before it fails.
  static inline double requestTimeoutSeconds = 30;
  /// The largest body of one request, and so of one cached file.
  static inline size_t maxRequestBytes = size_t{64} << 20;
};

}  // namespace Oskavel::TumboPub
