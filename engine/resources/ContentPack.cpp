/*
 * Reads and writes one archive holding many small named byte strings. Opening checks the header
 * and the directory once and keeps the dictionary, names and sorted records in memory, so a later
 * read is a binary search, a positional file read, an inflate where needed and a checksum test.
 * The writer samples its small entries into a shared dictionary, deflates each entry against it
 * and keeps whichever form is smaller. Both directions rely on one field order, so the record
 * layout has to change in Write and Open together.
 */
#include "engine/resources/ContentPack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace Tavoro {

namespace {

constexpr char kPackMagic[8] = {'T', 'V', 'R', 'O', 'P', 'A', 'C', 'K'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 8 + 6 * 4;
// This comes to 32 bytes; Open reads the fields at offsets 0, 4, 8, 16, 20, 24 and 28, in the
// order Write puts them.
constexpr size_t kRecordSize = 4 + 4 + 8 + 4 + 4 + 4 + 4;
constexpr uint32_t kStored = 0;
constexpr uint32_t kDeflated = 1;
// deflate looks back at most 32 KiB, so a longer dictionary would never be used.
constexpr size_t kMaxDictionary = 32 * 1024;
// Only the level-sized entries shape the dictionary: a large table compresses well on its own.
constexpr size_t kDictionarySampleMax = 4096;
// Bounds that no real pack comes near; a damaged header must not make us allocate gigabytes.
constexpr uint32_t kMaxEntries = 1u << 22;
constexpr uint32_t kMaxNames = 64u << 20;
// Limits what Read allocates for one entry. Write refuses to exceed these bounds too, so its packs
// pass the range checks in Open.
constexpr uint32_t kMaxEntrySize = 256u << 20;

// Built byte by byte, so neither alignment nor the machine's byte order matters: 01 02 00 00 gives
// 1 + 2 * 256 = 513.
uint32_t Get32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Get64(const unsigned char* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put64(std::string& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}

uint32_t Crc(const void* data, size_t size) {
  return static_cast<uint32_t>(crc32(0L, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// pread leaves the descriptor's position alone, so concurrent reads can share one descriptor. It
// may return fewer bytes than asked, hence the loop; 0 means the file ended early and counts as a
// failure.
bool ReadAt(int fd, uint64_t offset, void* out, size_t size) {
  auto* p = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Inflates exactly `size` bytes of raw deflate; anything else (an error, a short or a long
// stream) is a damaged entry.
bool Inflate(const char* in, size_t inSize, std::string_view dictionary, char* out, size_t size) {
  z_stream z{};
  // Negative window bits mean raw deflate, without the zlib header that would ask for a
  // dictionary, so the dictionary goes in right after the init.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  bool ok = dictionary.empty() ||
            inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size())) == Z_OK;
  if (ok) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z.avail_in = static_cast<uInt>(inSize);
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(size);
    int r = inflate(&z, Z_FINISH);
    // An entry of no bytes leaves no room to write: a finished stream still reports that.
    if (r == Z_BUF_ERROR && z.avail_out == 0) {
      // The spare byte tells two cases apart: left untouched by a finished stream, the length was
      // exact; filled, the stream was too long.
      unsigned char probe;
      z.next_out = &probe;
      z.avail_out = 1;
      r = inflate(&z, Z_FINISH);
      ok = r == Z_STREAM_END && z.avail_out == 1;
    } else {
      ok = r == Z_STREAM_END && z.avail_out == 0;
    }
  }
  inflateEnd(&z);
  return ok;
}

// Compresses in a single call: deflateBound gives a buffer large enough for Z_FINISH to end the
// stream at once, and total_out then cuts it to the real length. Window bits and dictionary must
// match those of Inflate.
bool Deflate(std::string_view in, std::string_view dictionary, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  bool ok = dictionary.empty() ||
            deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size())) == Z_OK;
  if (ok) {
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
  }
  deflateEnd(&z);
  return ok;
}

}  // namespace

ContentPack::~ContentPack() {
  if (fd_ >= 0) close(fd_);
}

std::shared_ptr<const ContentPack> ContentPack::Open(const std::filesystem::path& file, std::string& error) {
  error.clear();
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) error = std::strerror(errno);
    return nullptr;
  }
  std::shared_ptr<ContentPack> pack(new ContentPack);
  // The pack owns the descriptor from here, so each failing return below closes it through the
  // destructor.
  pack->fd_ = fd;
  pack->file_ = file;
  auto fail = [&](std::string why) {
    error = std::move(why);
    return nullptr;
  };

  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(std::strerror(errno));
  const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  unsigned char header[kHeaderSize];
  if (fileSize < kHeaderSize || !ReadAt(fd, 0, header, kHeaderSize)) return fail("shorter than its header");
  if (std::memcmp(header, kPackMagic, sizeof kPackMagic) != 0) return fail("not a content pack");
  if (Get32(header + 8) != kVersion) return fail("unknown version " + std::to_string(Get32(header + 8)));
  const uint32_t count = Get32(header + 12), dictionarySize = Get32(header + 16), namesSize = Get32(header + 20);
  const uint32_t directoryStored = Get32(header + 24), directoryCrc = Get32(header + 28);
  if (count > kMaxEntries || dictionarySize > kMaxDictionary || namesSize > kMaxNames)
    return fail("its header is out of range");
  if (directoryStored > fileSize - kHeaderSize) return fail("its directory runs past the end of the file");

