/*
 * Reads JSON into typed rows described by codecs, from text or from a parsed document, through one
 * event-driven decoder. A stack of frames tracks the open records and lists; each value asks for
 * its slot, is converted by the slot's codec and then advances the frame. Containers under unknown
 * keys are skipped by counting depth, while those of the wrong kind are copied aside for a log
 * line. Log lines are collected during the read and written or dropped once the outcome is known.
 * The codecs for whole numbers, booleans, texts and floats are at the end.
 */
#include "engine/core/TableReflection.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

namespace Tavoro::TableReflection {

namespace {

constexpr std::size_t kBriefLength = 120;

bool IsScalarKind(Codec::Kind k) { return k != Codec::Kind::Record && k != Codec::Kind::List && k != Codec::Kind::Shared; }

// The codec values are read with: a shared pointer reads as what it points to.
const Codec& Unwrapped(const Codec& c) {
  const Codec* k = &c;
  while (k->kind == Codec::Kind::Shared) k = &k->inner();
  return *k;
}

// Feeds a document to a reader as the events its text would give. Iterative, like the text
// reader, so that nesting as deep as a record may hold cannot exhaust the stack.
template <class Sax>
void Walk(const TableJson& root, Sax& sax) {
  struct Level {
    TableJson::const_iterator at, end;
    bool object;
  };
  std::vector<Level> open;
  // One buffer serves keys and string values. A key is used up by the reader before the value
  // overwrites it, and a codec that moves a text out takes it from here, not from the document.
  std::string text;
  const auto enter = [&](const TableJson& j) {
    if (j.is_object()) {
      sax.start_object(j.size());
      open.push_back({j.cbegin(), j.cend(), true});
    } else if (j.is_array()) {
      sax.start_array(j.size());
      open.push_back({j.cbegin(), j.cend(), false});
    } else {
      sax.OnScalar(ScalarOf(j, text));
    }
  };
  enter(root);
  while (!open.empty()) {
    Level& top = open.back();
    if (top.at == top.end) {
      // Copied first, because popping the level ends the life of what top refers to.
      const bool object = top.object;
      open.pop_back();
      if (object)
        sax.end_object();
      else
        sax.end_array();
      continue;
    }
    // Steps past the child before entering it: entering may push a level, and a grown vector
    // leaves top dangling.
    const auto it = top.at++;
    if (top.object) {
      text = it.key();
      sax.key(text);
    }
    enter(*it);
  }
}

// Reads events straight into the rows. Values nobody asked for are skipped; values of the wrong
// kind are copied aside only to be named in their log line.
class Decoder : public nlohmann::json_sax<TableJson> {
 public:
  // The codec and the name are kept as references, so both must outlive the decoder.
  Decoder(void* root, const Codec& codec, const std::string& what) : root_(root), rootCodec_(codec), what_(what) {}

  bool Failed() const { return failed_; }
  ReadLog& Log() { return log_; }

  bool null() override {
    Scalar v;
    return OnScalar(v);
  }
  bool boolean(bool b) override {
    Scalar v;
    v.type = Scalar::Type::Bool;
    v.boolean = b;
    return OnScalar(v);
  }
  bool number_integer(number_integer_t n) override {
    Scalar v;
    v.type = Scalar::Type::Integer;
    v.integer = n;
    return OnScalar(v);
  }
  bool number_unsigned(number_unsigned_t n) override {
    Scalar v;
    v.type = Scalar::Type::Unsigned;
    v.unsigned_ = n;
    return OnScalar(v);
  }
  bool number_float(number_float_t d, const string_t&) override {
    Scalar v;
    v.type = Scalar::Type::Float;
    v.number = d;
    return OnScalar(v);
  }
  bool string(string_t& s) override {
    Scalar v;
    v.type = Scalar::Type::String;
    // Points at the parser's own string, which lets a text codec take it over without a copy.
    v.text = &s;
    return OnScalar(v);
  }
  bool binary(binary_t&) override {
    // Binary values have no counterpart in a record and are handed on just as null is.
    Scalar v;
    return OnScalar(v);
  }
  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    if (skipDepth_ > 0) return true;
    if (!capture_.empty()) {
      if (captureOverflow_ == 0) captureKey_ = k;
      return true;
    }
    Frame& top = frames_.back();
    // An unknown key leaves the field null, which makes NextSlot refuse the value that follows.
    top.field = top.codec->record().Find(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    parseError_ = true;
    // Returning false ends the parse; what was decoded up to here has already been written to the
    // rows.
    return false;
  }
  bool ParseError() const { return parseError_; }

