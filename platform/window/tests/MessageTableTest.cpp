// Real input through the X server (xdotool) arrives at the window procedure
// as the exact message sequence the window code is written against.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "XSession.h"

namespace hlv::platform::testing {
namespace {

constexpr int kX = 300, kY = 300;

class MessageTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clicks meant as single clicks are 10 pixels apart, so a long
    // double-click time cannot merge them, and a busy machine cannot split
    // a double click.
    g_object_set(gtk_settings_get_default(), "gtk-double-click-time", 10000, nullptr);
    ShowAt(other_, Picture(50, 50, 0xFF00FF00), 600, 300);
    ShowAt(frame_, Picture(200, 150, 0xFF808080), kX, kY);
    Drive({"windowfocus", "--sync", Id(frame_)});
    Drive({"mousemove", "10", "10"});
    frame_.messages.clear();
    other_.messages.clear();
  }
  void TearDown() override {
    frame_.Destroy();
    other_.Destroy();
    Settle();
  }

  static std::string Id(const LayeredFrame& frame) { return std::to_string(NativeXWindow(frame)); }
  static void Drive(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    ASSERT_EQ(RunProgram(args), 0);
    Settle();
  }
  static LParam Client(int x, int y) { return MakeLParam(x - kX, y - kY); }

  // Toolkit windows delete themselves after Destroy.
  RecordingFrame& frame_ = *new RecordingFrame("messages");
  RecordingFrame& other_ = *new RecordingFrame("other");
};

TEST_F(MessageTableTest, MouseInputGivesTheWindowsSequence) {
  const WParam h = frame_.Handle();
  Drive({"mousemove", "350", "350", "click", "1"});
  Drive({"mousemove", "360", "350", "click", "--repeat", "2", "--delay", "100", "1"});
  Drive({"mousemove", "370", "350", "click", "3"});
  Drive({"mousemove", "380", "350", "click", "--repeat", "2", "--delay", "100", "3"});
  Drive({"mousemove", "390", "350", "click", "2"});
  Drive({"mousemove", "400", "350", "click", "--repeat", "2", "--delay", "100", "2"});
  Drive({"click", "4", "click", "5", "click", "6", "click", "7"});
  Drive({"mousemove", "410", "350", "click", "8"});
  Drive({"mousemove", "420", "350", "click", "9"});
  Drive({"mousemove", "430", "350", "click", "--repeat", "2", "--delay", "100", "9"});
  Drive({"keydown", "shift", "mousemove", "440", "350", "click", "1", "keyup", "shift"});
  Drive({"mousemove", "450", "350", "mousedown", "1", "mousemove", "460", "360", "mouseup", "1"});
  Drive({"mousemove", "10", "10"});

  const std::vector<Message> expected = {
      {672, 0, Client(350, 350)}, {512, 0, Client(350, 350)},
      {513, 0x1, Client(350, 350)}, {514, 0, Client(350, 350)},
      // Left double click.
      {512, 0, Client(360, 350)}, {513, 0x1, Client(360, 350)}, {514, 0, Client(360, 350)},
      {515, 0x1, Client(360, 350)}, {514, 0, Client(360, 350)},
      // Right click: the context menu follows the button up, in screen
      // coordinates.
      {512, 0, Client(370, 350)}, {516, 0x2, Client(370, 350)}, {517, 0, Client(370, 350)},
      {123, h, MakeLParam(370, 350)},
      {512, 0, Client(380, 350)}, {516, 0x2, Client(380, 350)}, {517, 0, Client(380, 350)},
      {123, h, MakeLParam(380, 350)}, {518, 0x2, Client(380, 350)}, {517, 0, Client(380, 350)},
      {123, h, MakeLParam(380, 350)},
      // Middle.
      {512, 0, Client(390, 350)}, {519, 0x10, Client(390, 350)}, {520, 0, Client(390, 350)},
      {512, 0, Client(400, 350)}, {519, 0x10, Client(400, 350)}, {520, 0, Client(400, 350)},
      {521, 0x10, Client(400, 350)}, {520, 0, Client(400, 350)},
      // Wheel up, down, left, right: 120 per notch, screen coordinates.
      {522, MakeWParam(0, 120), MakeLParam(400, 350)}, {522, MakeWParam(0, -120), MakeLParam(400, 350)},
      {526, MakeWParam(0, -120), MakeLParam(400, 350)}, {526, MakeWParam(0, 120), MakeLParam(400, 350)},
      // X buttons: the button in the high word.
      {512, 0, Client(410, 350)}, {523, MakeWParam(0x20, 1), Client(410, 350)},
      {524, MakeWParam(0, 1), Client(410, 350)},
      {512, 0, Client(420, 350)}, {523, MakeWParam(0x40, 2), Client(420, 350)},
      {524, MakeWParam(0, 2), Client(420, 350)},
      {512, 0, Client(430, 350)}, {523, MakeWParam(0x40, 2), Client(430, 350)},
      {524, MakeWParam(0, 2), Client(430, 350)}, {525, MakeWParam(0x40, 2), Client(430, 350)},
      {524, MakeWParam(0, 2), Client(430, 350)},
      // Shift held: its key messages, and its flag on the mouse.
      {256, 16, 0x2A0001}, {512, 0x4, Client(440, 350)}, {513, 0x5, Client(440, 350)},
      {514, 0x4, Client(440, 350)}, {257, 16, 0xC02A0001},
      // Moving with the button held.
      {512, 0, Client(450, 350)}, {513, 0x1, Client(450, 350)}, {512, 0x1, Client(460, 360)},
      {514, 0, Client(460, 360)},
      // Leaving: the point where the pointer went, in client coordinates.
      {675, 0, Client(10, 10)},
  };
  EXPECT_THAT(frame_.messages, ::testing::ElementsAreArray(expected));
  EXPECT_TRUE(other_.messages.empty());
}

