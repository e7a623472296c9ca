// The script binding of the element tree: the order names are looked for in, the built-in names, CHILD[n],
// conversions on assignment, quoted text ids, CURSOR, dotted paths, captured variables, and two games in
// one process that never see each other.
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace lu {
namespace {

class Binding : public ::testing::Test, public test::SessionFixture {
 protected:
  void SetUp() override {
    root().Id = "Game";
    menu = add(root(), "TLUScreen", "Menu");
    one = add(*menu, "TLUImage", "One");
    two = add(*menu, "TLUImage", "Two");
    three = add(*menu, "TLUText", "Three");
    inner = add(*one, "TLUImage", "Inner");
    one->SetPos(10, 20);
    menu->SetPos(100, 200);
  }
  // The value a name reads as on an element, as "kind text".
  std::string read(TLUElement& element, std::string_view name) {
    ScriptValue value;
    if (!session.binding().getElementVar(element, name, value)) return "not found";
    if (value.isElementRef()) {
      TLUElement* e = session.binding().element(value.elementValue());
      return "ref " + (e != nullptr ? e->Id : std::string(value.elementValue() == 0 ? "0" : "stale"));
    }
    return std::string(valueKindName(value.kind())) + " " + value.toText();
  }
  TLUElement* menu = nullptr;
  TLUElement* one = nullptr;
  TLUElement* two = nullptr;
  TLUElement* three = nullptr;
  TLUElement* inner = nullptr;
};

TEST_F(Binding, BuiltInNames) {
  shell().hovered = two;
  shell().state = PointerState{5, 6, -1, 2, true};
  root().currentScreen = menu;
  root().keyDowned = 27;
  root().imagesToLoad = 4;
  root().imagesLoaded = 3;
  struct Case {
    TLUElement* element;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {one, "NIL", "ref 0"},
      {one, "SELF", "ref One"},
      {three, "CLASS", "string TLUTEXT"},
      {one, "PARENT", "ref Menu"},
      {&root(), "PARENT", "not found"},
      {menu, "CHILDCOUNT", "int 3"},
      {three, "PARPOS", "int 3"},
      {&root(), "PARPOS", "not found"},
      {menu, "CHILD[1]", "ref One"},
      {menu, "CHILD1", "ref One"},
      {menu, "CHILD[3]", "ref Three"},
      {menu, "CHILD[0]", "ref 0"},
      {menu, "CHILD[99]", "ref 0"},
      {menu, "CHILD[X]", "not found"},
      {menu, "CHILD[2)", "ref Two"},  // the last character is dropped, whatever it is
      {menu, "CHILDX", "not found"},
      {inner, "DURA", "ref Game"},
      {one, "CURRENTSCREEN", "ref Menu"},
      {one, "CURSOR", "not found"},
      {one, "CURSORAT", "ref Two"},
      {one, "CURSORATNIL", "int 0"},
      {inner, "ABSX", "int 110"},
      {inner, "ABSY", "int 220"},
      {menu, "SZX", "int 0"},
      {one, "MOUSEIN", "bool False"},
      {two, "MOUSEIN", "bool True"},
      {one, "MSX", "int 5"},
      {one, "MSY", "int 6"},
      {one, "MSDX", "int -1"},
      {one, "MSDY", "int 2"},
      {one, "IMFORLOADCOUNT", "int 4"},
      {one, "IMFORLOADPOS", "int 3"},
      {one, "KEYDOWNED", "int 27"},
      {one, "MOUSEDOWN", "bool True"},
      {one, "MOUSEINDOWN", "bool False"},
      {two, "MOUSEINDOWN", "bool True"},
      {one, "TEXTSZ", "not found"},
      {one, "NOSUCHNAME", "not found"},
      // The root's own names.
      {&root(), "VOLMUZ", "int 50"},
      {&root(), "VOLSND", "int 100"},
      {&root(), "FULLSCREEN", "int 0"},
      {&root(), "CHEAT", "string "},
      {&root(), "UNICODE", "bool False"},
      {one, "VOLMUZ", "not found"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(*c.element, c.name), c.value) << c.element->Id << " " << c.name;
  shell().hovered = nullptr;
  EXPECT_EQ(read(*one, "CURSORATNIL"), "int 1");
  EXPECT_EQ(read(*one, "CURSORAT"), "ref 0");
}

TEST_F(Binding, PropertiesVariablesAndChildIdsHideBuiltInNames) {
  add(*two, "TLUImage", "Self");
  EXPECT_EQ(read(*two, "SELF"), "ref Self");  // a child's Id hides the built-in name
  EXPECT_EQ(read(*one, "X"), "int 10");       // a listed property, whatever case the class writes
  EXPECT_EQ(read(*one, "VIS"), "int 1");      // Booleans read as integers
  EXPECT_EQ(read(*one, "RX"), "float 10");
  EXPECT_EQ(read(*one, "INNER"), "ref Inner");
  // A captured variable comes before the property of the same name.
  setScript(*one, "exInit", "X := 99; MINE := 'kept'; CLASS := 'mine'");
  one->Reinit();
  EXPECT_EQ(read(*one, "X"), "int 99");  // X := 99 went to the property: not a variable
  EXPECT_EQ(capturedVariables(*one)->FindLocal("X"), nullptr);
  EXPECT_EQ(read(*one, "MINE"), "string kept");
  EXPECT_EQ(read(*one, "CLASS"), "string mine");
}

TEST_F(Binding, CapturedVariablesAreTheElementsOwnNames) {
  setScript(*one, "exInit", "COUNT := 1; LABEL := 'a'");
  setScript(*two, "exMouseDown", ".ONE.COUNT := .ONE.COUNT + 1; R := .ONE.LABEL");
  root().Init();
  ASSERT_NE(capturedVariables(*one), nullptr);
  EXPECT_EQ(read(*one, "COUNT"), "int 1");
  two->MouseDown();
  two->MouseDown();
  EXPECT_EQ(read(*one, "COUNT"), "int 3");
  // Reading from the element's own scripts finds them too.
  const TVarList seen = run(*one, "SEEN := COUNT; L := LABEL");
  EXPECT_EQ(valueOf(seen, "SEEN"), "int 3");
  EXPECT_EQ(valueOf(seen, "L"), "string a");
  // Reinit discards them and captures anew.
  setScript(*one, "exInit", "OTHER := 5");
  one->Reinit();
  EXPECT_EQ(read(*one, "COUNT"), "not found");
  EXPECT_EQ(read(*one, "OTHER"), "int 5");
}

TEST_F(Binding, AssignmentsConvertForTheProperty) {
  const struct {
    const char* script;
    const char* name;
    const char* value;
  } cases[] = {
      {"X := '12'", "X", "int 12"},      {"X := 'abc'", "X", "int 0"},       {"X := 7.5", "X", "int 8"},
      {"Vis := 0", "VIS", "int 0"},      {"rX := '2.5'", "RX", "float 2.5"}, {"rX := 'zz'", "RX", "float 0"},
      {"Tag := 42", "TAG", "string 42"}, {"Order := 5", "ORDER", "int 5"},
  };
  for (const auto& c : cases) {
    run(*one, c.script);
    EXPECT_EQ(lastError(), 0) << c.script;
    EXPECT_EQ(read(*one, c.name), c.value) << c.script;
  }
  EXPECT_EQ(root().maxLayer(), 5);  // through the Order setter
  // A name no one knows becomes a script variable.
  const TVarList vars = run(*one, "Y2 := 1");
  EXPECT_EQ(valueOf(vars, "Y2"), "int 1");
}

TEST_F(Binding, CursorTakesAnElementReference) {
  run(*one, "CURSOR := .TWO");
  EXPECT_EQ(root().cursor, two);
  EXPECT_EQ(read(*one, "CURSOR"), "ref Two");
  const TVarList vars = run(*one, "CURSOR := 5");  // not a reference: a script variable
  EXPECT_EQ(valueOf(vars, "CURSOR"), "int 5");
  EXPECT_EQ(root().cursor, two);
}

TEST_F(Binding, DottedPathsWalkTheTree) {
  const TVarList vars = run(*inner,
                            "A := .X; B := ..X; C := DURA.MENU.TWO.CLASS; D := DURA.MENU.THREE.PARPOS; "
                            "E := PARENT.PARENT.CHILDCOUNT; R := DURA.MENU; F := R.ONE.X; "
                            "DURA.MENU.TWO.Tag := 'set'; G := CHILD[1]");
  EXPECT_EQ(lastError(), 0);
  EXPECT_EQ(valueOf(vars, "A"), "int 10");
  EXPECT_EQ(valueOf(vars, "B"), "int 100");
  EXPECT_EQ(valueOf(vars, "C"), "string TLUIMAGE");
  EXPECT_EQ(valueOf(vars, "D"), "int 3");
  EXPECT_EQ(valueOf(vars, "E"), "int 3");
  EXPECT_EQ(valueOf(vars, "F"), "int 10");  // a script variable holding a reference starts a path
  EXPECT_EQ(two->Tag, "set");
  EXPECT_EQ(valueOf(vars, "G"), "ref 0");  // Inner has no children
}

TEST_F(Binding, WritesToTheRootsNames) {
  run(*one, "DURA.VOLMUZ := 30; DURA.VOLSND := '70'; DURA.FULLSCREEN := 1");
  EXPECT_EQ(root().musicVolume, 30);
  EXPECT_EQ(root().soundVolume, 70);
  EXPECT_TRUE(root().fullScreen);
  EXPECT_TRUE(shell().fullScreen);
  const TVarList vars = run(*one, "DURA.CHEAT := 'x'");  // not writable: a dotted script variable
  EXPECT_EQ(valueOf(vars, "DURA.CHEAT"), "string x");
  EXPECT_EQ(root().lastCheat, "");
}

TEST_F(Binding, QuotedTextIdsAreLookedUpOnAssignment) {
  root().texts().setLanguageFile(IniFile::parse("[Menu]\r\nStart=Begin\r\n", "test.lng"));
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {
      {"\"Menu.Start\"", "Begin"},
      {"\"Missing.Id\"", "\"Missing.Id\""},  // no such text: the quoted string itself
      {"\"", "\""},                          // too short to hold an id
      {"Menu.Start", "Menu.Start"},          // not quoted: not looked up
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(session.binding().setElementVar(*one, "Tag", ScriptValue::string(c.given)));
    EXPECT_EQ(one->Tag, c.stored) << c.given;
  }
}

TEST(BindingTwoGames, TwoGamesInOneProcessShareNothing) {
  GameSession first, second;
  TLUElement* a = first.root().CreateChild("TLUScreen");
  TLUElement* b = second.root().CreateChild("TLUScreen");
  a->Id = "Menu";
  b->Id = "Menu";
  a->setProperty("exShow", std::string("SELF.Tag := 'first'; R := SELF"));
  b->setProperty("exShow", std::string("SELF.Tag := 'second'"));
  a->Show();
  EXPECT_EQ(a->Tag, "first");
  EXPECT_EQ(b->Tag, "");
  b->Show();
  EXPECT_EQ(a->Tag, "first");
  EXPECT_EQ(b->Tag, "second");
  // A handle of one game is nothing or another element in the other one, never the first game's element.
  EXPECT_EQ(first.binding().element(a->handle()), a);
  EXPECT_NE(second.binding().element(a->handle()), a);
  // Each game has its own interpreters and run state.
  EXPECT_NE(&first.runner().interpreter(0), &second.runner().interpreter(0));
  first.registerNative("ONLYFIRST", [](TScriptor&, TVarList&, VarRecord& result) {
    result.value = ScriptValue::integer(1);
    return true;
  });
  EXPECT_TRUE(first.runner().interpreter(3).Functions().Exists("ONLYFIRST"));
  EXPECT_FALSE(second.runner().interpreter(3).Functions().Exists("ONLYFIRST"));
  // The scripts of each tree were prepared by its own session.
  EXPECT_NE(a->services().eventRunner(), b->services().eventRunner());
}

}  // namespace
}  // namespace lu
