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

/// The scratch file of every write; a leftover one is never a store file.
constexpr const char* kScratchName = "temp";

/// The decimal text of a signed 32-bit number exactly as the store writes it.
bool IsStoreFileName(const std::string& name) {
  const bool negative = !name.empty() && name[0] == '-';
  const std::string_view digits = std::string_view(name).substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && (digits.size() > 1 || negative)))
    return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return negative ? value <= 2147483648LL : value <= 2147483647LL;
}

/// The directory's store files, newest first (ties by name, so the order is
/// stable).
std::vector<fs::path> StoreFiles(const std::string& directory) {
  struct Candidate {
    fs::file_time_type time;
    fs::path file;
  };
  std::vector<Candidate> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    std::error_code error;
    if (!entry.is_regular_file(error) || !IsStoreFileName(entry.path().filename().string())) continue;
    const fs::file_time_type time = entry.last_write_time(error);
    if (!error) found.push_back({time, entry.path()});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return a.time != b.time ? a.time > b.time : a.file < b.file;
  });
  std::vector<fs::path> files;
  for (Candidate& c : found) files.push_back(std::move(c.file));
  return files;
}

/// Removes the directory's store files other than `keep`, and the scratch
/// file. Failures are left alone: a stale store file is older than the
/// current one and loses to it.
void RemoveStoreFiles(const std::string& directory, const fs::path& keep) {
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    const std::string name = file.filename().string();
    std::error_code ignored;
    if (file != keep && it->is_regular_file(ignored) && (IsStoreFileName(name) || name == kScratchName)) {
      fs::remove(file, ignored);
    }
  }
}

void MakeEmpty(pugi::xml_document& xml) {
  xml.reset();
  pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  declaration.append_attribute("standalone") = "yes";
  xml.append_child("saves");
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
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
  try {
    fs::create_directories(directory);
    const std::vector<fs::path> files = StoreFiles(directory);
    std::string problems;
    for (const fs::path& file : files) {
      try {
        LoadSave(xml, file);
        store.file = file;
        if (!problems.empty()) engine::Log::Error("Save: skipped unreadable store files: " + problems);
        return;
      } catch (const engine::Error& e) {
        problems += problems.empty() ? "" : "; ";
        problems += e.what();
      }
    }
    if (!files.empty()) {
      engine::Log::Error("Save store in " + directory + " is unreadable and is reset: " + problems);
      RemoveStoreFiles(directory, {});
    }
    store.file = MakeNewSave(xml, directory);
    LoadSave(xml, store.file);
  } catch (const std::exception& e) {
    engine::Log::Error("Save store in " + directory +
                       " could not be created, it stays empty and is not written: " + e.what());
    MakeEmpty(xml);
    store = {.file = {}, .failed = true};
  }
}

void Save::LoadSave(pugi::xml_document& xml, const fs::path& file) {
  const std::vector<uint8_t> bytes = engine::ReadWholeFile(file);
  if (bytes.size() % engine::AesCipher::kBlockSize != 0) {
    throw engine::ContentError(file.string(), "length " + std::to_string(bytes.size()),
                               "an enciphered store is a whole number of 16-byte blocks");
  }
  const engine::Md5Digest key = GSK(file);
  engine::LoadXml(xml, DecryptData(bytes, key), file.string());
}

fs::path Save::MakeNewSave(pugi::xml_document& xml, const std::string& directory) {
  MakeEmpty(xml);
  return WriteStore(directory, xml, fs::path(directory) / kScratchName);
}

fs::path Save::WriteStore(const std::string& directory, const pugi::xml_document& doc,
                          const fs::path& oldFile) {
  const std::string text = engine::WriteXml(doc);
  const fs::path file = fs::path(directory) / std::to_string(engine::RandomInt32());
  const std::vector<uint8_t> bytes = EncryptData(Bytes(text), GSK(file));
  // A directory that went missing is made again rather than never written.
  fs::create_directories(directory);
  // The new file is whole and on disk before any old one goes; a new name
  // equal to the old one simply replaces it.
  engine::WriteWholeFile(file, bytes, fs::path(directory) / kScratchName);
  std::error_code ignored;
  if (!oldFile.empty() && oldFile != file) fs::remove(oldFile, ignored);
  RemoveStoreFiles(directory, file);
  return file;
}

bool Save::SaveData() {
  Load();
  bool result = SaveData(path, saveXml, _mainFile);
  for (auto& [key, doc] : saves) result = SaveData(key, doc, _saveFiles[key]) && result;
  return result;
}

bool Save::SaveData(const std::string& directory, const pugi::xml_document& doc, StoreFile& store) {
  if (store.failed) {
    engine::Log::Error("Save store in " + directory + " could not be loaded and is not written");
    return false;
  }
  try {
    store.file = WriteStore(directory, doc, store.file);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    engine::Log::Info("Save might be corrupted");
    return false;
  }
}

void Save::SaveClear() {
  Load();
  const auto clear = [](const pugi::xml_document& doc) {
    pugi::xml_node root = Root(doc);
    while (root.first_child()) root.remove_child(root.first_child());
    while (root.first_attribute()) root.remove_attribute(root.first_attribute());
  };
  clear(saveXml);
  for (const auto& [key, doc] : saves) clear(doc);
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

void Save::ResetForTests() {
  init = false;
  saveXml.reset();
  aes.reset();
  path.clear();
  saves.clear();
  _mainFile = {};
  _saveFiles.clear();
  _identity.reset();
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