  bool OnScalar(Scalar v) {
    if (skipDepth_ > 0) return true;
    if (!capture_.empty()) {
      AddCaptured(v.ToJson());
      return true;
    }
    Slot s;
    if (!NextSlot(s)) {
      AfterValue();
      return true;
    }
    const Codec& c = Unwrapped(*s.codec);
    // The value is turned into JSON for the log after the codec has refused it, so a codec must
    // leave the scalar intact when it returns false.
    if (!IsScalarKind(c.kind) || !SetScalar(s, c, v)) WrongKind(s, v.ToJson());
    AfterValue();
    return true;
  }

 private:
  struct Frame {
    bool record = true;
    // For a list entry this points into the list's storage. It holds because nothing is appended
    // to that list until the entry's frame is popped.
    void* target = nullptr;
    const Codec* codec = nullptr;           // the record's or the list's codec (unwrapped)
    const FieldInfo* field = nullptr;       // record: the field whose value comes next
    // Covers the first 64 fields; Close checks the same range.
    std::uint64_t seen = 0;                 // record: the fields met, one bit each
    std::size_t index = 0;                  // list: the entry being read
    bool listEntry = false;                 // record: an entry of the list below it
  };
  // Where the next value goes.
  struct Slot {
    void* target = nullptr;            // none for a list entry not yet made
    const Codec* codec = nullptr;
    const FieldInfo* field = nullptr;  // a record's field, when it is one
    Frame* list = nullptr;             // the list, for a list entry
  };

  // Finds the place for the next value without creating anything. For a list it names the list and
  // leaves the target empty, so an entry of the wrong kind adds no row.
  bool NextSlot(Slot& s) {
    if (frames_.empty()) {
      s.target = root_;
      s.codec = &rootCodec_;
      return true;
    }
    Frame& top = frames_.back();
    if (top.record) {
      if (!top.field) return false;
      s.field = top.field;
      s.codec = top.field->codec;
      s.target = top.field->at(top.target);
      return true;
    }
    s.codec = &top.codec->inner();
    s.list = &top;
    return true;
  }

  // Makes the list entry and the pointees a value is written into.
  static void* Materialize(const Slot& s) {
    // Each call on a list slot appends an entry, so a value must come through here no more than
    // once.
    void* target = s.list ? s.list->codec->append(s.list->target) : s.target;
    for (const Codec* k = s.codec; k->kind == Codec::Kind::Shared; k = &k->inner()) target = k->ensure(target);
    return target;
  }

  // The value of the slot on top has been read.
  void AfterValue() {
    if (frames_.empty()) return;
    Frame& top = frames_.back();
    if (top.record) {
      if (top.field) {
        const auto i = static_cast<std::size_t>(top.field - top.codec->record().fields.data());
        // A refused value is marked as seen too, so a required field of the wrong kind gets its
        // warning but not a second line calling it missing.
        if (i < 64) top.seen |= std::uint64_t{1} << i;
      }
      top.field = nullptr;
    } else {
      // Counts entries of the document, skipped ones included, so a log line names the position in
      // the source and not in the resulting list.
      ++top.index;
    }
  }

