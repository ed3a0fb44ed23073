/*
 * Checks the Save stores from both sides: entries are set and read through the static interface,
 * and the store files on disk are examined, forged or damaged directly. The helpers rebuild a
 * file's key from its name and the application identity, which lets a test decipher or write a
 * store without going through Save. A typical test sets entries, saves, drops everything in memory
 * as a new process would, and reads again. Faults in random bytes and file reads are injected
 * through process-wide hooks.
 */
#include "toolkit/persistence/save.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/aes_cipher.hpp"
#include "engine/platform/external_storage.hpp"
#include "engine/platform/md5.hpp"
#include "engine/platform/random_bytes.hpp"
#include "engine/platform/whole_file.hpp"
#include "support/world_fixture.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& file, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the bytes can be read back as
  // soon as the function returns.
  std::ofstream(file, std::ios::binary) << text;
}

/// The canonical decimal text of a signed 32-bit number.
bool IsStoreName(const std::string& name) {
  // Eleven characters are enough for the longest value, -2147483648, and keep the number well
  // inside the range of stoll. Text such as "-" still passes here and is caught as an exception
  // below.
  if (name.empty() || name.size() > 11 || name.find_first_not_of("-0123456789") != std::string::npos)
    return false;
  try {
    const long long value = std::stoll(name);
    // The cast rejects 2147483648, which is one past the range. Comparing the text again rejects
    // 0123 and -0, and also 1-2, of which stoll reads only the 1.
    return value == static_cast<int32_t>(value) && std::to_string(value) == name;
  } catch (const std::exception&) {
    return false;
  }
}

/// The key of a store file, built from the documented recipe: the name in
/// the middle of the identity, then MD5.
engine::Md5Digest KeyFor(const std::string& name) {
  // The split counts bytes, not characters: with the identity "abcde" and the name "7" the digest
  // is taken of "ab7cde". The identity is read at each call, so it has to be the one the file was
  // written under.
  const std::string identity = Save::applicationIdentity();
  const size_t half = identity.size() / 2;
  return engine::Md5(identity.substr(0, half) + name + identity.substr(half));
}

std::string HexKey(const std::string& name) {
  std::string hex;
  char buffer[3] = {};
  for (const uint8_t b : KeyFor(name)) {
    std::snprintf(buffer, sizeof buffer, "%02x", b);
    hex += buffer;
  }
  return hex;
}

// The file's own name yields both the key and the initialisation vector, so a renamed file no
// longer deciphers. The zero padding stays on the result; callers compare a prefix or add the
// zeros to what they expect.
std::string Decipher(const fs::path& file) {
  const std::string bytes = ReadText(file);
  engine::AesCipher aes;
  aes.SetKey(KeyFor(file.filename().string()));
  aes.SetIV(KeyFor(file.filename().string()));
  const std::vector<uint8_t> plain = aes.Decrypt(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return {plain.begin(), plain.end()};
}

/// Every file and folder below `dir` with the bytes of the files.
std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> contents;
  // A path that is no directory gives a single entry with an empty name, so a comparison can tell
  // a missing directory, an empty one and a plain file in its place apart.
  if (!fs::is_directory(dir)) return {{"", fs::exists(dir) ? ReadText(dir) : "<missing>"}};
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    contents[fs::relative(entry.path(), dir).string()] =
        entry.is_directory() ? "<folder>" : ReadText(entry.path());
  }
  return contents;
}

// `name` must be the file name the result is stored under, because the key comes from it.
std::string Encipher(const std::string& name, const std::string& text) {
  engine::AesCipher aes;
  aes.SetKey(KeyFor(name));
  aes.SetIV(KeyFor(name));
  const std::vector<uint8_t> cipher = aes.Encrypt(std::vector<uint8_t>(text.begin(), text.end()));
  return {cipher.begin(), cipher.end()};
}

class SaveTest : public testing::Test {
 public:
  void SetUp() override { UseDataDir("data"); }
  // The stores and the injected faults outlive the fixture, so whatever a test leaves set here
  // would reach the next one.
  void TearDown() override {
    Save::ResetForTests();
    engine::SetRandomBytesSourceForTests({});
    engine::SetReadFailureForTests({});
    engine::SetExternalFilesDirsForTests({});
  }

