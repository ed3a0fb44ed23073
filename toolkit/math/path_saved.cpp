/*
 * Declares `PathSaved` to the engine as a data asset type.
 */
#include "toolkit/math/path_saved.hpp"

namespace Oskavel::Tools {

TUMBO_DATA_ASSET(PathSaved, "Oskavel.Tools.PathSaved");

}  // namespace Oskavel::Tools