  // Builds the name for log lines from the outermost frames. A root list at entry 2 whose record
  // is at "price" gives "[2].price" for two frames and "[2]" for one.
  std::string Path(std::size_t frames) const {
    std::string path;
    for (std::size_t i = 0; i < frames; ++i) {
      const Frame& f = frames_[i];
      if (f.record) {
        if (!f.field) continue;
        if (!path.empty()) path += '.';
        path += f.field->name;
      } else {
        path += '[' + std::to_string(f.index) + ']';
      }
    }
    return path;
  }

  // A value that is not what the slot takes.
  void WrongKind(const Slot& s, const TableJson& value) {
    const Codec& c = Unwrapped(*s.codec);
    if (frames_.empty()) {
      log_.Error(fmt::format("{}: the top level is not {} ({})", what_, c.kind == Codec::Kind::List ? "a list" : "an object", Brief(value)));
      // Only a wrong top level fails the whole read; elsewhere the value is left out and reading
      // goes on.
      failed_ = true;
    } else if (s.list) {
      const char* noun = c.kind == Codec::Kind::Record ? c.record().noun.c_str() : c.expected;
      log_.Warn(fmt::format("{}: {} is not {} ({}); skipped", what_, Path(frames_.size()), noun, Brief(value)));
    } else {
      log_.Warn(fmt::format("{}: \"{}\" is not {} ({}); it keeps its default", what_, Path(frames_.size()), c.expected, Brief(value)));
    }
  }

  // True means the value has been dealt with, even when it was out of range and not stored; false
  // makes the caller log a wrong kind.
  bool SetScalar(const Slot& s, const Codec& c, Scalar& v) {
    if (c.kind != Codec::Kind::Integer) {
      if (s.list) {
        // Only a value of the right kind makes an entry.
        void* target = Materialize(s);
        if (c.setScalar(target, v)) return true;
        // The entry had to exist for the codec to write into it, so a refusal takes it off again.
        s.list->codec->dropLast(s.list->target);
        return false;
      }
      return c.setScalar(Materialize(s), v);
    }
    long long n = 0;
    if (!ToInt(v, n)) return false;
    // Ranges belong to record fields; whole numbers directly in a list have no field and go
    // unchecked here.
    if (s.field && s.field->ranged && (n < s.field->lo || n > s.field->hi)) {
      const FieldInfo& f = *s.field;
      if (f.outOfRange == OutOfRange::Keep) {
        log_.Warn(fmt::format("{}: \"{}\" is {}, outside {} to {}; it keeps its default", what_, Path(frames_.size()), n, f.lo, f.hi));
        return true;
      }
      // With a range of 1 to 10, a value of 15 becomes 10 and 0 becomes 1.
      const long long clamped = n < f.lo ? f.lo : f.hi;
      log_.Warn(fmt::format("{}: \"{}\" is {}, outside {} to {}; {} is used", what_, Path(frames_.size()), n, f.lo, f.hi, clamped));
      n = clamped;
    }
    c.setInteger(Materialize(s), n);
    return true;
  }

  bool Open(bool object) {
    if (skipDepth_ > 0) {
      ++skipDepth_;
      return true;
    }
    // Inside a value being copied, structure is rebuilt instead of decoded. The overflow counter
    // keeps opens and closes matched for levels too deep to copy.
    if (!capture_.empty()) {
      // A log line shows the start of a value; deeper nesting is passed over.
      if (captureOverflow_ > 0 || capture_.size() >= kCaptureDepth)
        ++captureOverflow_;
      else
        AddCaptured(object ? TableJson::object() : TableJson::array());
      return true;
    }
    Slot s;
    if (!NextSlot(s)) {
      // Starts skipping a container nobody asked for; the matching Close brings the count back to
      // 0 and ends the value.
      skipDepth_ = 1;
      return true;
    }
    const Codec& c = Unwrapped(*s.codec);
    if (c.kind != (object ? Codec::Kind::Record : Codec::Kind::List)) {
      // The slot may point into the frame stack. It stays valid until the log line is written,
      // since no frame is pushed or popped while a value is copied.
      pendingSlot_ = s;
      capture_.push_back(nullptr);
      captured_ = object ? TableJson::object() : TableJson::array();
      capture_.back() = &captured_;
      return true;
    }
    Frame f;
    f.record = object;
    // A record in a list is appended before its fields are read, and Close may take it off again.
    f.target = Materialize(s);
    f.codec = &c;
    f.listEntry = s.list != nullptr;
    // A list in the document replaces the entries already there. One that is absent or of the
    // wrong kind leaves them alone.
    if (!object) c.clear(f.target);
    frames_.push_back(f);
    return true;
  }