  /// A fresh persistent data directory and a store state as in a new process.
  void UseDataDir(const std::string& name) {
    _data = _dir.path() / name;
    engine::Application::SetPersistentDataPath(_data);
    Save::ResetForTests();
  }
  /// What a new process sees: nothing in memory, the same files on disk.
  static void Restart() {
    // The identity and the size limit are settings, not store content, so they are carried over
    // the reset. Under another identity the keys would differ and the existing files would no
    // longer read.
    const std::string identity = Save::applicationIdentity();
    const size_t limit = Save::maxStoreFileSize();
    Save::ResetForTests();
    Save::SetApplicationIdentity(identity);
    Save::SetMaxStoreFileSize(limit);
  }

  [[nodiscard]] fs::path StoreDir() const { return _data / "save"; }

  [[nodiscard]] static std::vector<fs::path> StoreFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (IsStoreName(entry.path().filename().string())) files.push_back(entry.path());
    }
    return files;
  }

  // Adds a failure but lets the test go on unless exactly one store file is present, so calling it
  // and dropping the result is a check in itself. With no file it returns an empty path; a missing
  // directory makes the iterator throw.
  [[nodiscard]] fs::path OnlyStoreFile(const fs::path& dir) const {
    const std::vector<fs::path> files = StoreFiles(dir);
    EXPECT_EQ(files.size(), 1u) << dir;
    return files.empty() ? fs::path() : files.front();
  }

  tumbo_test::TempDir _dir;
  fs::path _data;
  engine::LogCapture _log;
};

TEST_F(SaveTest, FirstRunWritesOneEmptyStoreFileWithANumericName) {
  ASSERT_FALSE(fs::exists(StoreDir()));
  // Reading an entry is enough to load the main store, and loading a store that does not exist yet
  // writes its first file without any call to SaveData.
  EXPECT_FALSE(Save::GetEntry<bool>("never"));
  const fs::path file = OnlyStoreFile(StoreDir());
  const std::string name = file.filename().string();
  EXPECT_TRUE(IsStoreName(name)) << name;
  const std::string empty = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<saves />\n";
  EXPECT_EQ(Decipher(file).substr(0, empty.size()), empty);
  EXPECT_EQ(_log.Lines().size(), 0u) << _log.Text();
}

TEST_F(SaveTest, EntriesSurviveARestartByExactName) {
  Save::SetEntry("unlocked", true);
  Save::SetEntry("coins", int32_t{-42});
  Save::SetEntry("Coins", int32_t{7});
  Save::SetEntry("best", 12.5f);
  // The value needs 41 bits, so a store that narrowed it to 32 bits would lose it. The float above
  // is exact in binary, which makes the plain equality check below sound.
  Save::SetEntry("seed", int64_t{1} << 40);
  Save::SetEntry("player", std::string("Ana & <Bo>"));
  ASSERT_TRUE(Save::SaveData());
  Restart();
  EXPECT_TRUE(Save::GetEntry<bool>("unlocked"));
  EXPECT_EQ(Save::GetEntry<int32_t>("coins"), -42);
  EXPECT_EQ(Save::GetEntry<int32_t>("Coins"), 7);
  EXPECT_EQ(Save::GetEntry<int32_t>("COINS"), 0);
  EXPECT_EQ(Save::GetEntry<float>("best"), 12.5f);
  EXPECT_EQ(Save::GetEntry<int64_t>("seed"), int64_t{1} << 40);
  EXPECT_EQ(Save::GetEntry<std::string>("player"), "Ana & <Bo>");
}

TEST_F(SaveTest, EveryWriteLeavesOneFileUnderANewName) {
  Save::Load();
  std::set<std::string> names{OnlyStoreFile(StoreDir()).filename().string()};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Save::SaveData());
    names.insert(OnlyStoreFile(StoreDir()).filename().string());
  }
  // One name comes from the load and one from each of the two saves. The single entry in the
  // directory afterwards shows that neither an old file nor a scratch file stays behind.
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(Contents(StoreDir()).size(), 1u);
}

