// The saved state through a running session: the whole tree written through the script binding (listed
// properties, variables captured from initialisation scripts, references as keys, 64-bit integers as text),
// read back with the "Load" event over the tree; in the writable folder with its backup; damaged, missing,
// foreign and refused files.
#include "base/safe_file.h"
#include "game_fixture.h"
#include "gamedb/saved_state_format.h"
#include "runtime/element_variables.h"

namespace lu::test {
namespace {

class SessionState : public GameFixture {
 protected:
  void startGame(const char* fileRS, std::optional<GameFolders> folders = std::nullopt) {
    writeGame(element("TLUDB", {{"Key", 1}, {"FileRS", fileRS}, {"exAfterLoad", "NOTE('Load root');"}},
                      {element("TLUScreen", {{"Key", 2},
                                             {"Id", "Menu"},
                                             {"exInit", "Score := 10; Friend := NIL; Name := 'x'; Big := 0;"},
                                             {"exAfterLoad", "NOTE('Load Menu ' + IntToStr(Score));"}}),
                       element("TLUScreen", {{"Key", 3}, {"Id", "Other"}},
                               {element("TLUImage", {{"Key", 4}, {"Id", "Pic"}, {"Vis", true}})})}));
    start(std::move(folders));
    root().Init();
    menu = byId("Menu");
    pic = byId("Pic");
  }
  const VarRecord& variable(const char* name) {
    const VarRecord* record = capturedVariables(*menu)->FindLocal(name);
    EXPECT_NE(record, nullptr) << name;
    static const VarRecord none;
    return record != nullptr ? *record : none;
  }
  std::vector<StateRecord> records(const std::filesystem::path& file) {
    return readSavedState(readFile(file), "state");
  }
  static const StateRecord* find(const std::vector<StateRecord>& all, int32_t key, const char* name) {
    for (const StateRecord& r : all) {
      if (r.key == key && r.name == name) return &r;
    }
    return nullptr;
  }

  TLUElement* menu = nullptr;
  TLUElement* pic = nullptr;
};

TEST_F(SessionState, RoundTripThroughTheBinding) {
  const GameFolders folders = playerFolders(folder.path() / "game.luf", false, folder.path() / "home");
  startGame("save.sav", folders);
  run(*menu, "Score := 42; Friend := DURA.Other; Name := 'saved'; Big := Int(5000000000.5);");
  pic->rX = 10.5;
  ASSERT_TRUE(session->SaveState());
  const std::filesystem::path file = folders.writableFolder() / "save.sav";
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "save.sav"));

  const std::vector<StateRecord> saved = records(file);
  ASSERT_NE(find(saved, 2, "SCORE"), nullptr);
  EXPECT_EQ(find(saved, 2, "SCORE")->value, StateValue::integer(42));
  EXPECT_EQ(find(saved, 2, "FRIEND")->value, StateValue::elementKey(3));
  EXPECT_EQ(find(saved, 2, "NAME")->value, StateValue::text("saved"));
  EXPECT_EQ(find(saved, 2, "BIG")->value, StateValue::text("5000000000"));
  EXPECT_EQ(find(saved, 4, "RX")->value, StateValue::extended(10.5));
  EXPECT_EQ(find(saved, 4, "X"), nullptr);
  EXPECT_EQ(find(saved, 2, "X")->value, StateValue::integer(0));

  run(*menu, "Score := 0; Friend := NIL; Name := 'changed';");
  pic->rX = 0;
  journal.clear();
  ASSERT_TRUE(session->LoadState());
  EXPECT_EQ(variable("SCORE").value.intValue(), 42);
  ASSERT_TRUE(variable("FRIEND").value.isElementRef());
  EXPECT_EQ(variable("FRIEND").value.elementValue(), byId("Other")->handle());
  EXPECT_EQ(variable("NAME").value.stringValue(), "saved");
  EXPECT_EQ(variable("BIG").value.toText(), "5000000000");
  EXPECT_EQ(pic->rX, 10.5);
  EXPECT_EQ(journal, (std::vector<std::string>{"Load root", "Load Menu 42"}));
  EXPECT_TRUE(session->pictures().loadImmediately);

