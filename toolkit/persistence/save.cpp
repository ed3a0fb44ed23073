#include "toolkit/persistence/save.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/external_storage.hpp"
#include "engine/platform/random_bytes.hpp"
#include "engine/platform/whole_file.hpp"
#include "engine/text/unicode.hpp"
#include "engine/xml/xml_document.hpp"

namespace fs = std::filesystem;

namespace {

/// A scratch file is named after the store file it becomes with this suffix:
/// never a store file name, nor one that a user picks by chance.
constexpr std::string_view kScratchSuffix = ".scratch";

/// Documents nested deeper are written without indentation, so that their
/// text grows with the document and not with the square of its depth.
constexpr int kIndentedDepth = 8;

/// New names drawn for a write whose scratch file names are all taken.
constexpr int kNameAttempts = 8;

/// The largest write buffer kept for the next write.
constexpr size_t kKeptBuffer = size_t{1} << 20;

/// The decimal text of a signed 32-bit number exactly as the store writes it.
bool IsStoreFileName(std::string_view name) {
  const bool negative = !name.empty() && name[0] == '-';
  const std::string_view digits = name.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && (digits.size() > 1 || negative)))
    return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return negative ? value <= 2147483648LL : value <= 2147483647LL;
}

bool IsScratchFileName(std::string_view name) {
  return name.ends_with(kScratchSuffix) &&
         IsStoreFileName(name.substr(0, name.size() - kScratchSuffix.size()));
}

/// The directory's store files, newest first (ties by name, so the order is
/// stable). A listing, or a store file whose type or time cannot be read,
/// throws: nothing is known of the store then.
std::vector<fs::path> StoreFiles(const std::string& directory) {
  struct Candidate {
    fs::file_time_type time;
    fs::path file;
  };
  std::vector<Candidate> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (!IsStoreFileName(entry.path().filename().native()) || !entry.is_regular_file()) continue;
    found.push_back({entry.last_write_time(), entry.path()});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return a.time != b.time ? a.time > b.time : a.file < b.file;
  });
  std::vector<fs::path> files;
  for (Candidate& c : found) files.push_back(std::move(c.file));
  return files;
}

/// Removes the directory's store files other than `keep`, and scratch files
/// left by interrupted writes. Failures are left alone: a stale store file is
/// older than the current one and loses to it.
void RemoveStoreFiles(const std::string& directory, const fs::path& keep) {
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    const std::string name = file.filename().string();
    std::error_code ignored;
    if (file != keep && (IsStoreFileName(name) || IsScratchFileName(name)) && it->is_regular_file(ignored)) {
      fs::remove(file, ignored);
    }
  }
}

/// The depth of the document's deepest element (the root element is at 1),
/// or the first depth found above `limit`. Without recursion: a hostile
/// document may nest deeper than the stack allows.
int Nesting(const pugi::xml_document& doc, int limit) {
  int deepest = 0;
  int depth = 1;
  for (pugi::xml_node node = doc.first_child(); node;) {
    if (node.type() == pugi::node_element && depth > deepest) {
      deepest = depth;
      if (deepest > limit) break;
    }
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      ++depth;
      continue;
    }
    while (depth > 0 && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (depth == 0) break;
    node = node.next_sibling();
  }
  return deepest;
}

/// Writes into `text` the document's text as `engine::WriteXml` writes it,
/// completed with zero bytes to whole cipher blocks; without indentation
/// unless `indented`.
void StoreText(const pugi::xml_document& doc, bool indented, std::vector<uint8_t>& text) {
  struct Collect : pugi::xml_writer {
    explicit Collect(std::vector<uint8_t>& out) : bytes(out) {}
    void write(const void* data, size_t size) override {
      const auto* begin = static_cast<const uint8_t*>(data);
      bytes.insert(bytes.end(), begin, begin + size);
    }
    std::vector<uint8_t>& bytes;
  } writer(text);
  text.clear();
  doc.save(writer, "  ", indented ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
  constexpr size_t kBlock = engine::AesCipher::kBlockSize;
  text.resize((text.size() + kBlock - 1) / kBlock * kBlock, 0);
}

void MakeEmpty(pugi::xml_document& xml) {
  xml.reset();
  pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  declaration.append_attribute("standalone") = "yes";
  xml.append_child("saves");
}

}  // namespace

Save::StoreFile Save::_mainFile;
std::map<std::string, Save::StoreFile> Save::_saveFiles;

void Save::Load() {
  if (init) return;
  init = true;
  path = engine::Application::persistentDataPath() + "/save/";
  Cipher();
  LoadStore(saveXml, path, _mainFile);
}

void Save::Load(std::string directory) {
  if (!init) Load();
  const std::string key = Key(std::move(directory));
  if (key.empty()) {
    engine::Log::Error("Save: an extra store needs a directory path");
    return;
  }
  if (saves.contains(key)) return;
  LoadStore(saves[key], key, _saveFiles[key]);
}

bool Save::IsLoaded(std::string directory) { return saves.contains(Key(std::move(directory))); }