TEST_F(SaveTest, TheStoreFileHoldsTheDocumentEncipheredWithZeroPadding) {
  Save::SetEntry("flag", true);
  // Setting a name again replaces its value: the expected document has one <flag> element, holding
  // false.
  Save::SetEntry("flag", false);
  ASSERT_TRUE(Save::SaveData());
  const fs::path file = OnlyStoreFile(StoreDir());
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<saves>\n"
      "  <flag>&lt;?xml version=\"1.0\" "
      "encoding=\"utf-16\"?&gt;\n&lt;boolean&gt;false&lt;/boolean&gt;</flag>\n"
      "</saves>\n";
  // Rounds up to whole 16-byte blocks: 17 bytes become 32, while a length that is already a
  // multiple of 16 gains no extra block.
  const size_t padded = (expected.size() + 15) / 16 * 16;
  EXPECT_EQ(fs::file_size(file), padded);
  EXPECT_EQ(Decipher(file), expected + std::string(padded - expected.size(), '\0'));
}

TEST_F(SaveTest, OpensslReadsAndWritesStoreFiles) {
  if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
  Save::SetEntry("flag", true);
  ASSERT_TRUE(Save::SaveData());
  const fs::path file = OnlyStoreFile(StoreDir());
  const std::string key = HexKey(file.filename().string());
  const fs::path plain = _dir.path() / "plain.xml";
  // The blocks are filled with zeros and not with the padding openssl expects by default, so
  // -nopad is needed in both directions. The same digest serves as key and as initialisation
  // vector.
  const std::string decipher = "openssl enc -d -aes-128-cbc -nopad -K " + key + " -iv " + key + " -in '" +
                               file.string() + "' -out '" + plain.string() + "'";
  ASSERT_EQ(std::system(decipher.c_str()), 0) << decipher;
  EXPECT_NE(ReadText(plain).find("<flag>&lt;?xml version=\"1.0\" encoding=\"utf-16\"?&gt;\n"
                                 "&lt;boolean&gt;true&lt;/boolean&gt;</flag>"),
            std::string::npos)
      << ReadText(plain);

  // The other way: a document enciphered by openssl under a name of ours.
  const fs::path extra = _dir.path() / "extra";
  fs::create_directories(extra);
  // This text differs from what Save writes: it has a byte order mark, no indentation, and values
  // without an XML declaration of their own. Loading has to accept all of that.
  std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<saves><coins>&lt;int&gt;42&lt;/int&gt;"
      "</coins><on>&lt;boolean&gt;true&lt;/boolean&gt;</on></saves>";
  text.resize((text.size() + 15) / 16 * 16, '\0');
  WriteText(plain, text);
  const std::string key2 = HexKey("-1234567");
  const std::string encipher = "openssl enc -e -aes-128-cbc -nopad -K " + key2 + " -iv " + key2 + " -in '" +
                               plain.string() + "' -out '" + (extra / "-1234567").string() + "'";
  ASSERT_EQ(std::system(encipher.c_str()), 0) << encipher;
  Save::Load(extra.string());
  EXPECT_EQ(Save::GetEntry<int32_t>(extra.string(), "coins"), 42);
  EXPECT_TRUE(Save::GetEntry<bool>(extra.string(), "on"));
  EXPECT_FALSE(_log.ContainsError("reset")) << _log.Text();
}

