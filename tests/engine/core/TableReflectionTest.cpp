/*
 * Describes three small nested records, a Tree of Branches of Leaves, and checks how
 * TableReflection reads them from JSON and writes them back. Each record's Describe lists its
 * fields, and that one list drives DecodeText, DecodeJson and Encode alike. Faulty input is run
 * through both decoders, which must agree on the outcome, on the values left behind and on the
 * lines logged. The tests count captured log lines, so the log has to be cleared before each thing
 * they measure.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TableReflection.h"

namespace Tavoro {
namespace {

using TableReflection::DecodeJson;
using TableReflection::DecodeText;
using TableReflection::Encode;
using TableReflection::ReadOutcome;
using TableReflection::Unreadable;

// Stored as its number, which is why the range given for it below runs from 0 to 2.
enum class Shade { Light = 0, Dark = 1, Deep = 2 };

// Defaults such as 7 and "leaf" differ from zero and empty, so a test can tell a field left alone
// from one that was overwritten.
struct Leaf {
  int n = 7;
  std::string name = "leaf";
  bool on = false;
  float size = 1;
  Shade shade = Shade::Light;
  // The order of these calls is the order in which Encode writes the keys. Range belongs to the
  // field just before it, here shade. The noun turns up in messages such as "is not a leaf".
  static void Describe(TableFields<Leaf>& t) {
    t.Noun("a leaf")
        .Field("n", &Leaf::n)
        .Field("name", &Leaf::name)
        .Field("on", &Leaf::on)
        .Field("size", &Leaf::size)
        .Field("shade", &Leaf::shade)
        .Range(0, 2, OutOfRange::Clamp);
  }
};

struct Branch {
  std::vector<Leaf> leaves;
  std::vector<std::string> tags;
  // May stay null when the input has no "top" or a wrong one, so readers of a decoded Branch have
  // to check it.
  std::shared_ptr<Leaf> top;
  int count = 3;
  Vec2 at;
  // Required and Range again refer to the field named before them. Count's range gives no policy,
  // so a value outside it leaves the default of 3, where shade in Leaf is clamped. Check sees the
  // row after its fields have been read.
  static void Describe(TableFields<Branch>& t) {
    t.Noun("a branch")
        .Field("leaves", &Branch::leaves)
        .Required()
        .Field("tags", &Branch::tags)
        .Field("top", &Branch::top)
        .Field("count", &Branch::count)
        .Range(0, 10)
        .Field("at", &Branch::at)
        .Check([](Branch& b, const TableReflection::Place& where) {
          // A branch missing its leaves altogether has been reported already.
          if (!b.leaves.empty() || b.count == 1) return !b.leaves.empty();
          where.Error(where.What() + ": " + where.Path() + " is bare; left out");
          // False leaves the row out of its list. A row with no leaves and a count of 1 is dropped
          // too, but without this line: the case "required_missing" sets that count so that only
          // the missing list is logged.
          return false;
        });
  }
};

struct Tree {
  std::vector<Branch> branches;
  static void Describe(TableFields<Tree>& t) { t.Field("branches", &Tree::branches); }
};

class TableReflectionTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so lines of an earlier test would upset the counts.
  void SetUp() override {
    Log::Init({}, false);
    Log::ClearCaptured();
  }
};

TEST_F(TableReflectionTest, ReadsRowsAndWritesThemBackInFieldOrder) {
  // The keys stand in another order than Describe gives them, and "top" names only n, so the text
  // written back has to differ from this one.
  const std::string text =
      R"({"branches":[{"at":{"y":2,"x":1},"count":4,"leaves":[{"shade":1,"size":2.5,"on":true,"name":"oak","n":1}],)"
      R"("tags":["a","b"],"top":{"n":9}}]})";
  Tree t;
  ASSERT_EQ(DecodeText(text, t, "tree"), ReadOutcome::Read);
  ASSERT_EQ(t.branches.size(), 1u);
  const Branch& b = t.branches[0];
  ASSERT_EQ(b.leaves.size(), 1u);
  EXPECT_EQ(b.leaves[0].n, 1);
  EXPECT_EQ(b.leaves[0].name, "oak");
  EXPECT_TRUE(b.leaves[0].on);
  EXPECT_FLOAT_EQ(b.leaves[0].size, 2.5f);
  EXPECT_EQ(b.leaves[0].shade, Shade::Dark);
  EXPECT_EQ(b.tags, (std::vector<std::string>{"a", "b"}));
  ASSERT_NE(b.top, nullptr);
  EXPECT_EQ(b.top->n, 9);
  // Not in the input, so it keeps the default of a new Leaf.
  EXPECT_EQ(b.top->name, "leaf");
  EXPECT_EQ(b.count, 4);
  EXPECT_FLOAT_EQ(b.at.y, 2.0f);
  EXPECT_TRUE(Log::Captured().empty());
  // The keys now follow Describe, the fields left out of "top" appear with their defaults, and
  // whole floats keep their ".0".
  EXPECT_EQ(Encode(t).dump(),
            R"({"branches":[{"leaves":[{"n":1,"name":"oak","on":true,"size":2.5,"shade":1}],"tags":["a","b"],)"
            R"("top":{"n":9,"name":"leaf","on":false,"size":1.0,"shade":0},"count":4,"at":{"x":1.0,"y":2.0}}]})");
}

TEST_F(TableReflectionTest, FloatsAreWrittenAsTheyWereRead) {
  Leaf l;
  ASSERT_EQ(DecodeText(R"({"size":1.05})", l, "leaf"), ReadOutcome::Read);
  // The float nearest 1.05 would print as 1.0499999523162842 if it were simply widened to a
  // double; the writer has to choose the short form.
  EXPECT_EQ(Encode(l)["size"].dump(), "1.05");
  // A third has no short decimal form, so here the written digits must be enough to get the very
  // same float back.
  l.size = 1.0f / 3;
  EXPECT_EQ(TableJson::parse(Encode(l).dump())["size"].get<float>(), l.size);
}

// A missing pointee is written as an empty record, so that the file keeps its shape.
TEST_F(TableReflectionTest, AnAbsentRecordIsWrittenEmpty) {
  Branch b;
  EXPECT_EQ(Encode(b)["top"].dump(), R"({"n":7,"name":"leaf","on":false,"size":1.0,"shade":0})");
}

// Bad values: one line each naming the table and the place, the field keeps its value (or is
// clamped when it says so), and a list entry of the wrong kind is skipped.
struct BadValue {
  // Doubles as the test's name suffix, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string text;
  // Only a part of the line is given; the test searches for it.
  std::string logged;  // "" for nothing logged
  // Gets the decoded tree, once for each of the two decoders.
  std::function<void(const Tree&)> check;
};

class BadValues : public TableReflectionTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadValues, AreLoggedOnceAndFallBack) {
  const auto& c = GetParam();
  // The first pass decodes straight from the text, the second from a parsed document; one set of
  // expectations holds for both.
  for (bool fromText : {true, false}) {
    Log::ClearCaptured();
    // A new tree each time, so nothing from the first pass can hide a field the second failed to
    // set.
    Tree t;
    const auto outcome = fromText ? DecodeText(c.text, t, "tree") : DecodeJson(TableJson::parse(c.text), t, "tree");
    ASSERT_EQ(outcome, ReadOutcome::Read) << c.name;
    const auto lines = Log::Captured();
    if (c.logged.empty()) {
      EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines[0]);
    } else {
      // Exactly one line: a fault must not be reported again by the rows around it.
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
    }
    c.check(t);
  }
}

// The least a branch needs to pass its Check, for cases whose fault lies in another field.
const std::string kLeaves = R"("leaves":[{"n":1}])";

// The numbers sit just past a limit: 2147483648 is one more than a 32-bit int holds, and 1e300
// fits a double but not a float. Where an expected line gives a path, its indexes are those of the
// input, counted before anything is skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, BadValues,
    ::testing::Values(
        BadValue{"text_for_number", R"({"branches":[{"leaves":[{"n":"one"}]}]})", R"(tree: "branches[0].leaves[0].n" is not a whole number in range ("one"))",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].leaves[0].n, 7); }},
        BadValue{"record_for_text", R"({"branches":[{"leaves":[{"name":{"a":[1,{"b":2}]}}]}]})", R"(is not a text ({"a":[1,{"b":2}]}))",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].leaves[0].name, "leaf"); }},
        BadValue{"fraction_for_number", R"({"branches":[{"leaves":[{"n":2.5}]}]})", "is not a whole number",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].leaves[0].n, 7); }},
        BadValue{"huge_number", R"({"branches":[{"leaves":[{"n":99999999999999999999999}]}]})", "is not a whole number",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].leaves[0].n, 7); }},
        BadValue{"beyond_int", R"({"branches":[{"leaves":[{"n":2147483648}]}]})", "is not a whole number",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].leaves[0].n, 7); }},
        BadValue{"whole_float_for_number", R"({"branches":[{"leaves":[{"n":20.0,"on":1}]}]})", "",
                 [](const Tree& t) {
                   // 20.0 has no fraction and so counts as a whole number, where 2.5 above does
                   // not; likewise a 1 is taken as true.
                   EXPECT_EQ(t.branches[0].leaves[0].n, 20);
                   EXPECT_TRUE(t.branches[0].leaves[0].on);
                 }},
        BadValue{"null_text_is_empty", R"({"branches":[{"leaves":[{"name":null}]}]})", "",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].leaves[0].name, ""); }},
        BadValue{"float_beyond_float", R"({"branches":[{"leaves":[{"size":1e300}]}]})", "is not a number in range",
                 [](const Tree& t) { EXPECT_FLOAT_EQ(t.branches[0].leaves[0].size, 1.0f); }},
        BadValue{"clamped", R"({"branches":[{"leaves":[{"shade":7}]}]})", R"("branches[0].leaves[0].shade" is 7, outside 0 to 2; 2 is used)",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].leaves[0].shade, Shade::Deep); }},
        BadValue{"out_of_range_kept", R"({"branches":[{)" + kLeaves + R"(,"count":-4}]})", "is -4, outside 0 to 10; it keeps its default",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].count, 3); }},
        BadValue{"entry_of_wrong_kind", R"({"branches":[{"leaves":[5,{"n":2}]}]})", R"(tree: branches[0].leaves[0] is not a leaf (5); skipped)",
                 [](const Tree& t) {
                   // Stops here if the size is wrong, before the next line indexes the list. The 5
                   // is dropped and the record after it moves up to index 0.
                   ASSERT_EQ(t.branches[0].leaves.size(), 1u);
                   EXPECT_EQ(t.branches[0].leaves[0].n, 2);
                 }},
        BadValue{"text_entry_of_wrong_kind", R"({"branches":[{)" + kLeaves + R"(,"tags":["a",[3],"b"]}]})", "branches[0].tags[1] is not a text ([3])",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].tags, (std::vector<std::string>{"a", "b"})); }},
        BadValue{"list_for_record", R"({"branches":[{)" + kLeaves + R"(,"top":[1]}]})", R"("branches[0].top" is not a record ([1]))",
                 [](const Tree& t) { EXPECT_EQ(t.branches[0].top, nullptr); }},
        BadValue{"number_for_list", R"({"branches":[{)" + kLeaves + R"(,"tags":4}]})", R"("branches[0].tags" is not a list (4))",
                 [](const Tree& t) { EXPECT_TRUE(t.branches[0].tags.empty()); }},
        BadValue{"required_missing", R"({"branches":[{"count":1,"tags":[]},{)" + kLeaves + "}]}", R"(tree: no "branches[0].leaves" list)",
                 [](const Tree& t) { EXPECT_EQ(t.branches.size(), 1u); }},
        BadValue{"row_check_leaves_out", R"({"branches":[{"leaves":[]},{)" + kLeaves + "}]}", "tree: branches[0] is bare; left out",
                 [](const Tree& t) { ASSERT_EQ(t.branches.size(), 1u); }},
        BadValue{"unknown_keys_are_ignored", R"({"x":{"y":[1,{"z":2}]},"branches":[{"q":[[]],)" + kLeaves + "}]}", "",
                 [](const Tree& t) { EXPECT_EQ(t.branches.size(), 1u); }},
        BadValue{"a_repeated_list_keeps_the_last", R"({"branches":[{"leaves":[{"n":1},{"n":2}],"leaves":[{"n":3}]}]})", "",
                 [](const Tree& t) {
                   // The second "leaves" replaces the first rather than adding to it, which would
                   // give three.
                   ASSERT_EQ(t.branches[0].leaves.size(), 1u);
                   EXPECT_EQ(t.branches[0].leaves[0].n, 3);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableReflectionTest, TextThatIsNotJsonGivesOneLineAndNothingElse) {
  // Bad fields and a bare branch before the fault would each be logged in a readable file.
  const std::string text = R"({"branches":[{"leaves":[{"n":"x"}]},{"leaves":[]},{"leaves":[{"n":)";
  Tree t;
  // The text breaks off inside its third branch, after two faults that would be logged in whole
  // JSON. A single line therefore means that no field is reported until the whole text is known to
  // parse.
  EXPECT_EQ(DecodeText(text, t, "tree"), ReadOutcome::NotJson);
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_TRUE(Log::Contains("tree: not JSON ({\"branches\""));
  Log::ClearCaptured();
  EXPECT_EQ(DecodeText("", t, "tree"), ReadOutcome::NotJson);
  EXPECT_TRUE(Log::Contains("tree: not JSON (empty text)"));
  Log::ClearCaptured();
  // Anything but white space after the document makes the text unreadable; the newline in the next
  // case is allowed.
  EXPECT_EQ(DecodeText("{} trailing", t, "tree"), ReadOutcome::NotJson);
  EXPECT_EQ(DecodeText("{\"branches\":[]}\n", t, "tree"), ReadOutcome::Read);
}

TEST_F(TableReflectionTest, ATopLevelOfTheWrongKindIsRefused) {
  // Each is valid JSON, so the outcome is WrongShape and not NotJson, and the line quotes the
  // value found.
  for (const std::string text : {"[1,2,3]", "7", "\"tree\"", "null"}) {
    Log::ClearCaptured();
    Tree t;
    EXPECT_EQ(DecodeText(text, t, "tree"), ReadOutcome::WrongShape) << text;
    ASSERT_EQ(Log::Captured().size(), 1u) << text;
    EXPECT_TRUE(Log::Contains("tree: the top level is not an object (" + text + ")")) << text;
    Log::ClearCaptured();
    // Quiet drops the line but not the outcome, so the caller still learns that nothing was read.
    EXPECT_EQ(DecodeText(text, t, "tree", Unreadable::Quiet), ReadOutcome::WrongShape);
    EXPECT_TRUE(Log::Captured().empty());
  }
  std::vector<int> numbers;
  // A list can be the top level when the target is a vector. The "x" is skipped as a list entry of
  // the wrong kind and the read still succeeds.
  EXPECT_EQ(DecodeText("[1,\"x\",3]", numbers, "numbers"), ReadOutcome::Read);
  EXPECT_EQ(numbers, (std::vector<int>{1, 3}));
  EXPECT_EQ(DecodeText("{}", numbers, "numbers"), ReadOutcome::WrongShape);
  EXPECT_TRUE(Log::Contains("numbers: the top level is not a list ({})"));
}

// Nesting far deeper than any table, where a value is expected and where nothing is: read without
// exhausting the stack, and named in a line of bounded length.
TEST_F(TableReflectionTest, DeepNestingIsPassedOver) {
  constexpr int kDepth = 100000;
  // As many closing brackets as opening ones, 200000 characters in all, so the text is valid JSON
  // and only its depth is unusual.
  const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
  const std::string wrong = R"({"branches":[{"leaves":[{"n":)" + deep + "}]}]}";
  const std::string unknown = R"({"deep":)" + deep + R"(,"branches":[]})";
  // The same as documents, built from the inside out (the document parser and a copy recurse).
  const auto nested = [] {
    // The first array is one level and the loop puts kDepth - 1 more around it. Each is moved into
    // the next, so no step walks the whole depth.
    TableJson j = TableJson::array();
    for (int i = 1; i < kDepth; ++i) {
      TableJson outer = TableJson::array();
      outer.push_back(std::move(j));
      j = std::move(outer);
    }
    return j;
  };
  // Parsed with a plain 0 in the place, which the deep value then takes, so the parser never meets
  // the nesting.
  TableJson wrongDoc = TableJson::parse(R"({"branches":[{"leaves":[{"n":0}]}]})");
  wrongDoc["branches"][0]["leaves"][0]["n"] = nested();
  TableJson unknownDoc = TableJson::parse(R"({"deep":0,"branches":[]})");
  unknownDoc["deep"] = nested();
  for (bool fromText : {true, false}) {
    Log::ClearCaptured();
    Tree t;
    ASSERT_EQ(fromText ? DecodeText(wrong, t, "tree") : DecodeJson(wrongDoc, t, "tree"), ReadOutcome::Read);
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(Log::Contains("\"branches[0].leaves[0].n\" is not a whole number in range ([[[["));
    // The value is 200000 characters long, so the line can stay under 400 only by quoting just its
    // beginning.
    EXPECT_LT(Log::Captured()[0].size(), 400u);
    EXPECT_EQ(t.branches[0].leaves[0].n, 7);
    Log::ClearCaptured();
    // No field is called "deep", so its value has to be passed over without a line.
    ASSERT_EQ(fromText ? DecodeText(unknown, t, "tree") : DecodeJson(unknownDoc, t, "tree"), ReadOutcome::Read);
    EXPECT_TRUE(Log::Captured().empty());
  }
}

TEST_F(TableReflectionTest, WhatIsWrittenReadsBackTheSame) {
  Tree t;
  t.branches.resize(2);
  // Both branches are given leaves because a branch without them would be dropped on reading, and
  // the texts would differ.
  t.branches[0].leaves.resize(2);
  // Quotes have to be escaped in JSON, and the other letters take more than one byte each in
  // UTF-8.
  t.branches[0].leaves[1].name = "with \"quotes\" and ünïcode";
  t.branches[0].leaves[1].shade = Shade::Deep;
  t.branches[0].tags = {"x"};
  t.branches[1].leaves.resize(1);
  t.branches[1].top = std::make_shared<Leaf>();
  t.branches[1].at = {0.25f, -3};
  const std::string once = Encode(t).dump();
  Tree back;
  ASSERT_EQ(DecodeText(once, back, "tree"), ReadOutcome::Read);
  // The texts are compared, not the trees: the first branch's null "top" is written as a record of
  // defaults and comes back as a real Leaf, which writes the same text.
  EXPECT_EQ(Encode(back).dump(), once);
  EXPECT_TRUE(Log::Captured().empty());
}

}  // namespace
}  // namespace Tavoro
