// Writing a 1,000-entry store against enciphering the same bytes with
// libcrypto and writing and flushing them to a file.
//
// BM_SaveData: `Save::SaveData()`, which serialises the document, draws a new
// name, derives its key, enciphers, writes a scratch file created
// exclusively, renames it to the new name, flushes the file and the
// directory, and removes the old store file.
// BM_EncipherWriteFlush: the fastest way to encipher, write and flush the
// same bytes (the store file's plaintext, padding included): AES-128-CBC
// straight from libcrypto into a buffer made once, then one write to a file
// truncated in place and one fsync. What the store does beyond it (the XML
// text, the key, the new name and the old file's removal) is what the ratio
// measures.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/application.hpp"
#include "engine/platform/whole_file.hpp"
#include "support/ratio.hpp"
#include "toolkit/persistence/save.hpp"

namespace {

namespace fs = std::filesystem;

struct Store {
  Store() {
    dir = fs::temp_directory_path() / ("tumbo-bench-save-" + std::to_string(getpid()));
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    Save::ResetForTests();
    for (int i = 0; i < 1000; ++i) {
      const std::string name = "entry" + std::to_string(i);
      if (i % 3 == 0) Save::SetEntry(name, i * 7);
      if (i % 3 == 1) Save::SetEntry(name, i % 2 == 0);
      if (i % 3 == 2) Save::SetEntry(name, "level " + std::to_string(i) + " finished");
    }
    Save::SaveData();
    for (const auto& entry : fs::directory_iterator(dir / "save")) {
      const std::vector<uint8_t> cipher = engine::ReadWholeFile(entry.path());
      plain = Save::DecryptData(cipher, std::vector<uint8_t>(16, 0));  // same length as the text
    }
  }
  ~Store() {
    Save::ResetForTests();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir;
  std::vector<uint8_t> plain;
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_SaveData(benchmark::State& state) {
  TheStore();
  for (auto _ : state) benchmark::DoNotOptimize(Save::SaveData());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheStore().plain.size()));
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_EncipherWriteFlush(benchmark::State& state) {
  const std::vector<uint8_t>& plain = TheStore().plain;
  const fs::path file = TheStore().dir / "baseline";
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::vector<uint8_t> cipher(plain.size());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int written = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, key);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, cipher.data(), &written, plain.data(), static_cast<int>(plain.size()));
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, cipher.data(), cipher.size()));
    ::fsync(fd);
    ::close(fd);
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_EncipherWriteFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

TUMBO_RATIO(save_data_over_encipher_write_flush, "BM_SaveData", "BM_EncipherWriteFlush", "<=", 2);