  // Saving again gives the same file; the previous one is kept as the backup.
  const std::string first = readFile(file);
  ASSERT_TRUE(session->SaveState());
  EXPECT_EQ(readFile(file), first);
  EXPECT_EQ(readFile(backupPathFor(file)), first);
}

TEST_F(SessionState, DamagedFileKeepsWhatWasReadBeforeTheDamage) {
  startGame("save.sav");
  run(*menu, "Score := 42; Name := 'saved';");
  ASSERT_TRUE(session->SaveState());
  const std::filesystem::path file = folder.path() / "save.sav";
  const std::vector<StateRecord> all = records(file);
  // Keep the records up to SCORE, then one with the type letter 'Z', then the rest.
  SavedStateWriter head, tail;
  bool past = false;
  for (const StateRecord& r : all) {
    (past ? tail : head).append(r.key, r.name, r.value);
    if (r.key == 2 && r.name == "SCORE") past = true;
  }
  std::string damaged = head.bytes();
  const size_t damageAt = damaged.size();
  damaged += std::string("\x02\x00\x00\x00\x04\x00\x00\x00NAMEZ", 13) + tail.bytes();
  folder.write("save.sav", damaged);

  run(*menu, "Score := 0; Name := 'changed';");
  journal.clear();
  LogCapture log;
  ASSERT_TRUE(session->LoadState());
  EXPECT_EQ(variable("SCORE").value.intValue(), 42);           // before the damage
  EXPECT_EQ(variable("NAME").value.stringValue(), "changed");  // after it: not read
  EXPECT_TRUE(log.contains("save.sav")) << log.text();
  EXPECT_TRUE(log.contains(std::to_string(damageAt))) << log.text();
  EXPECT_EQ(journal, (std::vector<std::string>{"Load root", "Load Menu 42"}));
}

TEST_F(SessionState, MissingForeignAndBackedUpFiles) {
  startGame("save.sav");
  // Missing: an empty state; only the Load event runs.
  ASSERT_TRUE(session->LoadState());
  EXPECT_EQ(journal, (std::vector<std::string>{"Load root", "Load Menu 10"}));

  // Another game's state: its keys and names find nothing here, or values of the same kind.
  SavedStateWriter foreign;
  foreign.append(77, "LEVEL", StateValue::integer(3));
  foreign.append(2, "UNKNOWN", StateValue::text("x"));
  foreign.append(2, "SCORE", StateValue::text("not a number"));
  foreign.append(3, "FRIEND", StateValue::elementKey(999));
  folder.write("save.sav", foreign.bytes());
  ASSERT_TRUE(session->LoadState());
  EXPECT_EQ(variable("SCORE").value.stringValue(), "not a number");
  EXPECT_EQ(root().children().size(), 2u);

  // The file gone but its backup there: the backup is read, with a log line.
  run(*menu, "Score := 5;");
  ASSERT_TRUE(session->SaveState());
  ASSERT_TRUE(session->SaveState());
  std::filesystem::remove(folder.path() / "save.sav");
  run(*menu, "Score := 6;");
  LogCapture log;
  ASSERT_TRUE(session->LoadState());
  EXPECT_EQ(variable("SCORE").value.intValue(), 5);
  EXPECT_TRUE(log.contains("save.sav.bak")) << log.text();
}

TEST_F(SessionState, NoFileNoState) {
  for (const char* name : {"", "../outside.sav", "/tmp/absolute.sav"}) {
    session.reset();
    LogCapture log;
    startGame(name);
    journal.clear();
    EXPECT_FALSE(session->SaveState()) << name;
    EXPECT_FALSE(session->LoadState()) << name;
    EXPECT_TRUE(journal.empty());
    if (*name != '\0') {
      EXPECT_TRUE(log.contains(name)) << log.text();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "outside.sav"));
}

}  // namespace
}  // namespace lu::test
