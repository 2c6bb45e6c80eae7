#pragma once

// Field reflection for content tables and stored records. A row type names its fields once, with
// the keys its files use, and one reader and one writer serve every table:
//
//   struct RagePoint {
//     int rage = 0;
//     static void Describe(TableFields<RagePoint>& t) {
//       t.Noun("a step").Field("rage", &RagePoint::rage).Field("itemType", &RagePoint::itemType).Range(0, 2, OutOfRange::Clamp);
//     }
//   };
//
// The reader streams through the text and writes straight into the rows, without a document in
// between; a document already in memory is read through the same path. Reading is tolerant: a
// missing key leaves its field as it is, a value of the wrong kind or out of range is logged once
// (naming the table and where in it) and also leaves the field as it is (or clamps it, when the
// field says so), and a list entry of the wrong kind is logged and skipped. Nothing here throws.
// Types that live elsewhere (engine math) describe themselves by specialising TableDescription.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Tavoro {

using TableJson = nlohmann::ordered_json;

template <class T>
class TableFields;

// Describes a type that cannot carry its own Describe (specialise with a static Describe).
template <class T>
struct TableDescription;

enum class OutOfRange {
  Keep,   // logged; the field keeps what it had
  Clamp,  // logged; the nearest bound is used
};

namespace TableReflection {

// One scalar as the reader met it.
struct Scalar {
  enum class Type { Null, Bool, Integer, Unsigned, Float, String } type = Type::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsigned_ = 0;
  double number = 0;
  std::string* text = nullptr;  // the reader's own text; a decoder may take it
  TableJson ToJson() const;
};

// A short form of a value or text for log lines (long ones are cut).
std::string Brief(const std::string& text);
std::string Brief(const TableJson& value);

// One value of a document as the reader would meet it in text (strings are copied into `text`).
Scalar ScalarOf(const TableJson& value, std::string& text);

// A reader of events that keeps nothing; derive from it to watch some of them.
struct IgnoreAll : nlohmann::json_sax<TableJson> {
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// A whole number in int's range (a float that is whole counts: hand-edited tables write 20.0).
bool ToInt(const Scalar& v, long long& out);

struct RecordInfo;

// How one C++ type is read and written.
struct Codec {
  enum class Kind { Integer, Bool, Text, Float, Record, List, Shared };
  Kind kind = Kind::Integer;
  const char* expected = "";  // for log lines: "a whole number in range", "a list", ...
  // Integer kinds (int and enums).
  long long (*getInteger)(const void*) = nullptr;
  void (*setInteger)(void*, long long) = nullptr;
  // Bool, Text, Float: false when v is of the wrong kind or out of range.
  bool (*setScalar)(void*, Scalar& v) = nullptr;
  TableJson (*encode)(const void*) = nullptr;
  // Record.
  const RecordInfo& (*record)() = nullptr;
  // List and Shared: the element (or pointee) type.
  const Codec& (*inner)() = nullptr;
  void (*clear)(void*) = nullptr;
  void* (*append)(void*) = nullptr;
  void (*dropLast)(void*) = nullptr;
  // Shared: the pointee, made when there is none yet.
  void* (*ensure)(void*) = nullptr;
};

// Log lines of one read. They are written when the read ends, and dropped when the text turns out
// not to be JSON at all, so that a broken file gives one line and not one per row read before the
// fault.
class ReadLog {
 public:
  void Warn(std::string line) { lines_.push_back({false, std::move(line)}); }
  void Error(std::string line) { lines_.push_back({true, std::move(line)}); }
  void Flush();
  void Drop() { lines_.clear(); }

 private:
  std::vector<std::pair<bool, std::string>> lines_;
};

// Where the reader is, for the log lines of a row's check.
class Place {
 public:
  Place(const std::string& what, std::string path, ReadLog& log) : what_(what), path_(std::move(path)), log_(log) {}
  // The table's name (resource path or stored key).
  const std::string& What() const { return what_; }
  // The row inside it, e.g. "chapters[3].miniStories[0]" ("" for the top level).
  const std::string& Path() const { return path_; }
  void Warn(std::string line) const { log_.Warn(std::move(line)); }
  void Error(std::string line) const { log_.Error(std::move(line)); }