TEST_F(SaveTest, AnUnreadableStoreIsResetWithoutTouchingOtherFiles) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& file)> spoil;
    /// Where the error says the problem lies.
    const char* place;
  };
  const auto nested = [](int depth) {
    std::string text = "<saves>";
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text + "</saves>";
  };
  // The places follow from the damage: 37 bytes are two blocks and 5 bytes over, and 5 << 30 is
  // 5368709120. Renaming changes the key, and picking 5 or 6 ensures that the name really changes.
  // The limit case sets the limit one block below the file's size. The text with 100000 levels is
  // reported at depth 65, the first level refused.
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteText(f, std::string(64, '\x5A')); }, "offset"},
      {"partial block", [](const fs::path& f) { WriteText(f, ReadText(f).substr(0, 37)); }, "length 37"},
      {"empty", [](const fs::path& f) { WriteText(f, ""); }, "offset 0"},
      {"renamed",
       [](const fs::path& f) { fs::rename(f, f.parent_path() / (f.filename().string() == "5" ? "6" : "5")); },
       "offset"},
      {"not xml",
       [](const fs::path& f) { WriteText(f, Encipher(f.filename().string(), "<saves><a></saves>")); },
       "offset"},
      // Sparse: no room taken on disk, but 5 GiB of memory if read whole.
      {"several GiB", [](const fs::path& f) { fs::resize_file(f, uint64_t{5} << 30); }, "size 5368709120"},
      {"over a set limit", [](const fs::path& f) { Save::SetMaxStoreFileSize(fs::file_size(f) - 16); },
       "size"},
      {"nested too deep",
       [&](const fs::path& f) { WriteText(f, Encipher(f.filename().string(), nested(100000))); }, "depth 65"},
  };
  // These come close to store names without being canonical 32-bit numbers: 0123 has a leading
  // zero, 2147483648 is one past the maximum. A reset that matched names loosely would delete
  // them.
  const std::vector<std::string> foreign = {"notes.txt", "0123", "-0", "2147483648", "12a", "temp", "7.tmp"};
  for (const Case& c : cases) {
    UseDataDir(c.what);
    Save::SetEntry("kept", true);
    Save::SetEntry("filler", std::string(200, 'f'));  // room under the set limit for a new store
    ASSERT_TRUE(Save::SaveData());
    for (const std::string& name : foreign) WriteText(StoreDir() / name, "mine");
    // A folder with a scratch name has to survive together with its content, while the plain
    // scratch file written next is a leftover that the reset removes.
    fs::create_directories(StoreDir() / "5.scratch" / "a folder");
    WriteText(StoreDir() / "-77.scratch", "left by a write cut short");
    const fs::path file = OnlyStoreFile(StoreDir());
    c.spoil(file);
    // The store is still in memory after the damage, so only a restart makes the next read go to
    // the file. A size limit set by the damage step is carried across.
    Restart();
    _log.Clear();
    EXPECT_FALSE(Save::GetEntry<bool>("kept")) << c.what;
    EXPECT_TRUE(_log.ContainsError("Save store in " + StoreDir().string() + "/ is unreadable and is reset"))
        << c.what << "\n"
        << _log.Text();
    EXPECT_TRUE(_log.ContainsError(c.place)) << c.what << "\n" << _log.Text();
    (void)OnlyStoreFile(StoreDir());
    for (const std::string& name : foreign)
      EXPECT_EQ(ReadText(StoreDir() / name), "mine") << c.what << " " << name;
    EXPECT_TRUE(fs::exists(StoreDir() / "5.scratch" / "a folder")) << c.what;
    EXPECT_FALSE(fs::exists(StoreDir() / "-77.scratch")) << c.what;
    // The new store works as any other.
    Save::SetEntry("after", 3);
    EXPECT_TRUE(Save::SaveData());
    Restart();
    EXPECT_EQ(Save::GetEntry<int32_t>("after"), 3) << c.what;
  }
}

