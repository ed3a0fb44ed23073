// tumbo-bundle: writes an asset bundle (docs/asset_bundles.md) from a folder.
//
//     tumbo-bundle FOLDER BUNDLE
//
// The entries are `engine::ReadBundleFolder(FOLDER)`: a name the format
// refuses (a hidden file, a ":" or "\") or malformed JSON in a ".prefab" or
// ".json" file stops the tool and BUNDLE is left as it was. Otherwise the
// bundle replaces BUNDLE whole (`engine::ReplaceFile`).

#include <iostream>

#include "engine/content/bundle.hpp"
#include "engine/platform/replace_file.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tumbo-bundle FOLDER BUNDLE\n";
    return 2;
  }
  try {
    const std::vector<engine::BundleInput> inputs = engine::ReadBundleFolder(argv[1]);
    engine::ReplaceFile(argv[2], engine::WriteBundle(inputs));
    std::cout << argv[2] << ": " << inputs.size() << " entries\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "tumbo-bundle: " << e.what() << "\n";
    return 1;
  }
}