  // The directory is stored as it is: inflating it would cost every start a millisecond.
  const uint64_t directorySize = dictionarySize + uint64_t(count) * kRecordSize + namesSize;
  // A 1000-byte dictionary, 10 entries and 200 bytes of names need 1000 + 320 + 200 = 1520. Exact
  // equality keeps the three slices taken below inside the directory.
  if (directorySize != directoryStored) return fail("its directory size does not match its entry count");
  std::string directory(directorySize, '\0');
  if (!ReadAt(fd, kHeaderSize, directory.data(), directory.size())) return fail("its directory cannot be read");
  if (Crc(directory.data(), directory.size()) != directoryCrc) return fail("its directory is damaged");

  pack->dictionary_.assign(directory, 0, dictionarySize);
  // Needed before the loop, since NameOf reads names_ when the order is checked.
  pack->names_.assign(directory, dictionarySize + size_t(count) * kRecordSize, namesSize);
  pack->entries_.reserve(count);
  const auto* record = reinterpret_cast<const unsigned char*>(directory.data()) + dictionarySize;
  pack->dataStart_ = kHeaderSize + uint64_t(directoryStored);
  const uint64_t dataSize = fileSize - pack->dataStart_;
  for (uint32_t i = 0; i < count; ++i, record += kRecordSize) {
    Entry e{Get32(record), Get32(record + 4), Get64(record + 8), Get32(record + 16), Get32(record + 20), Get32(record + 24), Get32(record + 28)};
    const char* bad = nullptr;
    // Summed in 64 bits: offset 4294967295 plus size 2 would wrap to 1 in 32. This test has to
    // precede the order test, which calls NameOf on the record. Names must rise strictly, so
    // duplicates are refused and Find can use a binary search.
    if (uint64_t(e.nameOffset) + e.nameSize > namesSize || e.nameSize == 0)
      bad = "its name is out of range";
    else if (e.offset > dataSize || e.storedSize > dataSize - e.offset)
      bad = "its data is out of range";
    else if (e.size > kMaxEntrySize || (e.method != kStored && e.method != kDeflated) || (e.method == kStored && e.storedSize != e.size))
      bad = "its size or method is out of range";
    else if (!pack->entries_.empty() && !(pack->NameOf(pack->entries_.back()) < pack->NameOf(e)))
      bad = "the names are out of order";
    if (bad) return fail("entry " + std::to_string(i) + ": " + bad);
    pack->entries_.push_back(e);
  }
  return pack;
}

// Relies on the byte order that std::map gives the writer. The pointer leads into entries_, which
// stays unchanged after Open.
const ContentPack::Entry* ContentPack::Find(std::string_view name) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), name, [this](const Entry& e, std::string_view n) { return NameOf(e) < n; });
  return it != entries_.end() && NameOf(*it) == name ? &*it : nullptr;
}

