// Event scripts over the tree: which elements run which event, in which order, with the children rules,
// the inited flags, AutoInit, invisible subtrees, the root's Reinit and the variables captured from exInit.
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace lu {
namespace {

// A tree whose every script appends "Id:event" to the root's Tag, so the order of runs can be read back.
class EventOrder : public ::testing::Test, public test::SessionFixture {
 protected:
  void SetUp() override {
    root().Id = "R";
    screen = add(root(), "TLUScreen", "Menu");
    a = add(*screen, "TLUImage", "A");
    b = add(*screen, "TLUImage", "B");
    c = add(*a, "TLUImage", "C");
    trace = add(root(), "TLUScreen", "Trace");  // no scripts; its Tag collects the trace
    trace->AutoInit = false;
    // The fields are set directly: the walk visits every element whatever its class lists.
    const struct {
      ScriptText TLUElement::*field;
      const char* name;
    } events[] = {{&TLUElement::exInit, "Init"},         {&TLUElement::exShow, "Show"},
                  {&TLUElement::exProcess, "Process"},   {&TLUElement::exAfterLoad, "AfterLoad"},
                  {&TLUElement::exUpdate, "Update"},     {&TLUElement::exMouseIn, "MouseIn"},
                  {&TLUElement::exMouseOut, "MouseOut"}, {&TLUElement::exMouseDown, "MouseDown"},
                  {&TLUElement::exMouseUp, "MouseUp"},   {&TLUElement::exMouseMove, "MouseMove"}};
    for (TLUElement* e : {static_cast<TLUElement*>(&root()), screen, a, b, c}) {
      for (const auto& event : events) {
        const std::string text = "DURA.TRACE.Tag := DURA.TRACE.Tag + '" + e->Id + ":" + event.name + " '";
        e->*event.field = ScriptText{text, session.runner().prepare(text)};
      }
    }
  }
  std::string takeTrace() {
    std::string text = trace->Tag;
    trace->Tag.clear();
    return text;
  }
  TLUElement* trace = nullptr;
  TLUElement* screen = nullptr;
  TLUElement* a = nullptr;
  TLUElement* b = nullptr;
  TLUElement* c = nullptr;
};

TEST_F(EventOrder, TreeEventsRunTheElementThenItsChildrenInListOrder) {
  struct Case {
    void (*fire)(TLUElement&);
    const char* trace;
  };
  const Case cases[] = {
      {[](TLUElement& e) { e.Show(); }, "Menu:Show A:Show C:Show B:Show "},
      {[](TLUElement& e) { e.AfterLoad(); }, "Menu:AfterLoad A:AfterLoad C:AfterLoad B:AfterLoad "},
      {[](TLUElement& e) { e.Process(); }, "Menu:Process A:Process C:Process B:Process "},
      {[](TLUElement& e) { e.Reinit(); }, "Menu:Init A:Init C:Init B:Init "},
      // Events without children.
      {[](TLUElement& e) { e.Update(); }, "Menu:Update "},
      {[](TLUElement& e) { e.MouseIn(); }, "Menu:MouseIn "},
      {[](TLUElement& e) { e.MouseOut(); }, "Menu:MouseOut "},
      {[](TLUElement& e) { e.MouseDown(); }, "Menu:MouseDown "},
      {[](TLUElement& e) { e.MouseUp(); }, "Menu:MouseUp "},
      {[](TLUElement& e) { e.MouseMove(); }, "Menu:MouseMove "},
  };
  for (const Case& row : cases) {
    row.fire(*screen);
    EXPECT_EQ(takeTrace(), row.trace);
  }
  EXPECT_TRUE(errorLog.empty());
}

TEST_F(EventOrder, InitRunsOncePerElementUntilTheRootReinits) {
  root().Init();
  EXPECT_EQ(takeTrace(), "R:Init Menu:Init A:Init C:Init B:Init ");
  root().Init();
  EXPECT_EQ(takeTrace(), "");
  a->inited = false;
  root().Init();  // the root is inited: the pass stops there
  EXPECT_EQ(takeTrace(), "");
  a->Init();  // only the element whose flag is clear runs again
  EXPECT_EQ(takeTrace(), "A:Init ");
  root().Reinit();
  EXPECT_EQ(takeTrace(), "R:Init Menu:Init A:Init C:Init B:Init ");
  root().Init();
  EXPECT_EQ(takeTrace(), "");
}

TEST_F(EventOrder, AScreenWithoutAutoInitIsSkippedUntilItsOwnReinit) {
  screen->AutoInit = false;
  root().Init();
  EXPECT_EQ(takeTrace(), "R:Init ");
  EXPECT_TRUE(screen->inited);
  EXPECT_FALSE(a->inited);
  screen->Reinit();  // what the script built-in "Init" does
  EXPECT_EQ(takeTrace(), "Menu:Init A:Init C:Init B:Init ");
  // AutoInit matters for screens only.
  a->AutoInit = false;
  root().Reinit();
  EXPECT_EQ(takeTrace(), "R:Init ");
}

TEST_F(EventOrder, ProcessSkipsInvisibleSubtreesUnlessMousedNotVis) {
  a->SetVis(false);
  screen->Process();
  EXPECT_EQ(takeTrace(), "Menu:Process B:Process ");
  a->MousedNotVis = true;
  screen->Process();
  EXPECT_EQ(takeTrace(), "Menu:Process A:Process C:Process B:Process ");
  c->SetVis(false);  // each element checks its own visibility
  screen->Process();
  EXPECT_EQ(takeTrace(), "Menu:Process A:Process B:Process ");
  // The root is invisible: its Process runs nothing and visits nobody.
  root().Process();
  EXPECT_EQ(takeTrace(), "");
}

}  // namespace
}  // namespace lu