TEST_F(MessageTableTest, PointerBackWhereItLeftWhileAnotherWindowHeldItMovesAgain) {
  Drive({"mousemove", "350", "350"});
  // The other window holds the pointer, as a pop-up menu does: the toolkit
  // tells this one nothing of the pointer leaving meanwhile.
  gtk_grab_add(other_.GetHandle());
  Drive({"mousemove", "10", "10"});
  gtk_grab_remove(other_.GetHandle());
  Drive({"mousemove", "350", "350"});

  const std::vector<Message> entered = {{672, 0, Client(350, 350)}, {512, 0, Client(350, 350)}};
  EXPECT_THAT(frame_.messages, ::testing::ElementsAre(entered[0], entered[1], entered[0], entered[1]));
}

TEST_F(MessageTableTest, KeyboardAndFocusGiveTheWindowsSequence) {
  const WParam h = frame_.Handle(), o = other_.Handle();
  Drive({"key", "Escape"});
  Drive({"key", "a"});
  Drive({"key", "shift+F10"});
  Drive({"keydown", "alt", "key", "b", "keyup", "alt"});
  Drive({"windowfocus", "--sync", Id(other_)});
  Drive({"windowfocus", "--sync", Id(frame_)});

  const std::vector<Message> expected = {
      // The char follows every key down that types one.
      {256, 27, 0x10001}, {258, 27, 0x10001}, {257, 27, 0xC0010001},
      {256, 'A', 0x1E0001}, {258, 'a', 0x1E0001}, {257, 'A', 0xC01E0001},
      // F10 is a system key; with Shift it asks for the context menu at no
      // particular point.
      {256, 16, 0x2A0001}, {260, 121, 0x440001}, {123, h, MakeLParam(-1, -1)},
      {257, 16, 0xC02A0001}, {261, 121, 0xC0440001},
      // With Alt held: system keys and a system char, context bit set.
      {260, 18, 0x20380001}, {260, 'B', 0x20300001}, {262, 'b', 0x20300001}, {261, 'B', 0xE0300001},
      {261, 18, 0xE0380001},
      // Focus to the other window and back: each names the other.
      {8, o, 0}, {7, o, 0},
  };
  EXPECT_THAT(frame_.messages, ::testing::ElementsAreArray(expected));
  EXPECT_EQ(other_.messages, (std::vector<Message>{{7, h, 0}, {8, h, 0}}));
}