TEST_F(SaveTest, AStoreThatCannotBeReadKeepsItsFilesAndIsWrittenOnceItReads) {
  struct Case {
    const char* what;
    std::function<void(SaveTest&)> spoil;
    std::function<void(SaveTest&)> mend;
    /// What the error names.
    std::function<std::string(SaveTest&)> logged;
    /// The entry written before is read back once the store reads.
    bool kept;
  };
  // Root opens any file, a test cannot make a disk fail, and a process out of
  // descriptors cannot run the sanitizers' checks, so these faults are
  // injected where the file is opened.
  const auto failing = [](int error) {
    return [error](SaveTest&) {
      // The hook returns an errno value for a path, and 0 lets the read go ahead. Restricting it
      // to store names leaves other reads alone.
      engine::SetReadFailureForTests(
          [error](const fs::path& f) { return IsStoreName(f.filename()) ? error : 0; });
    };
  };
  const auto mendRead = [](SaveTest&) { engine::SetReadFailureForTests({}); };
  const auto storeFile = [](SaveTest& t) { return t.OnlyStoreFile(t.StoreDir()).string(); };
  // In the last two cases the damage itself destroys the old entry, so `kept` is false there; what
  // counts is that saving works again once the cause is gone.
  const Case cases[] = {
      {"refused", failing(EACCES), mendRead, storeFile, true},
      {"input/output error", failing(EIO), mendRead, storeFile, true},
      {"too many open files", failing(EMFILE), mendRead, storeFile, true},
      {"a file where the directory goes",
       [](SaveTest& t) {
         fs::remove_all(t.StoreDir());
         WriteText(t.StoreDir(), "mine");
       },
       [](SaveTest& t) { fs::remove(t.StoreDir()); }, [](SaveTest& t) { return t.StoreDir().string(); },
       false},
      // A corrupt store whose reset cannot write a new one.
      {"reset that cannot write",
       [](SaveTest& t) {
         // The text is exactly 16 bytes, one whole block, so it is not refused for its length as a
         // partial block would be. The reset then needs a new random name and fails to get one.
         WriteText(t.OnlyStoreFile(t.StoreDir()), "garbage garbage!");
         engine::SetRandomBytesSourceForTests(
             [](std::span<uint8_t>) { throw engine::Error("no randomness"); });
       },
       [](SaveTest&) { engine::SetRandomBytesSourceForTests({}); },
       [](SaveTest&) { return std::string("could not be created"); }, false},
  };
  for (const Case& c : cases) {
    UseDataDir(c.what);
    Save::SetEntry("kept", 1);
    ASSERT_TRUE(Save::SaveData());
    const std::string logged = c.logged(*this);
    // Taken before the fault so that the comparison below can show that the refused save changed
    // nothing. A store that could not be read may hold entries that memory knows nothing about,
    // and replacing it would lose them.
    const auto before = Contents(_data);
    c.spoil(*this);
    Restart();
    _log.Clear();
    EXPECT_EQ(Save::GetEntry<int32_t>("kept"), 0) << c.what;
    EXPECT_TRUE(_log.ContainsError(logged)) << c.what << "\n" << _log.Text();
    // This entry waits in memory while saving is refused. Once the file reads, the next save joins
    // both sides: `kept` is 1 from disk and `added` is 2 from memory.
    Save::SetEntry("added", 2);
    EXPECT_FALSE(Save::SaveData()) << c.what;
    EXPECT_TRUE(_log.ContainsError("is not written")) << c.what;
    c.mend(*this);
    if (c.kept) {
      EXPECT_EQ(Contents(_data), before) << c.what;
    }
    _log.Clear();
    EXPECT_TRUE(Save::SaveData()) << c.what << "\n" << _log.Text();
    Restart();
    EXPECT_EQ(Save::GetEntry<int32_t>("kept"), c.kept ? 1 : 0) << c.what;
    EXPECT_EQ(Save::GetEntry<int32_t>("added"), 2) << c.what;
    (void)OnlyStoreFile(StoreDir());
  }
}

TEST_F(SaveTest, EmptyingAStoreThatCannotBeReadDropsWhatIsReadLater) {
  Save::SetEntry("kept", 1);
  ASSERT_TRUE(Save::SaveData());
  engine::SetReadFailureForTests([](const fs::path&) { return EIO; });
  Restart();
  // The clearing has to be remembered although nothing could be read: `kept` is still 1 on disk,
  // and the later save would otherwise bring it back when it joins the file with memory.
  Save::SaveClear();
  Save::SetEntry("added", 2);
  EXPECT_FALSE(Save::SaveData());
  engine::SetReadFailureForTests({});
  EXPECT_TRUE(Save::SaveData());
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("kept"), 0);
  EXPECT_EQ(Save::GetEntry<int32_t>("added"), 2);
}

TEST_F(SaveTest, WritesNeitherStumbleOnNorTouchOtherFiles) {
  // Loading before the random source is replaced means that creating the first store file uses up
  // neither of the draws set up below.
  Save::Load();
  // The first name drawn is 117901063, whose scratch name is taken here.
  int draws = 0;
  // Four bytes of 7 are 0x07070707, or 117901063, and four bytes of 9 are 151587081. With equal
  // bytes the number does not depend on byte order. The second draw shows that a blocked name
  // leads to another try and not to a failure.
  engine::SetRandomBytesSourceForTests(
      [&draws](std::span<uint8_t> out) { std::fill(out.begin(), out.end(), draws++ == 0 ? 7 : 9); });
  fs::create_directories(StoreDir() / "temp" / "inside");
  fs::create_directories(StoreDir() / "117901063.scratch");
  WriteText(StoreDir() / "temp.txt", "mine");
  const auto before = Contents(StoreDir());
  Save::SetEntry("coins", 5);
  ASSERT_TRUE(Save::SaveData()) << _log.Text();
  EXPECT_EQ(OnlyStoreFile(StoreDir()).filename(), "151587081");
  auto after = Contents(StoreDir());
  after.erase("151587081");
  std::erase_if(after, [](const auto& entry) { return IsStoreName(entry.first); });
  auto others = before;
  // Store files change with every save, so they are dropped from both sides. What remains, the
  // folders and the foreign text file, must be the same as before.
  std::erase_if(others, [](const auto& entry) { return IsStoreName(entry.first); });
  EXPECT_EQ(after, others);
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("coins"), 5);
}