void Save::Unload(std::string directory) {
  const std::string key = Key(std::move(directory));
  saves.erase(key);
  _saveFiles.erase(key);
}

void Save::LoadStore(pugi::xml_document& xml, const std::string& directory, StoreFile& store) {
  store = {};
  const auto leaveUnread = [&](const std::string& what) {
    engine::Log::Error("Save store in " + directory + what);
    MakeEmpty(xml);
    store = {.file = {}, .unread = true};
  };
  std::vector<fs::path> files;
  std::string problems;
  try {
    fs::create_directories(directory);
    files = StoreFiles(directory);
    for (const fs::path& file : files) {
      try {
        store.indented = LoadSave(xml, file) <= kIndentedDepth;
        store.file = file;
        if (!problems.empty()) engine::Log::Error("Save: skipped unreadable store files: " + problems);
        return;
      } catch (const engine::ContentError& e) {
        problems += problems.empty() ? "" : "; ";
        problems += e.what();
      }
    }
  } catch (const std::exception& e) {
    // Not the files' fault: they are kept for a later attempt.
    leaveUnread(std::string(" could not be read, its files are kept and it is not written until it reads: ") +
                e.what());
    return;
  }
  try {
    if (!files.empty()) {
      engine::Log::Error("Save store in " + directory + " is unreadable and is reset: " + problems);
      RemoveStoreFiles(directory, {});
    }
    store.file = MakeNewSave(xml, directory);
    (void)LoadSave(xml, store.file);
  } catch (const std::exception& e) {
    leaveUnread(std::string(" could not be created, it stays empty and is not written until it can be: ") +
                e.what());
  }
}

int Save::LoadSave(pugi::xml_document& xml, const fs::path& file) {
  const std::vector<uint8_t> bytes = engine::ReadWholeFile(file, maxStoreFileSize());
  if (bytes.size() % engine::AesCipher::kBlockSize != 0) {
    throw engine::ContentError(file.string(), "length " + std::to_string(bytes.size()),
                               "an enciphered store is a whole number of 16-byte blocks");
  }
  const engine::Md5Digest key = GSK(file);
  engine::LoadXml(xml, DecryptData(bytes, key), file.string());
  const int depth = Nesting(xml, kMaxNesting);
  if (depth > kMaxNesting) {
    xml.reset();
    throw engine::ContentError(file.string(), "depth " + std::to_string(depth),
                               "elements nested deeper than " + std::to_string(kMaxNesting) + " levels");
  }
  return depth;
}

fs::path Save::MakeNewSave(pugi::xml_document& xml, const std::string& directory) {
  MakeEmpty(xml);
  return WriteStore(directory, xml, StoreFile{});
}

fs::path Save::WriteStore(const std::string& directory, const pugi::xml_document& doc,
                          const StoreFile& store) {
  struct Release {
    ~Release() {
      if (_buffer.capacity() > kKeptBuffer) std::vector<uint8_t>().swap(_buffer);
    }
  } release;
  StoreText(doc, store.indented, _buffer);
  if (_buffer.size() > maxStoreFileSize()) {
    throw engine::Error("Save store in " + directory + " is not written: its " +
                        std::to_string(_buffer.size()) + " bytes exceed the store file size limit of " +
                        std::to_string(maxStoreFileSize()));
  }
  // A directory that went missing is made again rather than never written.
  fs::create_directories(directory);
  for (int attempt = 1;; ++attempt) {
    const fs::path file = fs::path(directory) / std::to_string(engine::RandomInt32());
    fs::path scratch = file;
    scratch += kScratchSuffix;
    const engine::Md5Digest key = GSK(file);
    engine::AesCipher& cipher = Cipher();
    cipher.SetKey(key);
    cipher.SetIV(key);
    cipher.EncryptInPlace(_buffer);
    // The new file is whole and on disk before any old one goes; a new name
    // equal to the old one simply replaces it.
    if (engine::WriteNewFile(file, _buffer, scratch)) {
      RemoveStoreFiles(directory, file);
      return file;
    }
    if (attempt == kNameAttempts) {
      throw engine::Error("Save store in " + directory +
                          " is not written: every scratch file name drawn is taken");
    }
    StoreText(doc, store.indented, _buffer);  // to encipher again under the next name
  }
}

bool Save::SaveData() {
  Load();
  bool result = SaveData(path, saveXml, _mainFile);
  for (auto& [key, doc] : saves) result = SaveData(key, doc, _saveFiles[key]) && result;
  return result;
}

bool Save::SaveData(const std::string& directory, pugi::xml_document& doc, StoreFile& store) {
  if (store.unread && !Reread(directory, doc, store)) {
    engine::Log::Error("Save store in " + directory + " is not written: it has not been read");
    return false;
  }
  try {
    store.file = WriteStore(directory, doc, store);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    engine::Log::Info("Save might be corrupted");
    return false;
  }
}

