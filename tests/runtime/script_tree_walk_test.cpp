// The interpreter's walk of dotted names over a real element tree through the runtime's binding: leading
// dots, DURA, script variables holding references, unknown names, the warnings' element and event, and the
// order of host calls (through a recording wrapper around the binding).
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace lu {
namespace {

// Forwards to the binding, recording each element call; the current element and event are its own, so an
// interpreter can run outside the pool.
class RecordingHost : public ScriptHost {
 public:
  explicit RecordingHost(ElementBinding& binding) : binding_(binding) {}
  ElementHandle CurrentElement() const override { return current; }
  ElementHandle ParentOf(ElementHandle e) const override { return binding_.ParentOf(e); }
  ElementHandle Root() const override { return binding_.Root(); }
  bool GetVar(ElementHandle e, std::string_view name, ScriptValue& value) override {
    calls.push_back("get " + binding_.DescribeElement(e) + " " + std::string(name));
    return binding_.GetVar(e, name, value);
  }
  bool SetVar(ElementHandle e, std::string_view name, const ScriptValue& value) override {
    calls.push_back("set " + binding_.DescribeElement(e) + " " + std::string(name));
    return binding_.SetVar(e, name, value);
  }
  std::string DescribeElement(ElementHandle e) const override { return binding_.DescribeElement(e); }
  std::string EventName() const override { return event; }
  void WriteErrorLine(std::string_view line) override { log.emplace_back(line); }

  ElementHandle current = 0;
  std::string event = "Init";
  std::vector<std::string> calls;
  std::vector<std::string> log;

 private:
  ElementBinding& binding_;
};

// A root with a screen MENU holding a button START; scripts run on START.
class TreeWalk : public ::testing::Test, public test::SessionFixture {
 protected:
  void SetUp() override {
    root().Id = "Dura";
    root().FileRS = "Game";
    menu = add(root(), "TLUScreen", "Menu");
    start = add(*menu, "TLUImage", "Start");
    menu->SetX(100);
    start->SetX(5);
    start->Tag = "t";
    host.current = start->handle();
  }
  // Runs on a fresh interpreter with the recording host; "NAME=kind value; ..." then " !CODE MESSAGE".
  std::string runOnStart(const std::string& source) {
    TScriptor scriptor;
    scriptor.SetHost(&host);
    const std::string program = scriptor.Prepare(source);
    if (scriptor.ErrorCode() == 0) scriptor.Execute(program);
    std::string out;
    for (const VarRecord& record : scriptor.Variables()) {
      if (!out.empty()) out += "; ";
      std::string text = record.value.toText();
      if (record.value.isElementRef()) text = session.binding().DescribeElement(record.value.elementValue());
      out += record.name + "=" + valueKindName(record.value.kind()) + " " + text;
    }
    if (scriptor.ErrorCode() != 0)
      out += " !" + std::to_string(scriptor.ErrorCode()) + " " + scriptor.ErrorMessage();
    return out;
  }
  TLUElement* menu = nullptr;
  TLUElement* start = nullptr;
  RecordingHost host{session.binding()};
};

TEST_F(TreeWalk, DottedNamesWalkTheTree) {
  const struct {
    const char* source;
    const char* summary;
  } cases[] = {
      {"V := X", "V=int 5"},
      {"V := .X", "V=int 100"},
      {"V := ..FILERS", "V=string Game"},
      {"V := DURA.MENU.X", "V=int 100"},
      {"V := DURA.MENU.START.TAG", "V=string t"},
      {"E := DURA.MENU; V := E.X", "E=ref Menu <TLUScreen>; V=int 100"},
      {"V := NOPE.X", " !3 Variable not found: NOPE.X"},
      {"V := TAG.X", " !3 Variable not found: TAG.X"},
      {"V := ...X", "V=int 0"},
      {"V := DURA..X", " !3 Variable not found: DURA..X"},
      {"V := UNKNOWN", "V=int 0"},
      {"X := 7; V := X", "V=int 7"},
      {".X := 8; V := DURA.MENU.X", "V=int 8"},
      {"Q := 1", "Q=int 1"},  // not a property of an image: a script variable
      {"NOPE.Y := 1", "NOPE.Y=int 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(runOnStart(c.source), c.summary) << c.source;
}

TEST_F(TreeWalk, WarningsNameTheElementAndEvent) {
  host.event = "ms_Up";
  const struct {
    const char* source;
    const char* line;
  } cases[] = {
      {"V := UNKNOWN", "Not var UNKNOWN (in Start <TLUImage> ms_Up"},
      {"V := ...X", "Not var NIL ...X (in Start <TLUImage> ms_Up"},
      {"NOPE.Y := 1", "Add var NOPE.Y (in Start <TLUImage> ms_Up"},
      {"V := 1 + )", "Unknown or invalid operator in expression: ) (1 + )   in Start <TLUImage>) ms_Up"},
  };
  for (const auto& c : cases) {
    host.log.clear();
    runOnStart(c.source);
    ASSERT_EQ(host.log.size(), 1u) << c.source;
    EXPECT_EQ(host.log[0], c.line);
  }
}

TEST_F(TreeWalk, HostCallsComeInWalkOrder) {
  runOnStart("DURA.MENU.X := 3");
  const std::vector<std::string> expected = {"get Start <TLUImage> DURA", "get Dura <TLUDB> MENU",
                                             "set Menu <TLUScreen> X"};
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(menu->X(), 3);
}

TEST_F(TreeWalk, LocalVariablesAndNativesSeeTheHost) {
  TScriptor scriptor;
  scriptor.SetHost(&host);
  VarRecord record;
  EXPECT_TRUE(scriptor.GetVarByName(" dura.menu.x ", record));
  EXPECT_EQ(record.value.toInteger(), 100);
  EXPECT_TRUE(scriptor.SetVarRecord({"TAG", ScriptValue::string("u")}));
  EXPECT_EQ(start->Tag, "u");
  EXPECT_FALSE(scriptor.SetExistingByName("q", ScriptValue::integer(1)));
  EXPECT_TRUE(scriptor.SetVarRecord({"Q", ScriptValue::integer(1)}));
  EXPECT_TRUE(scriptor.SetExistingByName("q", ScriptValue::integer(2)));
  EXPECT_EQ(scriptor.VarIndex("Q"), 0);
  host.current = 0;
  EXPECT_TRUE(scriptor.GetVarByName("FILERS", record));  // no current element: reads 0 with a warning
  EXPECT_EQ(record.value.toInteger(), 0);
  EXPECT_EQ(host.log.back(), "Not var NIL FILERS (in  Init");
}

}  // namespace
}  // namespace lu