  bool Close() {
    if (skipDepth_ > 0) {
      // The skipped container was one value to its parent, so the parent advances once, at the
      // outermost close.
      if (--skipDepth_ == 0) AfterValue();
      return true;
    }
    if (captureOverflow_ > 0) {
      --captureOverflow_;
      return true;
    }
    if (!capture_.empty()) {
      capture_.pop_back();
      if (capture_.empty()) {
        WrongKind(pendingSlot_, captured_);
        captured_ = nullptr;
        AfterValue();
      }
      return true;
    }
    // A copy, because the frame is popped before the last use of it.
    Frame f = frames_.back();
    if (f.record) {
      const RecordInfo& info = f.codec->record();
      for (std::size_t i = 0; i < info.fields.size() && i < 64; ++i) {
        const FieldInfo& field = info.fields[i];
        if (!field.required || (f.seen >> i) & 1) continue;
        const Codec& fc = Unwrapped(*field.codec);
        const std::string path = Path(frames_.size());
        log_.Error(fmt::format("{}: no \"{}{}{}\" {}", what_, path, path.empty() ? "" : ".", field.name,
                               fc.kind == Codec::Kind::List ? "list" : fc.kind == Codec::Kind::Record ? "record" : "value"));
      }
      bool keep = true;
      // Runs after all fields are in, so it can compare them with each other. The path leaves out
      // this record's own frame and thus names the record itself. A false result has an effect on
      // list entries alone.
      if (info.check) keep = info.check(f.target, Place(what_, Path(frames_.size() - 1), log_));
      frames_.pop_back();
      // With the record's frame gone, the top is its list, whose last entry is the record just
      // read.
      if (!keep && f.listEntry) frames_.back().codec->dropLast(frames_.back().target);
    } else {
      frames_.pop_back();
    }
    // Comes after the pop, so it is the parent that advances.
    AfterValue();
    return true;
  }

  void AddCaptured(TableJson value) {
    if (captureOverflow_ > 0) return;
    TableJson& into = *capture_.back();
    const bool container = value.is_structured();
    TableJson* added = nullptr;
    if (into.is_object()) {
      into[captureKey_] = std::move(value);
      added = &into[captureKey_];
    } else {
      into.push_back(std::move(value));
      added = &into.back();
    }
    // Pointers on this stack go to the newest child of each level. Close pops a child before a
    // sibling is added, so a growing parent array cannot leave one dangling.
    if (container) capture_.push_back(added);
  }

