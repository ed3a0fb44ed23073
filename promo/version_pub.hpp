#pragma once
/// `VersionPub`: the promotion-content version. It names the server folder
/// and the cache sub-folder of the content.

namespace Oskavel::TumboPub {

struct VersionPub {
  static inline int version = 0;
};

}  // namespace Oskavel::TumboPub
