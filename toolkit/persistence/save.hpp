#pragma once
/// The save store: named values kept in XML documents that are written to
/// disk enciphered. All state is static; everything runs on the main thread.
///
/// The main store lives in the persistent data directory + "/save/"; extra
/// stores each live in a directory that the caller names with `Load(path)`.
/// On disk a store is one store file in its directory, named by the decimal
/// text of a random signed 32-bit number (no leading zeros, "-" when
/// negative). Its content is the document's UTF-8 text enciphered with
/// AES-128-CBC and zero padding (nothing removed when reading), whose key and
/// initialisation vector are both the MD5 of the application identity with
/// the file's name inserted at its middle (see `applicationIdentity`), so a
/// renamed store file no longer reads. `openssl enc -d -aes-128-cbc -nopad -K
/// KEY -iv KEY` deciphers one.
///
/// A store document is an XML declaration (version "1.0", encoding "utf-8",
/// standalone "yes") and the root element "saves" (the document's last
/// element), holding one element per entry, named after the entry, whose text
/// is the entry's value in the form of `engine::XmlSerialize`. It is written
/// as `engine::WriteXml` writes it, except that a document nesting deeper
/// than eight levels is written without indentation (indented, its text would
/// grow with the square of its depth).
///
/// Writes are durable and never lose the last completed store: the new file
/// is written under a scratch name (its own name followed by ".scratch"),
/// created exclusively so that no other file is ever overwritten, then put in
/// place and flushed to disk before the old file is removed. Loading
/// therefore takes the newest store file (by modification time) that
/// deciphers and parses, and ignores files whose names are not store file
/// names. A store file is corrupt only when its bytes were read and do not
/// decipher or parse, or when it is larger than `maxStoreFileSize()` or nests
/// elements deeper than `kMaxNesting` levels. A directory holding store files
/// none of which reads is reset: its store files and leftover scratch files
/// are removed, never other files, an error naming the directory is logged,
/// and the store starts empty.
///
/// Any other failure to read a store (a directory that cannot be listed, a
/// store file that cannot be opened or read) keeps every file and logs the
/// error with its path. So does a store that cannot be created. Such a store
/// holds only the entries set since, and `SaveData` tries to read it again
/// before each write, writing nothing and returning false until it reads;
/// then the entries set meanwhile go over the ones read (unless `SaveClear`
/// emptied the store meanwhile, which drops the ones read).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/platform/aes_cipher.hpp"
#include "engine/platform/md5.hpp"
#include "engine/xml/xml_serializer.hpp"

class Save {
 public:
  Save() = delete;

  /// Loads the main store once; later calls do nothing.
  static void Load();
  /// Loads the main store if needed, then the extra store kept in the
  /// directory `path` (created if missing) unless it is loaded already. A
  /// missing trailing "/" is added; the result is the store's key for every
  /// other call, which adds it the same way. An empty path is refused with an
  /// error line.
  static void Load(std::string path);
  /// True when the extra store `path` is loaded (the main store is not one).
  [[nodiscard]] static bool IsLoaded(std::string path);
  /// Drops the extra store from memory without writing it.
  static void Unload(std::string path);

  /// Sets an entry of the main store in memory (loading it first if needed);
  /// only `SaveData` writes it. Names are exact and case-sensitive. A name
  /// that is not an XML element name, or a value that XML cannot carry (a
  /// string holding a NUL character), is refused with an error line.
  template <engine::XmlValue T>
  static void SetEntry(const std::string& name, const T& value) {
    Load();
    SetFrom(Root(saveXml), name, value);
  }
  /// The main store's entry, or T's default (false, 0, "") when there is none
  /// or when its text is not a T, which is logged with the entry's name.
  template <engine::XmlValue T>
  [[nodiscard]] static T GetEntry(const std::string& name) {
    Load();
    return GetFrom<T>(Root(saveXml), name);
  }
  /// The same for the extra store `path`, which must be loaded: otherwise the
  /// set does nothing and the get returns T's default.
  template <engine::XmlValue T>
  static void SetEntry(const std::string& path, const std::string& name, const T& value) {
    if (pugi::xml_document* doc = Find(path)) SetFrom(Root(*doc), name, value);
  }
  template <engine::XmlValue T>
  [[nodiscard]] static T GetEntry(const std::string& path, const std::string& name) {
    const pugi::xml_document* doc = Find(path);
    return doc ? GetFrom<T>(Root(*doc), name) : T{};
  }

  /// Writes the main store (loading it first if needed), then every extra
  /// store in key order, each to a new store file. Every store is attempted;
  /// a failed write logs its reason as an error and "Save might be corrupted"
  /// as information. True when every store was written. A store whose file
  /// went missing is written anew; one that has not been read is not written
  /// (see above); one whose text would exceed `maxStoreFileSize()` is not
  /// written either, and its last store file stays.
  static bool SaveData();
  /// Removes every entry of the main store and of every loaded extra store,
  /// then calls `SaveData`.
  static void SaveClear();

  /// AES-128-CBC with zero padding, key and initialisation vector both `key`
  /// (16 bytes; anything else throws `engine::Error`). Deciphering keeps the
  /// trailing zero bytes and throws for a length that is not a multiple of 16.
  [[nodiscard]] static std::vector<uint8_t> EncryptData(std::span<const uint8_t> buffer,
                                                        std::span<const uint8_t> key);
  [[nodiscard]] static std::vector<uint8_t> DecryptData(std::span<const uint8_t> buffer,
                                                        std::span<const uint8_t> key);