// Uses only members fixed by Open, so calls can run side by side. After a failure `out` may be
// resized and partly filled; its bytes count only when the result is true.
bool ContentPack::Read(std::string_view name, Bytes& out, std::string& error) const {
  const Entry* e = Find(name);
  if (!e) {
    error = "no such entry";
    return false;
  }
  out.resize(e->size);
  if (e->method == kStored) {
    if (!ReadAt(fd_, dataStart_ + e->offset, out.data(), out.size())) {
      error = "its data cannot be read";
      return false;
    }
  } else {
    Bytes stored(e->storedSize);
    if (!ReadAt(fd_, dataStart_ + e->offset, stored.data(), stored.size())) {
      error = "its data cannot be read";
      return false;
    }
    if (!Inflate(stored.data(), stored.size(), dictionary_, out.data(), out.size())) {
      error = "its data does not inflate";
      return false;
    }
  }
  if (Crc(out.data(), out.size()) != e->crc) {
    error = "its checksum does not match";
    return false;
  }
  return true;
}

std::vector<std::string> ContentPack::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.emplace_back(NameOf(e));
  return names;
}

std::string ContentPackWriter::Dictionary() const {
  // A sample spread evenly over the small entries: what they share (keys, common values and
  // words) is then one back-reference away in each of them.
  std::vector<const std::string*> small;
  size_t total = 0;
  for (const auto& [name, bytes] : entries_)
    if (!bytes.empty() && bytes.size() <= kDictionarySampleMax) {
      small.push_back(&bytes);
      total += bytes.size();
    }
  if (small.empty()) return {};
  // Rounded down, so the sample tends to overshoot rather than fall short: 320 entries of 1000
  // bytes give 320000 / 32768 = 9, and every ninth makes 36 entries or 36000 bytes.
  const size_t step = std::max<size_t>(1, total / kMaxDictionary);
  std::string sample;
  for (size_t i = 0; i < small.size(); i += step) sample += *small[i];
  // The front is cut (3232 bytes in that example): the end of a dictionary lies nearest the data
  // and is the cheapest to refer back to.
  if (sample.size() > kMaxDictionary) sample.erase(0, sample.size() - kMaxDictionary);
  return sample;
}

// Builds the whole pack in memory before touching the disk. The map yields the names sorted and
// without duplicates, as Open demands.
bool ContentPackWriter::Write(const std::filesystem::path& file, std::string& error) const {
  const std::string dictionary = Dictionary();
  std::string records, names, data;
  for (const auto& [name, bytes] : entries_) {
    if (name.empty() || bytes.size() > kMaxEntrySize) {
      error = "entry \"" + name + "\" has no name or is too large";
      return false;
    }
    std::string packed;
    if (!Deflate(bytes, dictionary, packed)) {
      error = "cannot compress " + name;
      return false;
    }
    // A tie is stored, and so is an empty entry, as no stream is shorter than 0 bytes.
    const bool deflated = packed.size() < bytes.size();
    // Offsets are the lengths before this entry is appended: after a first name "a.json" the next
    // one starts at 6. The field order must match the offsets read in Open.
    Put32(records, static_cast<uint32_t>(names.size()));
    Put32(records, static_cast<uint32_t>(name.size()));
    Put64(records, data.size());
    Put32(records, static_cast<uint32_t>(deflated ? packed.size() : bytes.size()));
    Put32(records, static_cast<uint32_t>(bytes.size()));
    Put32(records, Crc(bytes.data(), bytes.size()));
    Put32(records, deflated ? kDeflated : kStored);
    names += name;
    data += deflated ? packed : bytes;
  }
  if (entries_.size() > kMaxEntries || names.size() > kMaxNames) {
    error = "too many entries";
    return false;
  }

  const std::string directory = dictionary + records + names;

  std::string header(kPackMagic, sizeof kPackMagic);
  Put32(header, kVersion);
  Put32(header, static_cast<uint32_t>(entries_.size()));
  Put32(header, static_cast<uint32_t>(dictionary.size()));
  Put32(header, static_cast<uint32_t>(names.size()));
  Put32(header, static_cast<uint32_t>(directory.size()));
  Put32(header, Crc(directory.data(), directory.size()));

  // Written aside and renamed, so that a failed build never leaves half a pack behind.
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    // A failed write leaves the stream failed, so the one flush test covers all three writes. The
    // scope closes the file before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(directory.data(), static_cast<std::streamsize>(directory.size()));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out.flush()) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  // The temporary file sits beside the target, so the rename stays within one folder and replaces
  // an older pack in one step.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is built first because remove reuses `ec`.
    error = "cannot write " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace Tavoro
