/*
 * Picks the source folder on each call; a `TUMBO_SOURCE_DIR` that is set but empty counts as
 * unset.
 */
#include "engine/app/source_tree.hpp"

#include <cstdlib>

#include "tumbo_source_dir.hpp"

namespace engine {

std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("TUMBO_SOURCE_DIR"); dir != nullptr && dir[0] != '\0') return dir;
  return kTumboSourceDir;
}

std::filesystem::path DemoContentDir() { return SourceDir() / "content"; }

}  // namespace engine
