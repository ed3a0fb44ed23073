#pragma once
/// Where this build's source tree is: the default content folder of `tumbo`
/// and of the demo tests. `$TUMBO_SOURCE_DIR` overrides the folder the build
/// was configured in. Only source_tree.cpp sees the configured path, so the
/// rest of the build does not depend on where the tree was cloned.

#include <filesystem>

namespace engine {

[[nodiscard]] std::filesystem::path SourceDir();
/// `SourceDir() / "content"`.
[[nodiscard]] std::filesystem::path DemoContentDir();

}  // namespace engine
