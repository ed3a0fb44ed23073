// Reading a store file. The first byte chooses how the rest becomes the file:
// even, it is the file's enciphered content as it stands; odd, it is the
// plain document, enciphered with the file's key first, so that the fuzzer
// reaches the XML reader and the entry lookups behind the cipher. Whatever
// loaded is then written back, which takes the writer through hostile
// documents too.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/md5.hpp"
#include "toolkit/persistence/save.hpp"

namespace {

namespace fs = std::filesystem;

fs::path& Root() {
  static fs::path root;
  return root;
}

constexpr const char* kName = "-20481";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  // fsync is free on a memory file system, and every reset writes a store.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "tumbo-fuzz-save-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) abort();
  Root() = pattern;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
  });
  engine::Application::SetPersistentDataPath(Root() / "data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path store = Root() / "store";
  fs::remove_all(store);
  fs::create_directories(store);
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) {
    const std::string identity = Save::applicationIdentity();
    const size_t half = identity.size() / 2;
    const engine::Md5Digest key = engine::Md5(identity.substr(0, half) + kName + identity.substr(half));
    bytes = Save::EncryptData(bytes, key);
  }
  std::ofstream(store / kName, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::string path = store.string();
  Save::Load(path);
  (void)Save::GetEntry<bool>(path, "a");
  (void)Save::GetEntry<int32_t>(path, "b");
  (void)Save::GetEntry<std::string>(path, "c");
  (void)Save::GetEntry<double>(path, "saves");
  Save::SetEntry(path, "b", int32_t{1});
  if (!Save::SaveData()) abort();
  Save::Unload(path);
  return 0;
}