  /// An application files directory on external storage: with `sdCard` false
  /// the first emulated volume, with it true the first removable volume that
  /// is not emulated; the persistent data directory when none qualifies (and
  /// always on desktop builds, which have no Android runtime). The store's own
  /// directories never depend on it.
  [[nodiscard]] static std::string GetExternalFilesDir(bool sdCard);

  /// The application identity text mixed into every store file's key. It is
  /// `kDefaultApplicationIdentity` unless the environment variable
  /// TUMBO_SAVE_IDENTITY is set (and not empty) or `SetApplicationIdentity`
  /// was called. Set it before the first load and keep it from run to run: a
  /// change makes every existing store unreadable, and each is then reset.
  static constexpr std::string_view kDefaultApplicationIdentity = "com.Oskavel.TumboKruffel";
  [[nodiscard]] static std::string applicationIdentity();
  static void SetApplicationIdentity(std::string identity);

  /// The size limit of a store file, 16 MiB unless set: a larger file is
  /// corrupt when read, and a write that would make one fails.
  static constexpr size_t kDefaultMaxStoreFileSize = size_t{16} << 20;
  [[nodiscard]] static size_t maxStoreFileSize();
  static void SetMaxStoreFileSize(size_t bytes);
  /// A store file whose elements nest deeper than this is corrupt (the root
  /// element is at depth 1, entries at 2).
  static constexpr int kMaxNesting = 64;

  /// Back to the state before any use, forgetting every store in memory
  /// (nothing is written) and the identity and size limit set. Tests only.
  static void ResetForTests();

 private:
  /// Run-time state of one store beside its document.
  struct StoreFile {
    /// The store file last read or written; empty when there is none.
    std::filesystem::path file;
    /// The store could not be read or created: the document holds only the
    /// entries set since, and it is read again before it is written.
    bool unread = false;
    /// Emptied by `SaveClear` while unread: what is read later is dropped.
    bool cleared = false;
    /// Written with indentation: the document nests at most a few levels.
    bool indented = true;
  };

  static inline bool init = false;
  static inline pugi::xml_document saveXml;
  static inline std::optional<engine::AesCipher> aes;
  static inline std::string path;
  static inline std::map<std::string, pugi::xml_document> saves;

  static StoreFile _mainFile;
  static std::map<std::string, StoreFile> _saveFiles;
  static inline std::optional<std::string> _identity;
  static inline size_t _maxFileSize = kDefaultMaxStoreFileSize;
  /// The text of the store being written, enciphered in place; kept from
  /// write to write (unless large) so that its memory is not mapped afresh.
  static inline std::vector<uint8_t> _buffer;

  static void LoadStore(pugi::xml_document& xml, const std::string& directory, StoreFile& store);
  /// Reads the store file into `xml`; returns its nesting depth. Content
  /// that is not a store throws `engine::ContentError`, any other failure
  /// another exception.
  static int LoadSave(pugi::xml_document& xml, const std::filesystem::path& file);
  static std::filesystem::path MakeNewSave(pugi::xml_document& xml, const std::string& directory);
  static bool SaveData(const std::string& directory, pugi::xml_document& doc, StoreFile& store);
  /// Reads an unread store again and brings the entries set meanwhile over;
  /// false when it still cannot be read.
  static bool Reread(const std::string& directory, pugi::xml_document& doc, StoreFile& store);
  /// Writes `doc` to a new store file, removes the other store files, and
  /// returns the new file.
  static std::filesystem::path WriteStore(const std::string& directory, const pugi::xml_document& doc,
                                          const StoreFile& store);
  [[nodiscard]] static engine::Md5Digest GSK(const std::filesystem::path& file);
  static engine::AesCipher& Cipher();

  [[nodiscard]] static std::string Key(std::string path);
  [[nodiscard]] static pugi::xml_document* Find(const std::string& path);
  [[nodiscard]] static pugi::xml_node Root(const pugi::xml_document& doc);
  [[nodiscard]] static pugi::xml_node GetNodeWithName(pugi::xml_node from, const std::string& name);
  static void SetText(pugi::xml_node from, const std::string& name, const std::string& text);
  static void LogRefused(const std::string& name, const char* reason);
  static void LogUnreadable(const std::string& name, const char* reason);

  template <engine::XmlValue T>
  [[nodiscard]] static std::string Serialize(const T& obj) {
    return engine::XmlSerialize(obj);
  }
  template <engine::XmlValue T>
  [[nodiscard]] static T Deserialize(const std::string& str) {
    return engine::XmlDeserialize<T>(str);
  }
  template <engine::XmlValue T>
  static void SetFrom(pugi::xml_node from, const std::string& name, const T& value) {
    try {
      SetText(from, name, Serialize(value));
    } catch (const engine::Error& e) {
      LogRefused(name, e.what());
    }
  }
  template <engine::XmlValue T>
  [[nodiscard]] static T GetFrom(pugi::xml_node from, const std::string& name) {
    const pugi::xml_node node = GetNodeWithName(from, name);
    if (!node) return T{};
    try {
      return Deserialize<T>(node.text().get());
    } catch (const engine::ContentError& e) {
      LogUnreadable(name, e.what());
      return T{};
    }
  }
};