 private:
  const std::string& what_;
  std::string path_;
  ReadLog& log_;
};

struct FieldInfo {
  std::string name;
  const Codec* codec = nullptr;
  std::function<void*(void*)> at;
  bool required = false;
  bool ranged = false;
  long long lo = 0, hi = 0;
  OutOfRange outOfRange = OutOfRange::Keep;
};

struct RecordInfo {
  std::string noun = "a record";  // what a list entry of this type is, for log lines
  std::vector<FieldInfo> fields;
  // Runs when a row has been read; false leaves a list entry out (the check logs why).
  std::function<bool(void*, const Place&)> check;
  const FieldInfo* Find(std::string_view key) const;
};

template <class T>
const Codec& CodecFor();

enum class ReadOutcome {
  Read,        // out holds what could be read (bad fields were logged)
  NotJson,     // the text is not JSON
  WrongShape,  // the top level is not what T is written as
};
// Whether a text that cannot be read at all is logged here ("<what>: not JSON (...)", "<what>: the
// top level is not an object (...)") or left to the caller, who names the problem its own way.
enum class Unreadable { Log, Quiet };

// Reads JSON text into out. Unless Read, out holds whatever came before the fault and should be
// dropped.
ReadOutcome DecodeTextErased(std::string_view text, void* out, const Codec& codec, const std::string& what, Unreadable mode);
// Reads a document into out by the same rules.
ReadOutcome DecodeJsonErased(const TableJson& j, void* out, const Codec& codec, const std::string& what);

template <class T>
ReadOutcome DecodeText(std::string_view text, T& out, const std::string& what, Unreadable mode = Unreadable::Log) {
  return DecodeTextErased(text, &out, CodecFor<T>(), what, mode);
}
template <class T>
ReadOutcome DecodeJson(const TableJson& j, T& out, const std::string& what) {
  return DecodeJsonErased(j, &out, CodecFor<T>(), what);
}
// The document of v: record keys in the order the fields were named.
template <class T>
TableJson Encode(const T& v) {
  return CodecFor<T>().encode(&v);
}

template <class T>
concept SelfDescribed = requires(TableFields<T>& t) { T::Describe(t); };
template <class T>
concept ExternallyDescribed = requires(TableFields<T>& t) { TableDescription<T>::Describe(t); };
template <class T>
concept Described = SelfDescribed<T> || ExternallyDescribed<T>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

const Codec& IntCodec();
const Codec& BoolCodec();
const Codec& TextCodec();
const Codec& FloatCodec();

template <class T>
const RecordInfo& RecordOf();

}  // namespace TableReflection

// What a row type's Describe fills in.
template <class T>
class TableFields {
 public:
  explicit TableFields(TableReflection::RecordInfo& info) : info_(info) {}