TEST_F(SaveTest, AStoreThatWouldOutgrowTheSizeLimitIsNotWritten) {
  Save::SetMaxStoreFileSize(512);
  Save::SetEntry("kept", 1);
  ASSERT_TRUE(Save::SaveData());
  const auto before = Contents(StoreDir());
  // The value alone is 1000 characters, so no form of the document fits in 512 bytes. The refused
  // save must leave even the old file's name unchanged, which the comparison of the directory
  // contents shows.
  Save::SetEntry("big", std::string(1000, 'x'));
  EXPECT_FALSE(Save::SaveData());
  EXPECT_TRUE(_log.ContainsError("exceed the store file size limit of 512")) << _log.Text();
  EXPECT_EQ(Contents(StoreDir()), before);
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("kept"), 1);
  EXPECT_EQ(Save::GetEntry<std::string>("big"), "");
}

TEST_F(SaveTest, ADeeplyNestedStoreIsWrittenBackAtItsOwnSize) {
  std::string text = "<saves><coins>&lt;int&gt;5&lt;/int&gt;</coins>";
  // <saves> is level 1, so counting from 2 puts the innermost <a> exactly on the limit. One more
  // level would make the store unreadable and reset it.
  for (int i = 2; i <= Save::kMaxNesting; ++i) text += "<a>";
  for (int i = 2; i <= Save::kMaxNesting; ++i) text += "</a>";
  text += "</saves>";
  const fs::path extra = _dir.path() / "extra";
  fs::create_directories(extra);
  WriteText(extra / "-1234567", Encipher("-1234567", text));
  Save::Load(extra.string());
  EXPECT_EQ(Save::GetEntry<int32_t>(extra.string(), "coins"), 5);
  ASSERT_TRUE(Save::SaveData());
  // Indented, the text would grow with the square of the depth.
  EXPECT_LT(fs::file_size(OnlyStoreFile(extra)), 2 * text.size());
  Restart();
  Save::Load(extra.string());
  EXPECT_EQ(Save::GetEntry<int32_t>(extra.string(), "coins"), 5);
  EXPECT_EQ(_log.Lines().size(), 0u) << _log.Text();
}

TEST_F(SaveTest, LoadingTakesTheNewestStoreFileThatReads) {
  Save::SetEntry("counter", 1);
  ASSERT_TRUE(Save::SaveData());
  const fs::path first = OnlyStoreFile(StoreDir());
  // The next save removes this file, so its bytes are kept to put back later. They have to return
  // under the same name, since no other name gives the key that reads them.
  const std::string firstBytes = ReadText(first);
  Save::SetEntry("counter", 2);
  ASSERT_TRUE(Save::SaveData());
  const fs::path second = OnlyStoreFile(StoreDir());
  // As a write cut off before the old file went leaves them.
  WriteText(first, firstBytes);
  // Putting the file back made it the most recent one. Its time is moved to 5 seconds before the
  // other's, because the modification time decides which store is tried first.
  fs::last_write_time(first, fs::last_write_time(second) - std::chrono::seconds(5));
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("counter"), 2);
  EXPECT_EQ(_log.Lines().size(), 0u) << _log.Text();

  // A newer file that does not read loses to the older one, which is kept.
  WriteText(second, std::string(48, '\x01'));
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("counter"), 1);
  EXPECT_TRUE(_log.ContainsError(second.string())) << _log.Text();
  EXPECT_FALSE(_log.ContainsError("reset")) << _log.Text();
  // A single save brings the directory back to one file, so both earlier files go, including the
  // one that could not be read.
  ASSERT_TRUE(Save::SaveData());
  (void)OnlyStoreFile(StoreDir());
}

