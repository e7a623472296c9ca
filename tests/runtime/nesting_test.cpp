// Nested script runs: each nesting level on its own interpreter, ten levels deep at most, the eleventh
// refused without disturbing the run state; the current element and event name come back after a nested
// event, so log lines name the right one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "base/log.h"
#include "runtime_fixture.h"

namespace lu {
namespace {

class Nesting : public ::testing::Test, public test::SessionFixture {
 protected:
  void SetUp() override {
    screen = add(root(), "TLUScreen", "Menu");
    trace = add(*screen, "TLUImage", "Trace");
    // NEXT(e): runs e's Update from inside a script, noting the depth and interpreter it ran on.
    session.registerNative("NEXT", [this](TScriptor& scriptor, TVarList& args, VarRecord&) {
      interpreters.insert(&scriptor);
      depths.push_back(session.runner().depth());
      TLUElement* next = session.binding().element(args[0].value.elementValue());
      if (next != nullptr) next->Update();
      return true;
    });
  }
  // A chain of `count` images E1..En; Ei's Update notes i, calls NEXT on E(i+1), then notes i again from
  // its own variable N.
  void makeChain(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string n = std::to_string(i);
      TLUElement* e = add(*screen, "TLUImage", ("E" + n).c_str());
      setScript(*e, "exUpdate",
                "N := " + n + "; .TRACE.Tag := .TRACE.Tag + '>' + IntToStr(N); NEXT(.E" +
                    std::to_string(i + 1) + "); .TRACE.Tag := .TRACE.Tag + '<' + IntToStr(N)");
    }
  }
  TLUElement* screen = nullptr;
  TLUElement* trace = nullptr;
  std::set<const TScriptor*> interpreters;
  std::vector<int> depths;
};

TEST_F(Nesting, TenNestedRunsEachOnItsOwnInterpreter) {
  makeChain(10);
  TLUElement::FindChildById(screen, "E1")->Update();
  EXPECT_EQ(trace->Tag, ">1>2>3>4>5>6>7>8>9>10<10<9<8<7<6<5<4<3<2<1");
  EXPECT_EQ(interpreters.size(), 10u);
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(session.runner().depth(), 0);
  EXPECT_EQ(session.runner().currentElement(), nullptr);
  // The last one asks for an E11 that does not exist: a warning of the tenth run.
  EXPECT_EQ(errorLog, std::vector<std::string>{"Not var .E11 (in E10 <TLUImage> Update"});
}

TEST_F(Nesting, TheEleventhIsRefusedAndNothingElseChanges) {
  makeChain(11);
  LogCapture log;
  // The tenth script's NEXT asks for the eleventh: refused while the tenth is the current run.
  TLUElement::FindChildById(screen, "E1")->Update();
  EXPECT_EQ(trace->Tag, ">1>2>3>4>5>6>7>8>9>10<10<9<8<7<6<5<4<3<2<1");
  ASSERT_EQ(errorLog.size(), 1u);
  EXPECT_EQ(errorLog[0], "Too many nested scripts: Update not run (in E11 <TLUImage>) Update");
  EXPECT_TRUE(log.contains("Too many nested scripts")) << log.text();
  EXPECT_EQ(session.runner().depth(), 0);
}

TEST_F(Nesting, ARefusedRunLeavesDepthAndInterpreterAsTheyWere) {
  // Ten runs deep by hand, then an eleventh from inside the tenth.
  makeChain(10);
  int depthAtRefusal = -1;
  const TScriptor* interpreterBefore = nullptr;
  const TScriptor* interpreterAfter = nullptr;
  TLUElement* elementAfter = nullptr;
  std::string eventAfter;
  bool refusedResult = true;
  session.registerNative("REFUSE", [&](TScriptor&, TVarList&, VarRecord&) {
    interpreterBefore = &session.runner().currentInterpreter();
    const std::string text = "X := 1";
    refusedResult =
        session.runner().RunScript(trace, "Show", ScriptText{text, session.runner().prepare(text)});
    depthAtRefusal = session.runner().depth();
    interpreterAfter = &session.runner().currentInterpreter();
    elementAfter = session.runner().currentElement();
    eventAfter = session.runner().eventName();
    return true;
  });
  setScript(*TLUElement::FindChildById(screen, "E10"), "exUpdate", "REFUSE");
  TLUElement::FindChildById(screen, "E1")->Update();
  EXPECT_FALSE(refusedResult);
  EXPECT_EQ(depthAtRefusal, 10);
  EXPECT_EQ(interpreterBefore, interpreterAfter);
  EXPECT_EQ(interpreterAfter, &session.runner().interpreter(9));
  EXPECT_EQ(elementAfter, TLUElement::FindChildById(screen, "E10"));
  EXPECT_EQ(eventAfter, "Update");
}

TEST_F(Nesting, ANestedEventsLogLinesNameItsOwnEventAndTheCallerGetsItsBack) {
  root().SaveErr = true;
  TLUElement* inner = add(*screen, "TLUImage", "Inner");
  setScript(*screen, "exShow", "NEXT(.MENU.INNER); B := UNKNOWNB");  // NEXT runs Update
  setScript(*inner, "exUpdate", "C := UNKNOWNC");
  screen->Show();
  EXPECT_EQ(errorLog, (std::vector<std::string>{"Not var UNKNOWNC (in Inner <TLUImage> Update",
                                                "Not var UNKNOWNB (in Menu <TLUScreen> Show"}));
}

TEST_F(Nesting, ErrorsAreAppendedToTheErrorLogInTheGameFolderWhenSaveErrIsOn) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("lu_runtime_err_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    GameSessionSetup setup;
    setup.gameFolder = folder;
    GameSession game(std::move(setup));
    TLUElement* menu = game.root().CreateChild("TLUScreen");
    menu->Id = "Menu";
    menu->setProperty("exShow", std::string("A := 'x' - 1"));
    menu->Show();
    EXPECT_FALSE(std::filesystem::exists(folder / "luworks.err"));  // SaveErr off: nothing written
    game.root().SaveErr = true;
    menu->Show();
    menu->setProperty("exShow", std::string("B := NOPE"));
    menu->Show();
  }
  std::ifstream file(folder / "luworks.err", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "Invalid operand types for \"-\" ('x' - 1   in Menu <TLUScreen>) Show\r\n"
            "Not var NOPE (in Menu <TLUScreen> Show\r\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lu