  // How a list entry of this type is named in log lines ("a chapter").
  TableFields& Noun(std::string noun) {
    info_.noun = std::move(noun);
    return *this;
  }
  template <class Owner, class V>
  TableFields& Field(std::string name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    TableReflection::FieldInfo f;
    f.name = std::move(name);
    f.codec = &TableReflection::CodecFor<V>();
    f.at = [member](void* row) -> void* { return &(static_cast<T*>(row)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // The last field must be present: its absence is an error line (the field keeps its default).
  TableFields& Required() {
    info_.fields.back().required = true;
    return *this;
  }
  // The last field (a whole number or an enum) must lie within [lo, hi].
  TableFields& Range(long long lo, long long hi, OutOfRange rule = OutOfRange::Keep) {
    auto& f = info_.fields.back();
    f.ranged = true;
    f.lo = lo;
    f.hi = hi;
    f.outOfRange = rule;
    return *this;
  }
  // Runs on every row read; returning false leaves a list entry out. The check logs its reason.
  TableFields& Check(std::function<bool(T&, const TableReflection::Place&)> check) {
    info_.check = [check = std::move(check)](void* row, const TableReflection::Place& at) { return check(*static_cast<T*>(row), at); };
    return *this;
  }

 private:
  TableReflection::RecordInfo& info_;
};

namespace TableReflection {

template <class T>
const RecordInfo& RecordOf() {
  static const RecordInfo info = [] {
    RecordInfo r;
    TableFields<T> t(r);
    if constexpr (SelfDescribed<T>)
      T::Describe(t);
    else
      TableDescription<T>::Describe(t);
    return r;
  }();
  return info;
}

template <class T>
const Codec& CodecFor() {
  if constexpr (std::is_same_v<T, int>) {
    return IntCodec();
  } else if constexpr (std::is_same_v<T, bool>) {
    return BoolCodec();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return TextCodec();
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatCodec();
  } else if constexpr (std::is_enum_v<T>) {
    // Enums are written as their number.
    static const Codec c = [] {
      Codec k;
      k.kind = Codec::Kind::Integer;
      k.expected = "a whole number in range";
      k.getInteger = [](const void* p) { return static_cast<long long>(*static_cast<const T*>(p)); };
      k.setInteger = [](void* p, long long v) { *static_cast<T*>(p) = static_cast<T>(v); };
      k.encode = [](const void* p) { return TableJson(static_cast<long long>(*static_cast<const T*>(p))); };
      return k;
    }();
    return c;
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    static const Codec c = [] {
      Codec k;
      k.kind = Codec::Kind::List;
      k.expected = "a list";
      k.inner = &CodecFor<E>;
      k.clear = [](void* p) { static_cast<T*>(p)->clear(); };
      k.append = [](void* p) -> void* { return &static_cast<T*>(p)->emplace_back(); };
      k.dropLast = [](void* p) { static_cast<T*>(p)->pop_back(); };
      k.encode = [](const void* p) {
        TableJson j = TableJson::array();
        const Codec& e = CodecFor<E>();
        for (const auto& v : *static_cast<const T*>(p)) j.push_back(e.encode(&v));
        return j;
      };
      return k;
    }();
    return c;
  } else if constexpr (IsShared<T>::value) {
    using E = typename IsShared<T>::Element;
    static const Codec c = [] {
      Codec k;
      k.kind = Codec::Kind::Shared;
      k.inner = &CodecFor<E>;
      k.expected = CodecFor<E>().expected;
      k.ensure = [](void* p) -> void* {
        auto& sp = *static_cast<T*>(p);
        if (!sp) sp = std::make_shared<E>();
        return sp.get();
      };
      // An absent value is written as an empty one, so that the file keeps its shape.
      k.encode = [](const void* p) {
        const auto& sp = *static_cast<const T*>(p);
        if (sp) return CodecFor<E>().encode(sp.get());
        static const E empty{};
        return CodecFor<E>().encode(&empty);
      };
      return k;
    }();
    return c;
  } else {
    static_assert(Described<T>, "a table row type needs a static Describe(TableFields<T>&) or a TableDescription<T>");
    static const Codec c = [] {
      Codec k;
      k.kind = Codec::Kind::Record;
      k.expected = "a record";
      k.record = &RecordOf<T>;
      k.encode = [](const void* p) {
        TableJson j = TableJson::object();
        for (const auto& f : RecordOf<T>().fields) j.emplace(f.name, f.codec->encode(f.at(const_cast<void*>(p))));
        return j;
      };
      return k;
    }();
    return c;
  }
}

}  // namespace TableReflection
// Points and sizes are written as {"x": ..., "y": ...}.
template <>
struct TableDescription<Vec2> {
  static void Describe(TableFields<Vec2>& t) { t.Noun("a point").Field("x", &Vec2::x).Field("y", &Vec2::y); }
};

}  // namespace Tavoro