  void* root_;
  const Codec& rootCodec_;
  const std::string& what_;
  ReadLog log_;
  std::vector<Frame> frames_;
  static constexpr std::size_t kCaptureDepth = 16;
  int skipDepth_ = 0;
  int captureOverflow_ = 0;
  std::vector<TableJson*> capture_;
  TableJson captured_;
  std::string captureKey_;
  Slot pendingSlot_;
  bool failed_ = false;
  bool parseError_ = false;
};

}  // namespace

// Up to 120 bytes pass unchanged; longer texts become 123 bytes with the dots.
std::string Brief(const std::string& text) {
  if (text.size() <= kBriefLength) return text;
  return text.substr(0, kBriefLength) + "...";
}

// Invalid UTF-8 is replaced, because the default handling would throw while a log line is being
// made.
std::string Brief(const TableJson& value) { return Brief(value.dump(-1, ' ', false, TableJson::error_handler_t::replace)); }

// The text goes into the caller's buffer and the scalar points at it, so the buffer must outlive
// the scalar.
Scalar ScalarOf(const TableJson& value, std::string& text) {
  Scalar v;
  switch (value.type()) {
    case TableJson::value_t::boolean:
      v.type = Scalar::Type::Bool;
      v.boolean = value.get<bool>();
      break;
    case TableJson::value_t::number_integer:
      v.type = Scalar::Type::Integer;
      v.integer = value.get<std::int64_t>();
      break;
    case TableJson::value_t::number_unsigned:
      v.type = Scalar::Type::Unsigned;
      v.unsigned_ = value.get<std::uint64_t>();
      break;
    case TableJson::value_t::number_float:
      v.type = Scalar::Type::Float;
      v.number = value.get<double>();
      break;
    case TableJson::value_t::string:
      v.type = Scalar::Type::String;
      text = value.get<std::string>();
      v.text = &text;
      break;
    default:
      break;
  }
  return v;
}

void ReadLog::Flush() {
  for (auto& [error, line] : lines_) {
    if (error)
      spdlog::error("{}", line);
    else
      spdlog::warn("{}", line);
  }
  lines_.clear();
}

TableJson Scalar::ToJson() const {
  switch (type) {
    case Type::Bool:
      return boolean;
    case Type::Integer:
      return integer;
    case Type::Unsigned:
      return unsigned_;
    case Type::Float:
      return number;
    case Type::String:
      return text ? *text : std::string();
    case Type::Null:
      break;
  }
  return nullptr;
}

// The result type is wider, but only values that fit an int are accepted, whichever number type
// the parser chose.
bool ToInt(const Scalar& v, long long& out) {
  constexpr auto lo = std::numeric_limits<int>::min();
  constexpr auto hi = std::numeric_limits<int>::max();
  switch (v.type) {
    case Scalar::Type::Integer:
      if (v.integer < lo || v.integer > hi) return false;
      out = v.integer;
      return true;
    case Scalar::Type::Unsigned:
      if (v.unsigned_ > static_cast<std::uint64_t>(hi)) return false;
      out = static_cast<long long>(v.unsigned_);
      return true;
    case Scalar::Type::Float:
      // 3.0 is taken as 3, while 3.5, infinities and NaN are refused before the cast, which would
      // be undefined for values out of range.
      if (!std::isfinite(v.number) || v.number != std::floor(v.number) || v.number < lo || v.number > hi) return false;
      out = static_cast<long long>(v.number);
      return true;
    default:
      return false;
  }
}

// Returns a pointer into the fields array; the decoder subtracts the array's start from it to get
// the field's bit.
const FieldInfo* RecordInfo::Find(std::string_view key) const {
  for (const auto& f : fields)
    if (f.name == key) return &f;
  return nullptr;
}

// Has an integer setter instead of a scalar one, so the decoder can apply a field's range between
// conversion and storing. The static is built on first use and the reference stays valid.
const Codec& IntCodec() {
  static const Codec c = [] {
    Codec k;
    k.kind = Codec::Kind::Integer;
    k.expected = "a whole number in range";
    k.getInteger = [](const void* p) { return static_cast<long long>(*static_cast<const int*>(p)); };
    k.setInteger = [](void* p, long long v) { *static_cast<int*>(p) = static_cast<int>(v); };
    k.encode = [](const void* p) { return TableJson(*static_cast<const int*>(p)); };
    return k;
  }();
  return c;
}

const Codec& BoolCodec() {
  static const Codec c = [] {
    Codec k;
    k.kind = Codec::Kind::Bool;
    k.expected = "true or false";
    // Older records wrote 1 and 0; only 1 reads as true.
    k.setScalar = [](void* p, Scalar& v) {
      if (v.type == Scalar::Type::Bool) {
        *static_cast<bool*>(p) = v.boolean;
        return true;
      }
      // Any other whole number reads as false, so 2 gives false without a warning; 0.5 or a text
      // is refused.
      long long n = 0;
      if (!ToInt(v, n)) return false;
      *static_cast<bool*>(p) = n == 1;
      return true;
    };
    k.encode = [](const void* p) { return TableJson(*static_cast<const bool*>(p)); };
    return k;
  }();
  return c;
}

const Codec& TextCodec() {
  static const Codec c = [] {
    Codec k;
    k.kind = Codec::Kind::Text;
    k.expected = "a text";
    // null is how some writers store an empty text.
    k.setScalar = [](void* p, Scalar& v) {
      auto& s = *static_cast<std::string*>(p);
      if (v.type == Scalar::Type::Null) {
        s.clear();
        return true;
      }
      if (v.type != Scalar::Type::String) return false;
      // Moves the string out of the scalar, which happens after the type test so that a refused
      // value can still be logged.
      s = std::move(*v.text);
      return true;
    };
    k.encode = [](const void* p) { return TableJson(*static_cast<const std::string*>(p)); };
    return k;
  }();
  return c;
}

const Codec& FloatCodec() {
  static const Codec c = [] {
    Codec k;
    k.kind = Codec::Kind::Float;
    k.expected = "a number in range";
    k.setScalar = [](void* p, Scalar& v) {
      double d = 0;
      switch (v.type) {
        case Scalar::Type::Integer:
          d = static_cast<double>(v.integer);
          break;
        case Scalar::Type::Unsigned:
          d = static_cast<double>(v.unsigned_);
          break;
        case Scalar::Type::Float:
          d = v.number;
          break;
        default:
          return false;
      }
      // Tested as a double before narrowing: 1e39 is finite there but too large for a float.
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
      *static_cast<float*>(p) = static_cast<float>(d);
      return true;
    };
    // The shortest decimal that reads back as the same float: 1.05 stays 1.05 in a file written
    // back, not 1.0499999523162842.
    k.encode = [](const void* p) {
      const float f = *static_cast<const float*>(p);
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, f).ptr;
      double d = f;
      std::from_chars(text, end, d);
      return TableJson(d);
    };
    return k;
  }();
  return c;
}

