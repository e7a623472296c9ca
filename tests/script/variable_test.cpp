// Variables: the list itself, arrays, string indexes, the host walk of dotted names with a fake element tree,
// and the warning lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script_test_support.h"

namespace lu {
namespace {

using test::FakeHost;
using test::runScript;
using test::ScriptCase;
using test::summarise;

// AddVar returns true for a name that already exists but keeps the first value. It returns false
// only for an invalid name such as "1X". Removing V0 moves every later index down by one, so V17
// becomes 16. SetExisting updates values but never creates entries.
TEST(ScriptVariables, ListKeepsOrderAndIndexes) {
  TVarList list;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(list.AddVar({"V" + std::to_string(i), ScriptValue::integer(i)}));
  EXPECT_TRUE(list.AddVar({"V3", ScriptValue::integer(99)}));  // exists: unchanged
  EXPECT_EQ(list.Count(), 20);
  EXPECT_EQ(list.FindLocal("V3")->value.toInteger(), 3);
  EXPECT_EQ(list.IndexOf("V17"), 17);
  EXPECT_FALSE(list.AddVar({"1X", ScriptValue()}));
  EXPECT_TRUE(list.Remove("V0"));
  EXPECT_EQ(list.IndexOf("V17"), 16);
  EXPECT_EQ(list.IndexOf("V0"), -1);
  EXPECT_TRUE(list.SetExisting("V5", ScriptValue::string("x")));
  EXPECT_FALSE(list.SetExisting("NOPE", ScriptValue()));
  std::vector<std::string> warned;
  TVarList other;
  list.AddVar({"A.B", ScriptValue()});
  // CopyInto copies every entry, including the dotted "A.B". It reports that name through the
  // callback, so the counts still match.
  list.CopyInto(other, [&](const std::string& name) { warned.push_back(name); });
  EXPECT_EQ(other.Count(), list.Count());
  EXPECT_EQ(warned, std::vector<std::string>{"A.B"});
  EXPECT_FALSE(other.HasArray("A"));
  // The array only exists once an element name is added. A multi-subscript name like "A[1,-2]" is
  // enough.
  other.AddVar({"A[1,-2]", ScriptValue()});
  EXPECT_TRUE(other.HasArray("A"));
}

// Element lookups by subscript must find exactly what a search by name finds, whatever the mix of element
// forms, subscripts far apart, repeated names, removals and copies.
int positionByScan(const TVarList& list, const std::string& name) {
  // A plain linear search for the exact name, returning -1 when the name is absent. It is the
  // reference that the indexed lookups must agree with.
  for (int i = 0; i < list.Count(); ++i)
    if (list[i].name == name) return i;
  return -1;
}

// The names are built with std::to_string, so odd spellings like "A[05]" and "A[-0]" never
// coincide with a subscript lookup. They must be found only by their exact text. The AB array
// checks that the A prefix is not confused with it.
void expectLookupsAgree(const TVarList& list, const std::vector<int32_t>& subscripts) {
  for (const std::string array : {"A", "B", "AB"}) {
    for (const int32_t k : subscripts) {
      const std::string name = array + "[" + std::to_string(k) + "]";
      SCOPED_TRACE(name);
      EXPECT_EQ(list.ElementIndexOf(array, k), positionByScan(list, name));
      EXPECT_EQ(list.IndexOf(name), positionByScan(list, name));
    }
  }
  for (const char* odd : {"A[05]", "A[-0]", "A[1,2]", "A", "B[]"})
    EXPECT_EQ(list.IndexOf(odd), positionByScan(list, odd)) << odd;
}

// With 0, 3 or 20 plain names in front, the element entries land at different positions. The list
// is then grown in scrambled subscript order and checked after each step: a repeated name added
// with Append, entries placed directly with AppendElement, about a thousand more AB elements, a
// copy, removals, and Clear.
TEST(ScriptVariables, ElementLookupsMatchTheNames) {
  const std::vector<int32_t> subscripts = {0, 1, 2, 3, 5, 7, 9, 40, 999, 5000, 100000, 2147483647, -1, -7};
  for (const int plainCount : {0, 3, 20}) {
    SCOPED_TRACE(plainCount);
    TVarList list;
    for (int i = 0; i < plainCount; ++i) list.AddVar({"P" + std::to_string(i), ScriptValue::integer(i)});
    expectLookupsAgree(list, subscripts);
    for (const char* name : {"A[3]", "A[100000]", "A[1]", "A[05]", "A[-7]", "A[1,2]", "B[0]", "A[5000]",
                             "A[0]", "A[2147483647]", "B[9]", "A[2]"})
      list.AddVar({name, ScriptValue::integer(1)});
    // Unlike AddVar, Append adds a second "A[1]", and lookups must keep returning the earlier
    // entry.
    list.Append({"A[1]", ScriptValue::integer(2)});  // a repeated name: the first one is found
    list.AppendElement("B[7]", "B", 7, ScriptValue::integer(3));
    list.AppendElement("B[-7]", "B", -7, ScriptValue::integer(3));
    list.AppendElement("AB[40]", "AB", 40, ScriptValue::integer(3));
    expectLookupsAgree(list, subscripts);
    for (int k = 0; k < 3000; k += 3) list.AddVar({"AB[" + std::to_string(k) + "]", ScriptValue::integer(k)});
    list.AddVar({"A[999]", ScriptValue()});
    expectLookupsAgree(list, subscripts);
    const TVarList copy = list;
    expectLookupsAgree(copy, subscripts);
    EXPECT_TRUE(list.Remove("A[1]"));
    // When plainCount is 0 there is no P0, so the failed removal is accepted.
    EXPECT_TRUE(list.Remove("P0") || plainCount == 0);
    expectLookupsAgree(list, subscripts);
    // After the first "A[1]" is removed, the entry added by Append is the one found.
    EXPECT_EQ(list.ElementIndexOf("A", 1), positionByScan(list, "A[1]"));  // the repeated one moved up
    EXPECT_GE(list.ElementIndexOf("A", 1), 0);
    list.Clear();
    expectLookupsAgree(list, subscripts);
  }
}

// Lists of one version must hold their plain names in the same places and the same arrays, however they got
// there: cached places depend on it. Lists that reach the same names the same way may share a version.
TEST(ScriptVariables, EqualVersionsMeanEqualPlaces) {
  TVarList base;
  for (const char* name : {"X", "A[1]", "Y"}) base.AddVar({name, ScriptValue::integer(1)});
  // Some pairs take the same steps, such as lists 0 and 1 or 5 and 9. Others add the same names in
  // another order or put an array element first, so Z lands elsewhere. The loop below compares
  // only lists whose versions match.
  const std::vector<std::vector<const char*>> additions = {
      {"Z"},      {"Z"},      {"A[2]", "Z"},      {"A[3]", "Z"},      {"B[1]", "Z"},
      {"Z", "W"}, {"W", "Z"}, {"Z", "A[2]", "W"}, {"A[2]", "Z", "W"}, {"Z", "W"}};
  std::vector<TVarList> lists;
  for (const auto& names : additions) {
    TVarList list = base;
    for (const char* name : names) list.AddVar({name, ScriptValue::integer(2)});
    lists.push_back(std::move(list));
  }
  EXPECT_EQ(lists[0].Version(), lists[1].Version());  // the same steps from the same list
  EXPECT_NE(lists[0].Version(), lists[2].Version());  // Z sits one place later
  for (size_t i = 0; i < lists.size(); ++i) {
    for (size_t j = 0; j < lists.size(); ++j) {
      // Lists with different versions may legitimately place names differently, so only equal
      // versions are compared.
      if (lists[i].Version() != lists[j].Version()) continue;
      for (const char* name : {"X", "Y", "Z", "W"})
        EXPECT_EQ(lists[i].IndexOf(name), lists[j].IndexOf(name)) << i << " " << j << " " << name;
      for (const char* name : {"A", "B", "Z"})
        EXPECT_EQ(lists[i].HasArray(name), lists[j].HasArray(name)) << i << " " << j << " " << name;
    }
  }
}

// The name check accepts letters, underscore, dot and bytes above 127, and it allows "A[]" and an
// unclosed "A[1". It rejects an empty name, a leading digit or "!", a space, text after "]", and a
// non-numeric subscript.
TEST(ScriptVariables, ValidNames) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {{"A", true},       {"_", true},     {".", true},   {"A.B.C", true}, {"\xC0\xFF", true},
               {"A[1,-2]", true}, {"A[]", true},   {"", false},   {"1A", false},   {"A B", false},
               {"A[1]B", false},  {"A[X]", false}, {"!A", false}, {"A[1", true}};
  for (const auto& c : cases) EXPECT_EQ(isValidVariableName(c.name), c.valid) << c.name;
}

// Array elements are separate variables named with their evaluated subscripts, so A[1+1] reads
// "A[2]". A bare name and an array of the same name conflict with code 24. String indexes start at
// 1. Assigning a number stores that character code, so 65 writes "A". TRUE is -1 and therefore out
// of the 0..255 range. Index 0 and index 4 are both out of range for "ABC".
TEST(ScriptVariables, ArraysAndStringIndexes) {
  const ScriptCase cases[] = {
      {"A[1] := 10; A[2] := 20; V := A[1+1]", "A[1]=int 10; A[2]=int 20; V=int 20"},
      {"A[1, -2] := 5; V := A[1,-2]", "A[1,-2]=int 5; V=int 5"},
      {"A[1] := 10; V := A", "A[1]=int 10 !24 Array with same name exist : A"},
      {"A[1] := 10; A := 1", "A[1]=int 10 !24 Array with same name exist : A"},
      {"S := 'ABC'; V := S[2]", "S=string ABC; V=string B"},
      {"S := 'ABC'; S[2] := 'X'", "S=string AXC"},
      {"S := 'ABC'; S[2] := 65", "S=string AAC"},
      {"S := 'ABC'; V := S[4]", "S=string ABC !19 String index out of range: 4"},
      {"S := 'ABC'; S[0] := 'XY'", "S=string ABC !19 String index out of range: 0"},
      {"S := 'ABC'; S[1] := 'XY'", "S=string ABC !20 Character expected: 'XY'"},
      {"S := 'ABC'; S[1] := 256", "S=string ABC !20 Character value out of range: 256"},
      {"S := 'ABC'; S[1] := TRUE", "S=string ABC !20 Character value out of range: -1"},
      {"S := 'ABC'; V := S[1, 2]", "S=string ABC !19 Invalid string index"},
      {"S := 'ABC'; V := S[]", "S=string ABC !19 Empty string index"},
      {"N := 5; V := N[1]", "N=int 5 !5 Invalid variable type: N"},
      {"N := 5; N[1] := 'a'", "N=int 5 !5 Invalid variable type: N"},
      {"T[1] := 'ABC'; V := T[1][3]", "T[1]=string ABC; V=string C"},
      {"S := 'AB'; V := S[1][1]", "S=string AB !24 Variable with same name exist : S"},
      {"V := A[1", " !21 ] expected"},
      {"V := A['X']", " !5 Invalid index: 'X'  "},
      {"V := A[1 2 3]", " !1 Error in expression: 1 2 3  "},
      {"A[1] := 2 3 4", " !1 Error in expression"},
  };
  for (const ScriptCase& c : cases) EXPECT_EQ(summarise(runScript(c.source)), c.summary) << c.source;
}

// Dotted names over a real element tree are tested with the runtime's binding (tests/runtime).

TEST(ScriptErrorLog, WrittenOnlyWhenTheGameAsksForIt) {
  // Only the two hooks that control the error file are overridden. The rest comes from
  // NullScriptHost.
  struct FileHost : NullScriptHost {
    bool save = false;
    std::string path;
    bool SaveErr() const override { return save; }
    std::string ErrorLogPath() const override { return path; }
  };
  // The folder is wiped and recreated so that a file left from an earlier test run cannot satisfy
  // or break the checks.
  const auto folder = std::filesystem::temp_directory_path() / "lu_script_errlog_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  FileHost host;
  host.path = (folder / "luworks.err").string();
  TScriptor scriptor;
  scriptor.SetHost(&host);
  // SaveErr is false here, so the failing run must not create the file.
  scriptor.Execute(scriptor.Prepare("V := UNKNOWN; BREAK"));
  EXPECT_FALSE(std::filesystem::exists(host.path));
  host.save = true;
  // The unknown name only adds a warning line and the run goes on to BREAK. Each Execute then
  // appends its lines to the same file, so three lines accumulate.
  scriptor.Execute(scriptor.Prepare("V := UNKNOWN; BREAK"));
  scriptor.Execute(scriptor.Prepare("BREAK"));
  // The file is read in binary mode so the "\r\n" line ends are compared byte for byte.
  std::ifstream file(host.path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "Not var NIL UNKNOWN (in  \r\nBREAK outside loop (BREAK   in ) \r\nBREAK outside loop (BREAK   "
            "in ) \r\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lu