TEST_F(SaveTest, ANewNameEqualToTheOldOneKeepsTheFile) {
  // Each draw now gives the name 117901063, so a save writes onto the name it is about to retire.
  // Removing the old name after the write without comparing the two would delete the new store.
  engine::SetRandomBytesSourceForTests([](std::span<uint8_t> out) { std::fill(out.begin(), out.end(), 7); });
  Save::SetEntry("coins", 5);
  ASSERT_TRUE(Save::SaveData());
  Save::SetEntry("coins", 6);
  ASSERT_TRUE(Save::SaveData());
  EXPECT_EQ(OnlyStoreFile(StoreDir()).filename(), "117901063");
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("coins"), 6);
}

TEST_F(SaveTest, AStoreWhoseFileWentMissingIsWrittenAnew) {
  Save::SetEntry("coins", 5);
  // Saving works from what memory holds, so it has to create the directory and the file again and
  // must not depend on the earlier file being there.
  fs::remove_all(StoreDir());
  EXPECT_TRUE(Save::SaveData());
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("coins"), 5);
}

TEST_F(SaveTest, ExtraStoresLiveInTheirDirectoryFromLoadToUnload) {
  const std::string extra = (_dir.path() / "extra").string();
  // An extra store is not loaded on first use as the main one is: until Load is called, a set is
  // dropped and a get gives the default.
  Save::SetEntry(extra, "coins", 1);
  EXPECT_EQ(Save::GetEntry<int32_t>(extra, "coins"), 0);
  EXPECT_FALSE(Save::IsLoaded(extra));

  Save::Load(extra);
  EXPECT_TRUE(Save::IsLoaded(extra));
  EXPECT_TRUE(Save::IsLoaded(extra + "/"));
  Save::SetEntry(extra + "/", "coins", 3);
  EXPECT_EQ(Save::GetEntry<int32_t>(extra, "coins"), 3);
  EXPECT_EQ(Save::GetEntry<int32_t>("coins"), 0);
  ASSERT_TRUE(Save::SaveData());
  (void)OnlyStoreFile(extra);

  Save::SetEntry(extra, "coins", 4);
  // Unloading does not write, so the 4 set just before is lost and the next load finds the 3 from
  // the last save.
  Save::Unload(extra);
  EXPECT_FALSE(Save::IsLoaded(extra));
  Save::Load(extra);
  EXPECT_EQ(Save::GetEntry<int32_t>(extra, "coins"), 3);

  Save::Load("");
  EXPECT_TRUE(_log.ContainsError("needs a directory path"));
  EXPECT_FALSE(Save::IsLoaded(""));
}

TEST_F(SaveTest, OneFailingExtraStoreStillWritesTheOthers) {
  const std::string good = (_dir.path() / "good").string();
  const std::string bad = (_dir.path() / "bad").string();
  Save::Load(good);
  Save::Load(bad);
  Save::SetEntry("main", 1);
  Save::SetEntry(good, "good", 2);
  Save::SetEntry(bad, "bad", 3);
  // A file where the store's directory was makes its write fail.
  fs::remove_all(bad);
  WriteText(bad, "a file");
  // The result speaks for all stores together: it is false because of one, although the other two
  // are written, as the reads after the restart show.
  EXPECT_FALSE(Save::SaveData());
  EXPECT_TRUE(_log.ContainsError(bad)) << _log.Text();
  EXPECT_TRUE(_log.Contains("Save might be corrupted"));
  Restart();
  Save::Load(good);
  Save::Load(bad);
  EXPECT_EQ(Save::GetEntry<int32_t>("main"), 1);
  EXPECT_EQ(Save::GetEntry<int32_t>(good, "good"), 2);
  EXPECT_EQ(Save::GetEntry<int32_t>(bad, "bad"), 0);
}