// Rows are filled while the text is parsed, so the output may be partly written when the result is
// NotJson.
ReadOutcome DecodeTextErased(std::string_view text, void* out, const Codec& codec, const std::string& what, Unreadable mode) {
  Decoder d(out, codec, what);
  const char* begin = text.data();
  TableJson::sax_parse(begin, begin + text.size(), &d);
  if (d.ParseError()) {
    // Warnings about values before the syntax error are dropped, leaving one line for the whole
    // text, or none in a quiet mode.
    d.Log().Drop();
    if (mode == Unreadable::Log)
      spdlog::error("{}: not JSON ({})", what, text.empty() ? std::string("empty text") : Brief(std::string(text)));
    return ReadOutcome::NotJson;
  }
  if (d.Failed() && mode == Unreadable::Quiet) {
    d.Log().Drop();
    return ReadOutcome::WrongShape;
  }
  d.Log().Flush();
  return d.Failed() ? ReadOutcome::WrongShape : ReadOutcome::Read;
}

// The document is already parsed, so NotJson cannot come back and the log is flushed in either
// case.
ReadOutcome DecodeJsonErased(const TableJson& j, void* out, const Codec& codec, const std::string& what) {
  Decoder d(out, codec, what);
  Walk(j, d);
  d.Log().Flush();
  return d.Failed() ? ReadOutcome::WrongShape : ReadOutcome::Read;
}

}  // namespace Tavoro::TableReflection
