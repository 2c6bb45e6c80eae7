/*
 * Tests packing files into one archive and reading them back, both directly and through the
 * resource system. The first cases send data through the real writer; the later ones build the
 * bytes by hand with RawPack, so that one header or record field can be wrong while the rest stays
 * consistent. Damage comes in two groups: what opening the pack detects makes the whole pack
 * unavailable, and what shows up only on reading an entry costs that one resource. In each case
 * that uses a harness on a temp folder, the pack is written there before the harness is made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "data/ChapterDataJson.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/resources/ContentPack.h"
#include "engine/resources/Resources.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

namespace fs = std::filesystem;

// A failed read marks the test as failed but does not stop it, so the caller carries on with
// whatever bytes were read.
std::string ReadAll(const fs::path& file) {
  Resources::Bytes bytes;
  EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
  return std::string(bytes.begin(), bytes.end());
}

// The folders are made first because an ofstream does not create them, and binary mode keeps pack
// bytes free of newline translation.
void WriteAll(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ContentPack, EveryShippedLevelAndTheChapterTableComeBackByteForByte) {
  const fs::path assets = ::Tavoro::Test::Harness::DefaultAssets();
  ContentPackWriter writer;
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& f : fs::directory_iterator(assets / "Lvls"))
    if (f.path().extension() == ".json") files.emplace_back("Lvls/" + f.path().filename().string(), ReadAll(f.path()));
  files.emplace_back("ChapterDataJson.json", ReadAll(assets / "ChapterDataJson.json"));
  // Guards against a wrong or nearly empty assets folder, with which the loops below would pass
  // having compared almost nothing.
  ASSERT_GT(files.size(), 7000u);
  size_t raw = 0;
  for (const auto& [name, bytes] : files) {
    writer.Add(name, bytes);
    raw += bytes.size();
  }

  ::Tavoro::Test::TempDir dir;
  std::string error;
  ASSERT_TRUE(writer.Write(dir.path() / "Content.pack", error)) << error;
  // A successful write leaves no partial file beside the finished pack.
  EXPECT_FALSE(fs::exists(dir.path() / "Content.pack.part"));
  EXPECT_LT(fs::file_size(dir.path() / "Content.pack"), raw / 4) << "the pack is what makes the install small";
  auto pack = ContentPack::Open(dir.path() / "Content.pack", error);
  ASSERT_NE(pack, nullptr) << error;
  EXPECT_EQ(pack->size(), files.size());
  for (const auto& [name, bytes] : files) {
    ContentPack::Bytes back;
    // ASSERT rather than EXPECT, so a broken pack stops at its first bad entry instead of
    // reporting thousands.
    ASSERT_TRUE(pack->Read(name, back, error)) << name << ": " << error;
    ASSERT_EQ(std::string(back.begin(), back.end()), bytes) << name;
  }
  ContentPack::Bytes none;
  EXPECT_FALSE(pack->Read("Lvls/Level0.json", none, error));
  // The pack knows whole file names only. Finding "Lvls/Level1" without its extension is the work
  // of Resources, as a later case shows.
  EXPECT_FALSE(pack->Contains("Lvls/Level1"));
}

TEST(ContentPack, EmptyAndIncompressibleEntriesAndAPackOfNothing) {
  ::Tavoro::Test::TempDir dir;
  std::string noise;
  // The same 3000 bytes on every run. The product is unsigned, so it wraps instead of overflowing.
  for (int i = 0; i < 3000; ++i) noise.push_back(static_cast<char>((i * 2654435761u) >> 13));
  ContentPackWriter writer;
  writer.Add("empty.txt", "");
  writer.Add("noise.bytes", noise);
  writer.Add("a.json", "{}");
  // Adding a name again replaces the earlier content; the name is then listed once and reads back
  // as this text.
  writer.Add("a.json", R"({"replaced": true})");
  std::string error;
  ASSERT_TRUE(writer.Write(dir.path() / "p.pack", error)) << error;
  auto pack = ContentPack::Open(dir.path() / "p.pack", error);
  ASSERT_NE(pack, nullptr) << error;
  // Names come back sorted, not in the order they were added: a.json went in last and is listed
  // first.
  EXPECT_EQ(pack->Names(), (std::vector<std::string>{"a.json", "empty.txt", "noise.bytes"}));
  ContentPack::Bytes back;
  ASSERT_TRUE(pack->Read("empty.txt", back, error)) << error;
  EXPECT_TRUE(back.empty());
  ASSERT_TRUE(pack->Read("noise.bytes", back, error)) << error;
  EXPECT_EQ(std::string(back.begin(), back.end()), noise);
  ASSERT_TRUE(pack->Read("a.json", back, error)) << error;
  EXPECT_EQ(std::string(back.begin(), back.end()), R"({"replaced": true})");

  ASSERT_TRUE(ContentPackWriter().Write(dir.path() / "none.pack", error)) << error;
  auto empty = ContentPack::Open(dir.path() / "none.pack", error);
  ASSERT_NE(empty, nullptr) << error;
  EXPECT_EQ(empty->size(), 0u);

  // A null result alone does not tell an absent pack from a damaged one; the empty error text
  // does.
  EXPECT_EQ(ContentPack::Open(dir.path() / "absent.pack", error), nullptr);
  EXPECT_TRUE(error.empty()) << "no pack is not a damaged pack";
}

// The game reads a loose file first and the pack's entry otherwise, through every way of loading.
TEST(ContentPack, ResourcesReadThePackWhereNoLooseFileIs) {
  const fs::path assets = ::Tavoro::Test::Harness::DefaultAssets();
  ::Tavoro::Test::TempDir dir;
  const std::string level1 = ReadAll(assets / "Lvls/Level1.json");
  const std::string level3 = ReadAll(assets / "Lvls/Level3.json");
  ContentPackWriter writer;
  writer.Add("Lvls/Level1.json", level1);
  // Level2 is also written as a loose file with different text, so the loaded text shows which of
  // the two won.
  writer.Add("Lvls/Level2.json", "packed");
  writer.Add("Lvls/Level3.json", level3);
  writer.Add("ChapterDataJson.json", ReadAll(assets / "ChapterDataJson.json"));
  std::string error;
  ASSERT_TRUE(writer.Write(dir.path() / Resources::kPackFile, error)) << error;
  WriteAll(dir.path() / "Lvls/Level2.json", "loose");

  ::Tavoro::Test::Harness h(dir.path());
  auto& r = h.world().resources();
  ASSERT_NE(r.pack(), nullptr);
  auto one = r.Load<TextAsset>("Lvls/Level1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->text, level1);
  EXPECT_EQ(r.Load<TextAsset>("Lvls/Level2")->text, "loose") << "a loose file wins over the pack";
  EXPECT_TRUE(r.Exists("Lvls/Level1"));
  // The path resolves to where a loose file would lie, although only the pack holds this entry.
  EXPECT_EQ(r.ResolveFor<TextAsset>("Lvls/Level1"), dir.path() / "Lvls/Level1.json");
  EXPECT_FALSE(r.Exists("Lvls/Level4"));
  EXPECT_EQ(r.Load<TextAsset>("Lvls/Level1.json")->text, level1) << "a path with its extension";

  std::string problem;
  // Level 3 is in this folder only as a pack entry, so a playable result shows that the game's own
  // level loading reads the pack too.
  auto playable = SaveLoadDataFromResource::LoadPlayableLevel(3, problem);
  ASSERT_TRUE(playable.has_value()) << problem;
  EXPECT_FALSE(playable->words.empty());

  std::shared_ptr<TextAsset> async;
  std::shared_ptr<ChapterDataJson> table;
  // Level1 is loaded already and still held by `one`. Forgetting it makes the asynchronous load
  // read the entry again rather than hand back that object.
  r.Forget<TextAsset>("Lvls/Level1");
  r.LoadAsync<TextAsset>("Lvls/Level1", [&](std::shared_ptr<TextAsset> t) { async = std::move(t); });
  r.LoadAsync<ChapterDataJson>(SaveLoadDataFromResource::kChapterData, [&](std::shared_ptr<ChapterDataJson> t) { table = std::move(t); });
  h.SettleWorkers();
  ASSERT_NE(async, nullptr);
  EXPECT_EQ(async->text, level1);
  ASSERT_NE(table, nullptr) << "the table is made on the worker from the pack's entry";
  ASSERT_NE(table->chapterData, nullptr);
  EXPECT_FALSE(table->chapterData->chapters.empty());
  EXPECT_TRUE(h.Errors().empty()) << h.Errors().front();
}

// --- Damaged packs, written by hand so that every field can be wrong on its own.

uint32_t Crc32(const std::string& s) {
  // Bitwise CRC-32 with the reflected polynomial, as zlib computes it. Being separate from the
  // pack code, it checks that code's checksums instead of repeating them.
  uint32_t c = 0xffffffffu;
  for (unsigned char b : s) {
    c ^= b;
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}
// Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Raw deflate without compression: one stored block (enough for these small packs).
std::string StoredDeflate(const std::string& s) {
  // The byte 0x01 marks a final block of the stored type. The length and its complement follow,
  // two bytes each, low byte first: the 11 bytes of {"level":2} become 01 0B 00 F4 FF and then the
  // text, 16 bytes in all.
  std::string out(1, '\x01');
  // The length field has 16 bits, so s may hold at most 65535 bytes; a longer one would get a
  // wrong length here.
  const auto n = static_cast<uint16_t>(s.size());
  out.push_back(static_cast<char>(n & 0xff));
  out.push_back(static_cast<char>(n >> 8));
  out.push_back(static_cast<char>(~n & 0xff));
  // n is widened to int before the complement, which makes ~n negative; the mask keeps just the
  // wanted byte.
  out.push_back(static_cast<char>((~n >> 8) & 0xff));
  return out + s;
}

// One entry of a hand-written pack. An optional left unset is worked out from the real data in
// RawPack::Bytes; a set one is written as it stands, right or wrong.
struct RawEntry {
  std::string name;
  std::string data;  // as stored
  // 0 for data kept as it is, 1 for raw deflate.
  uint32_t method = 0;
  std::string content;  // what the entry holds (its size and checksum); `data` when empty
  std::optional<uint32_t> nameOffset, nameSize, storedSize, size, crc;
  std::optional<uint64_t> offset;
};

// The file is a 32-byte header (8 bytes of magic and six 32-bit fields), then the directory
// (dictionary, one 32-byte record per entry, names), then the entries' data. The magic has to stay
// 8 characters long, or every later field would shift.
struct RawPack {
  std::string magic = "TVROPACK";
  uint32_t version = 1;
  std::string dictionary;
  std::vector<RawEntry> entries;
  std::optional<uint32_t> count, directoryCrc;
  size_t truncateTo = 0;  // 0 keeps the whole file

  std::string Bytes() const {
    std::string records, names, data;
    for (const auto& e : entries) {
      const std::string& content = e.content.empty() ? e.data : e.content;
      // Offsets count from the start of the names and of the data, not of the file. They are taken
      // before this entry is appended, so they point at where it will begin: in GoodPack the
      // second record gets name offset 16 and data offset 11.
      Put32(records, e.nameOffset.value_or(static_cast<uint32_t>(names.size())));
      Put32(records, e.nameSize.value_or(static_cast<uint32_t>(e.name.size())));
      const uint64_t offset = e.offset.value_or(data.size());
      Put32(records, static_cast<uint32_t>(offset));
      Put32(records, static_cast<uint32_t>(offset >> 32));
      Put32(records, e.storedSize.value_or(static_cast<uint32_t>(e.data.size())));
      Put32(records, e.size.value_or(static_cast<uint32_t>(content.size())));
      Put32(records, e.crc.value_or(Crc32(content)));
      Put32(records, e.method);
      names += e.name;
      data += e.data;
    }
    const std::string directory = dictionary + records + names;
    // The directory is written uncompressed, so its stored size below is simply the sum of its
    // three parts.
    const std::string& stored = directory;
    std::string out = magic;
    Put32(out, version);
    Put32(out, count.value_or(static_cast<uint32_t>(entries.size())));
    Put32(out, static_cast<uint32_t>(dictionary.size()));
    Put32(out, static_cast<uint32_t>(names.size()));
    Put32(out, static_cast<uint32_t>(stored.size()));
    // Computed over the directory with any overridden fields already in it. A case with one wrong
    // field therefore still has a matching checksum and must be caught by the check on that field.
    Put32(out, directoryCrc.value_or(Crc32(directory)));
    out += stored + data;
    if (truncateTo) out.resize(truncateTo);
    return out;
  }
};

// The sound pack that each damage case starts from, with one entry of each method, in name order.
// The dictionary takes up room in the directory, but neither entry's data refers to it.
RawPack GoodPack() {
  RawPack p;
  p.dictionary = R"({"mainKeyWord":true,"word":")";
  p.entries.push_back({"Lvls/Level1.json", R"({"level":1})"});
  // The stored data is 16 bytes long, but size and checksum must describe the 11 unpacked bytes,
  // so the content is given separately.
  RawEntry deflated{"Lvls/Level2.json", StoredDeflate(R"({"level":2})"), 1, R"({"level":2})"};
  p.entries.push_back(deflated);
  return p;
}

// Shows that the hand-built layout is one Open accepts. Without this, the damage cases could be
// refused because of a mistake in the helpers rather than the damage they name.
TEST(ContentPack, AHandWrittenPackReads) {
  ::Tavoro::Test::TempDir dir;
  WriteAll(dir.path() / "p.pack", GoodPack().Bytes());
  std::string error;
  auto pack = ContentPack::Open(dir.path() / "p.pack", error);
  ASSERT_NE(pack, nullptr) << error;
  ContentPack::Bytes back;
  ASSERT_TRUE(pack->Read("Lvls/Level1.json", back, error)) << error;
  EXPECT_EQ(std::string(back.begin(), back.end()), R"({"level":1})");
  ASSERT_TRUE(pack->Read("Lvls/Level2.json", back, error)) << error;
  EXPECT_EQ(std::string(back.begin(), back.end()), R"({"level":2})");
}

// The damage is done to the RawPack before it becomes bytes, so the derived fields it leaves alone
// follow the change.
struct DamagedPack {
  const char* what;
  std::function<void(RawPack&)> damage;
};

// Each case must fail in Open itself. The offset that wraps is 2^64 - 3: adding the entry's 16
// stored bytes gives 13, which a plain "offset + size within the file" test would accept. The case
// that cuts the data short calls Bytes while truncateTo is still 0, so it gets the full length and
// drops the last 3 bytes, leaving the second entry's record pointing past the end.
TEST(ContentPack, ADamagedPackIsRefusedWithOneLineAndItsResourcesAreMissing) {
  const std::vector<DamagedPack> cases = {
      {"not a pack", [](RawPack& p) { p.magic = "ZIPFILE!"; }},
      {"shorter than its header", [](RawPack& p) { p.truncateTo = 20; }},
      {"an unknown version", [](RawPack& p) { p.version = 2; }},
      {"more entries than records", [](RawPack& p) { p.count = 3; }},
      {"a huge entry count", [](RawPack& p) { p.count = 0xffffffffu; }},
      {"a wrong directory checksum", [](RawPack& p) { p.directoryCrc = 12345; }},
      {"a directory cut short", [](RawPack& p) { p.truncateTo = 32 + 10; }},
      {"the data cut short", [](RawPack& p) { p.truncateTo = p.Bytes().size() - 3; }},
      {"a name past the names", [](RawPack& p) { p.entries[0].nameOffset = 1000; }},
      {"an empty name", [](RawPack& p) { p.entries[0].nameSize = 0; }},
      {"data past the end", [](RawPack& p) { p.entries[1].offset = 1u << 20; }},
      {"an offset that wraps around", [](RawPack& p) { p.entries[1].offset = ~uint64_t(0) - 2; }},
      {"a stored size past the end", [](RawPack& p) { p.entries[0].storedSize = 1u << 20; }},
      {"an unknown method", [](RawPack& p) { p.entries[0].method = 7; }},
      {"a stored entry of another size", [](RawPack& p) { p.entries[0].size = 4; }},
      {"an absurd size", [](RawPack& p) { p.entries[1].size = 0xfffffff0u; }},
      {"names out of order", [](RawPack& p) { std::swap(p.entries[0], p.entries[1]); }},
      {"a name twice", [](RawPack& p) { p.entries[1].name = p.entries[0].name; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::Tavoro::Test::TempDir dir;
    RawPack raw = GoodPack();
    c.damage(raw);
    WriteAll(dir.path() / Resources::kPackFile, raw.Bytes());
    std::string error;
    EXPECT_EQ(ContentPack::Open(dir.path() / Resources::kPackFile, error), nullptr);
    EXPECT_FALSE(error.empty());

    ::Tavoro::Test::Harness h(dir.path());
    auto& r = h.world().resources();
    EXPECT_EQ(r.pack(), nullptr);
    // The reason comes from the direct Open above, so the log must quote the same text, and once
    // only.
    EXPECT_EQ(h.LogCount("Content pack " + (dir.path() / Resources::kPackFile).string() + " is damaged (" + error + ")"), 1);
    EXPECT_EQ(r.Load<TextAsset>("Lvls/Level1"), nullptr);
    EXPECT_FALSE(r.Exists("Lvls/Level2"));
    EXPECT_EQ(h.LogCount("Resource not found: Lvls/Level1"), 1);
  }
}

// Each case alters the first entry and leaves the directory consistent, so the pack opens and the
// fault appears only when that entry is read.
TEST(ContentPack, ADamagedEntryIsOneMissingResourceAndTheRestStillRead) {
  const std::vector<DamagedPack> cases = {
      {"a wrong checksum", [](RawPack& p) { p.entries[0].crc = 1; }},
      {"data that is not deflate", [](RawPack& p) { p.entries[0] = {"Lvls/Level1.json", std::string("\x07\xff\x00\x13garbage", 11), 1, R"({"level":1})"}; }},
      {"a stream shorter than the entry", [](RawPack& p) { p.entries[0] = {"Lvls/Level1.json", StoredDeflate("{}"), 1, R"({"level":1})"}; }},
      {"a stream longer than the entry", [](RawPack& p) { p.entries[0] = {"Lvls/Level1.json", StoredDeflate(R"({"level":1} and more)"), 1, R"({"level":1})"}; }},
      {"a stream that stops halfway", [](RawPack& p) {
         // Nine bytes are the five-byte block header, which still promises 11 bytes, and just four
         // of those.
         p.entries[0] = {"Lvls/Level1.json", StoredDeflate(R"({"level":1})").substr(0, 9), 1, R"({"level":1})"};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::Tavoro::Test::TempDir dir;
    RawPack raw = GoodPack();
    c.damage(raw);
    WriteAll(dir.path() / Resources::kPackFile, raw.Bytes());
    ::Tavoro::Test::Harness h(dir.path());
    auto& r = h.world().resources();
    ASSERT_NE(r.pack(), nullptr);
    EXPECT_TRUE(r.Exists("Lvls/Level1")) << "the entry is listed; only reading it fails";
    EXPECT_EQ(r.Load<TextAsset>("Lvls/Level1"), nullptr);
    // Loaded a second time, and below as another type, to show that repeated failures on one path
    // do not add log lines.
    EXPECT_EQ(r.Load<TextAsset>("Lvls/Level1"), nullptr);
    bool done = false;
    // Starts out non-null, so the null checked below can only have come from the callback.
    std::shared_ptr<ChapterDataJson> table = std::make_shared<ChapterDataJson>();
    r.LoadAsync<ChapterDataJson>("Lvls/Level1", [&](std::shared_ptr<ChapterDataJson> t) {
      table = std::move(t);
      done = true;
    });
    h.SettleWorkers();
    EXPECT_TRUE(done);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(h.LogCount("Resource not found: Lvls/Level1 ("), 1) << "one line for the path";
    EXPECT_EQ(h.LogCount("its entry in " + (dir.path() / Resources::kPackFile).string() + " is damaged"), 1);
    auto two = r.Load<TextAsset>("Lvls/Level2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->text, R"({"level":2})");
    // Three failed loads make one error in all, and reading the intact Level2 adds none.
    EXPECT_EQ(h.Errors().size(), 1u);
  }
}

}  // namespace
}  // namespace Tavoro