bool Save::Reread(const std::string& directory, pugi::xml_document& doc, StoreFile& store) {
  pugi::xml_document read;
  StoreFile again;
  LoadStore(read, directory, again);
  if (again.unread) return false;
  if (store.cleared) {
    again.indented = true;
  } else {
    // The entries set while the store was unread go over the ones read.
    for (pugi::xml_node entry = Root(doc).first_child(); entry; entry = entry.next_sibling()) {
      if (entry.type() == pugi::node_element) SetText(Root(read), entry.name(), entry.text().get());
    }
    doc.reset(read);
  }
  store = again;
  return true;
}

void Save::SaveClear() {
  Load();
  const auto clear = [](const pugi::xml_document& doc) {
    pugi::xml_node root = Root(doc);
    while (root.first_child()) root.remove_child(root.first_child());
    while (root.first_attribute()) root.remove_attribute(root.first_attribute());
  };
  clear(saveXml);
  _mainFile.cleared = _mainFile.unread;
  for (const auto& [key, doc] : saves) {
    clear(doc);
    StoreFile& store = _saveFiles[key];
    store.cleared = store.unread;
  }
  SaveData();
}

std::vector<uint8_t> Save::EncryptData(std::span<const uint8_t> buffer, std::span<const uint8_t> key) {
  engine::AesCipher& cipher = Cipher();
  cipher.SetKey(key);
  cipher.SetIV(key);
  return cipher.Encrypt(buffer);
}

std::vector<uint8_t> Save::DecryptData(std::span<const uint8_t> buffer, std::span<const uint8_t> key) {
  engine::AesCipher& cipher = Cipher();
  cipher.SetKey(key);
  cipher.SetIV(key);
  return cipher.Decrypt(buffer);
}

std::string Save::GetExternalFilesDir(bool sdCard) {
  for (const engine::StorageVolume& volume : engine::ExternalFilesDirs()) {
    if (sdCard ? volume.removable && !volume.emulated : volume.emulated) return volume.path;
  }
  return engine::Application::persistentDataPath();
}

std::string Save::applicationIdentity() {
  if (_identity) return *_identity;
  if (const char* text = std::getenv("TUMBO_SAVE_IDENTITY"); text != nullptr && text[0] != '\0') return text;
  return std::string(kDefaultApplicationIdentity);
}

void Save::SetApplicationIdentity(std::string identity) { _identity = std::move(identity); }

size_t Save::maxStoreFileSize() { return _maxFileSize; }

void Save::SetMaxStoreFileSize(size_t bytes) { _maxFileSize = bytes; }

void Save::ResetForTests() {
  init = false;
  saveXml.reset();
  aes.reset();
  path.clear();
  saves.clear();
  _mainFile = {};
  _saveFiles.clear();
  _identity.reset();
  _maxFileSize = kDefaultMaxStoreFileSize;
}

engine::Md5Digest Save::GSK(const fs::path& file) {
  // The name goes in the middle of the identity counted in UTF-16 code
  // units, as the store's key has always been built.
  const std::u16string identity = engine::Utf8ToUtf16(applicationIdentity());
  const size_t half = identity.size() / 2;
  const std::string text = engine::Utf16ToUtf8(std::u16string_view(identity).substr(0, half)) +
                           file.filename().string() +
                           engine::Utf16ToUtf8(std::u16string_view(identity).substr(half));
  return engine::Md5(text);
}

engine::AesCipher& Save::Cipher() {
  if (!aes) aes.emplace();
  return *aes;
}

std::string Save::Key(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

pugi::xml_document* Save::Find(const std::string& directory) {
  const auto it = saves.find(Key(directory));
  return it == saves.end() ? nullptr : &it->second;
}

pugi::xml_node Save::Root(const pugi::xml_document& doc) {
  pugi::xml_node root = doc.last_child();
  while (root && root.type() != pugi::node_element) root = root.previous_sibling();
  return root;
}

pugi::xml_node Save::GetNodeWithName(pugi::xml_node from, const std::string& name) {
  // Depth first in document order, without recursion: a hostile document may
  // nest deeper than the stack allows.
  for (pugi::xml_node node = from.first_child(); node;) {
    if (node.type() == pugi::node_element && name == node.name()) return node;
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node != from && !node.next_sibling()) node = node.parent();
    if (node == from) break;
    node = node.next_sibling();
  }
  return {};
}

void Save::SetText(pugi::xml_node from, const std::string& name, const std::string& text) {
  if (!engine::IsXmlName(name)) throw engine::Error("not an XML element name");
  pugi::xml_node node = GetNodeWithName(from, name);
  if (!node) {
    node = from.append_child(name.c_str());
  }
  while (node.first_child()) node.remove_child(node.first_child());
  node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void Save::LogRefused(const std::string& name, const char* reason) {
  engine::Log::Error("Save: entry \"" + name + "\" refused: " + reason);
}

void Save::LogUnreadable(const std::string& name, const char* reason) {
  engine::Log::Error("Save: entry \"" + name + "\" cannot be read, default used: " + reason);
}