TEST_F(SaveTest, AnEntryThatIsNotTheAskedTypeGivesTheDefaultAndNamesIt) {
  Save::SetEntry("nickname", std::string("abc"));
  EXPECT_EQ(Save::GetEntry<int32_t>("nickname"), 0);
  EXPECT_FALSE(Save::GetEntry<bool>("nickname"));
  EXPECT_EQ(_log.Count("\"nickname\""), 2) << _log.Text();
}

TEST_F(SaveTest, NamesThatAreNotXmlNamesAreRefusedAndTheStoreStaysSound) {
  Save::SetEntry("kept", 1);
  // Names become XML element names, so each of these would break the document or change its
  // structure if it were let through. Asking for such a name gives the default.
  for (const char* name : {"", "1st", "two words", "a<b", "a/b", "<x>"}) {
    _log.Clear();
    Save::SetEntry(name, 5);
    EXPECT_TRUE(_log.ContainsError("refused")) << name;
    EXPECT_EQ(Save::GetEntry<int32_t>(name), 0) << name;
  }
  // The length is given because a plain literal would end at the zero byte. XML cannot carry that
  // character, so here the value is refused and not the name.
  Save::SetEntry("text", std::string("a\0b", 3));
  EXPECT_TRUE(_log.ContainsError("\"text\" refused"));
  ASSERT_TRUE(Save::SaveData());
  Restart();
  _log.Clear();
  EXPECT_EQ(Save::GetEntry<int32_t>("kept"), 1);
  EXPECT_EQ(_log.Lines().size(), 0u) << _log.Text();
}

TEST_F(SaveTest, SaveClearEmptiesAndWritesEveryStore) {
  const std::string extra = (_dir.path() / "extra").string();
  Save::Load(extra);
  Save::SetEntry("a", 1);
  Save::SetEntry(extra, "b", 2);
  ASSERT_TRUE(Save::SaveData());
  Save::SaveClear();
  // This first read is answered from memory; the ones after the restart show that the clearing
  // also reached the files.
  EXPECT_EQ(Save::GetEntry<int32_t>("a"), 0);
  Restart();
  Save::Load(extra);
  EXPECT_EQ(Save::GetEntry<int32_t>("a"), 0);
  EXPECT_EQ(Save::GetEntry<int32_t>(extra, "b"), 0);
  EXPECT_NE(Decipher(OnlyStoreFile(extra)).find("<saves />"), std::string::npos);
}

TEST_F(SaveTest, TheApplicationIdentityIsASettingMixedIntoTheKey) {
  EXPECT_EQ(Save::applicationIdentity(), Save::kDefaultApplicationIdentity);
  setenv("TUMBO_SAVE_IDENTITY", "from.environment", 1);
  EXPECT_EQ(Save::applicationIdentity(), "from.environment");
  // Left in place, the variable would change the identity that later tests in this process start
  // from.
  unsetenv("TUMBO_SAVE_IDENTITY");
  Save::SetApplicationIdentity("Ünïcode identity \xF0\x9F\x98\x80");
  Save::SetEntry("coins", 8);
  ASSERT_TRUE(Save::SaveData());
  Restart();
  EXPECT_EQ(Save::GetEntry<int32_t>("coins"), 8);
  // Restart would carry the old identity over, so the plain reset is used. The file keeps its name
  // but now gets another key, which makes it unreadable and leads to a reset.
  Save::ResetForTests();
  Save::SetApplicationIdentity("another application");
  EXPECT_EQ(Save::GetEntry<int32_t>("coins"), 0);
  EXPECT_TRUE(_log.ContainsError("is reset"));
}

TEST_F(SaveTest, ExternalFilesDirPicksAVolumeOrFallsBackToTheDataDirectory) {
  EXPECT_EQ(Save::GetExternalFilesDir(false), _data.string());
  // With `true` the pick is /card, the one entry whose last flag is false. When /internal is the
  // sole entry nothing qualifies, and the data directory is returned.
  engine::SetExternalFilesDirsForTests(
      {{"/sd0", true, true}, {"/internal", false, true}, {"/card", true, false}});
  EXPECT_EQ(Save::GetExternalFilesDir(false), "/sd0");
  EXPECT_EQ(Save::GetExternalFilesDir(true), "/card");
  engine::SetExternalFilesDirsForTests({{"/internal", false, true}});
  EXPECT_EQ(Save::GetExternalFilesDir(true), _data.string());
}

}  // namespace
