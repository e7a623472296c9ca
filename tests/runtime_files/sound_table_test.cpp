// Sound-table lookup: volume and file from "volume:file" values.
#include "runtime/sound_table.h"

#include "temp_game_folder.h"

namespace {

using SoundTableTest = TempGameFolder;

// The text before the first colon is the volume if it parses as an int, and it is kept even when
// negative. Otherwise, or with no colon at all, the volume is 100, and everything after the first
// colon is the file.
TEST(SoundValueTest, SplitsVolumeAndFile) {
  struct Case {
    const char* value;
    const char* file;
    int volume;
  } cases[] = {
      {"40:click.wav", "click.wav", 40},
      {"click.wav", "click.wav", 100},
      {"0:mute.wav", "mute.wav", 0},
      {"loud:x.wav", "x.wav", 100},
      {"40:", "", 40},
      {":x.wav", "x.wav", 100},
      {"1:2:3.wav", "2:3.wav", 1},
      {"-5:x.wav", "x.wav", -5},
      {"99999999999:x.wav", "x.wav", 100},
      {"", "", 100},
  };
  for (const Case& c : cases) {
    const lu::SoundChoice choice = lu::parseSoundValue(c.value);
    EXPECT_EQ(choice.file, c.file) << c.value;
    EXPECT_EQ(choice.volume, c.volume) << c.value;
  }
}

// Ids resolve like language texts. A missing key gives volume 100, but an id that does not split
// gives volume 0. A table built with no file answers with an empty file at volume 100.
TEST_F(SoundTableTest, LooksUpIdsInTheTable) {
  write("Sounds.INI", "[Default]\r\nClick=40:click.wav\r\n[Menu]\r\nOpen = sounds\\open.ogg\r\n");
  const lu::SoundTable table(lu::readIniFile("sounds.ini", game_));
  struct Case {
    const char* id;
    const char* file;
    int volume;
  } cases[] = {
      {"Click", "click.wav", 40},
      {"Default.CLICK", "click.wav", 40},
      {"menu.open", "sounds\\open.ogg", 100},
      {"Menu.Missing", "", 100},
      {".Click", "", 0},
      {"Menu.", "", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const lu::SoundChoice choice = table.SoundEntry(c.id);
    EXPECT_EQ(choice.file, c.file) << c.id;
    EXPECT_EQ(choice.volume, c.volume) << c.id;
  }
  const lu::SoundTable none;
  EXPECT_EQ(none.SoundEntry("Click").file, "");
  EXPECT_EQ(none.SoundEntry("Click").volume, 100);
}

}  // namespace