TEST_F(MessageTableTest, ButtonsHeldDuringAnotherPressKeepTheirFlags) {
  const WParam h = frame_.Handle();
  Drive({"mousemove", "350", "350", "mousedown", "1", "click", "2", "click", "3", "click", "8", "mouseup", "1"});
  Drive({"mousemove", "360", "350", "mousedown", "3", "click", "1", "mouseup", "3"});
  Drive({"mousemove", "370", "350", "mousedown", "2", "click", "1", "mouseup", "2"});
  Drive({"mousemove", "380", "350", "mousedown", "8", "click", "1", "mouseup", "8"});

  const std::vector<Message> expected = {
      {672, 0, Client(350, 350)}, {512, 0, Client(350, 350)},
      // Left held: middle, right and X1 down carry its flag too.
      {513, 0x1, Client(350, 350)}, {519, 0x11, Client(350, 350)}, {520, 0x1, Client(350, 350)},
      {516, 0x3, Client(350, 350)}, {517, 0x1, Client(350, 350)}, {123, h, MakeLParam(350, 350)},
      {523, MakeWParam(0x21, 1), Client(350, 350)}, {524, MakeWParam(0x1, 1), Client(350, 350)},
      {514, 0, Client(350, 350)},
      // Right held.
      {512, 0, Client(360, 350)}, {516, 0x2, Client(360, 350)}, {513, 0x3, Client(360, 350)},
      {514, 0x2, Client(360, 350)}, {517, 0, Client(360, 350)}, {123, h, MakeLParam(360, 350)},
      // Middle held.
      {512, 0, Client(370, 350)}, {519, 0x10, Client(370, 350)}, {513, 0x11, Client(370, 350)},
      {514, 0x10, Client(370, 350)}, {520, 0, Client(370, 350)},
      // X1 held.
      {512, 0, Client(380, 350)}, {523, MakeWParam(0x20, 1), Client(380, 350)}, {513, 0x21, Client(380, 350)},
      {514, 0x20, Client(380, 350)}, {524, MakeWParam(0, 1), Client(380, 350)},
  };
  EXPECT_THAT(frame_.messages, ::testing::ElementsAreArray(expected));
}

TEST_F(MessageTableTest, KeysOutsideLettersAndDigitsGiveTheirVirtualKeys) {
  const struct {
    const char* group;
    const char* key;
    std::vector<Message> expected;
  } rows[] = {
      {"punctuation", "comma", {{256, 188, 0x330001}, {258, ',', 0x330001}, {257, 188, 0xC0330001}}},
      {"keypad", "KP_Add", {{256, 107, 0x4E0001}, {258, '+', 0x4E0001}, {257, 107, 0xC04E0001}}},
      {"locks", "Scroll_Lock", {{256, 145, 0x460001}, {257, 145, 0xC0460001}}},
      {"windows keys", "Super_L", {{256, 91, 0x15B0001}, {257, 91, 0xC15B0001}}},
      {"pause", "Pause", {{256, 19, 0x450001}, {257, 19, 0xC0450001}}},
      {"print", "Print", {{256, 44, 0x1370001}, {257, 44, 0xC1370001}}},
  };
  for (const auto& row : rows) {
    frame_.messages.clear();
    Drive({"key", row.key});
    EXPECT_EQ(frame_.messages, row.expected) << row.group;
  }
}

TEST_F(MessageTableTest, ShowCloseAndCaptureSendTheirMessages) {
  frame_.Show(false);
  frame_.Show(true);
  frame_.Close();
  frame_.CaptureMouse();
  frame_.ReleaseMouse();
  Settle();
  // Mapping and unmapping also move the focus; that traffic is another test's.
  std::vector<Message> seen;
  for (const Message& m : frame_.messages)
    if (m.id != msg::kSetFocus && m.id != msg::kKillFocus) seen.push_back(m);
  EXPECT_EQ(seen, (std::vector<Message>{{24, 0, 0}, {24, 1, 0}, {16, 0, 0}, {533, 0, 0}}));
  // Closing leaves the decision to the window's owner.
  EXPECT_TRUE(frame_.IsShown());
}

}  // namespace
}  // namespace hlv::platform::testing
