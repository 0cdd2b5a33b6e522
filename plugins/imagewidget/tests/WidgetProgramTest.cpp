// The image widget in the real program: widgets where their settings put
// them, moved and resized by the mouse with every change saved at once, and
// the same widgets after a crash and a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "api/menu/tests/SourceDrag.h"
#include "launcher/tests/LauncherFolder.h"
#include "platform/files/tests/PrivateMount.h"
#include "platform/process/tests/ChildProcess.h"
#include "plugins/imagewidget/tests/PictureFolder.h"
#include "platform/window/tests/XSession.h"

namespace {

namespace fs = std::filesystem;
using hlv::platform::testing::PollUntil;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::SearchWindows;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::ScreenBox;
using hlv::platform::testing::WindowBox;
using hlv::testing::PointerWalk;
using hlv::testing::XDo;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// Seconds a wait for what every passing run sees may take: each look starts
// xdotool, xwininfo or a capture, and a busy machine runs the program and
// each of them late. A pass is no slower for it.
constexpr double kPatience = 60;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A widget catalog of the configuration.
std::string Catalog(const std::string& id, int x, int y, const std::string& more = "") {
  return "  <config catalog=\"" + id + "\">\n    <property key=\"X\" value=\"" + std::to_string(x) +
         "\"/>\n    <property key=\"Y\" value=\"" + std::to_string(y) + "\"/>\n" + more + "  </config>\n";
}

class WidgetProgram : public RunningLauncher {
 protected:
  std::string ConfigFile() const { return folder_ + "/Configs/ImageWidget/config.xml"; }

  // Starts the program with the plug-in and, when given, its configuration
  // (the widget list and these catalogs).
  void Start(const std::vector<std::string>& list = {}, const std::string& catalogs = "",
             const std::vector<std::string>& environment = {}) {
    WriteSettings(list, catalogs);
    Spawn(environment);
  }

  void WriteSettings(const std::vector<std::string>& list, const std::string& catalogs) {
    WriteLauncherOnlySettings();
    CopyPlugins();
    if (!list.empty()) {
      fs::create_directories(folder_ + "/Configs/ImageWidget");
      std::string values;
      for (const std::string& id : list) values += "<value>" + id + "</value>";
      std::ofstream(ConfigFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
                                     "  <config catalog=\"General\">\n    <property key=\"WidgetList\">"
                                  << values << "</property>\n  </config>\n"
                                  << catalogs << "</configuration>\n";
    }
  }

  // The widget windows on the screen, once `count` are mapped.
  std::vector<std::string> Widgets(std::size_t count) {
    std::vector<std::string> found;
    EXPECT_TRUE(PollUntil(
        [&] {
          found = Lines(SearchWindows({"--onlyvisible", "--name", "^Image Widget Window$"}));
          return found.size() == count || Ended();
        },
        Pause, 30))
        << "windows: " << found.size() << "\n" << Output();
    return found;
  }

  // Where the widget is once it stays put between two looks.
  ScreenBox SettledBox(const std::string& id) {
    ScreenBox last, box;
    PollUntil(
        [&] {
          last = box;
          box = WindowBox(id);
          return box.width > 0 && box == last;
        },
        Pause, 10);
    return box;
  }

  // Presses the left button at (x, y), moves by (dx, dy) in steps, and
  // leaves the button down.
  static void PressAndMove(int x, int y, int dx, int dy) {
    RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
    Pause();
    RunProgram({"xdotool", "mousedown", "1"});
    for (int step = 1; step <= 5; ++step) {
      RunProgram({"xdotool", "mousemove", std::to_string(x + dx * step / 5), std::to_string(y + dy * step / 5)});
      Pause();
    }
  }

  bool MenuShown() { return !Visible("Menu Window").empty(); }

  static std::vector<std::string> Visible(const std::string& name) {
    return Lines(SearchWindows({"--onlyvisible", "--name", "^" + name + "$"}));
  }

  static void Click(int x, int y) {
    RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
    Pause();
    RunProgram({"xdotool", "click", "1"});
  }

  // Clicks the widget at (x, y) until its menu is up, then waits until its
  // buttons have dropped in; the menu's box.
  ScreenBox OpenMenu(int x, int y) {
    // A menu still fading out after the last choice is not yet hidden.
    EXPECT_TRUE(PollUntil([&] { return !MenuShown(); }, Pause, kPatience));
    // One click, then time for the menu to map: a second click while it
    // maps would take its focus away, and it hides.
    std::vector<std::string> menu;
    EXPECT_TRUE(PollUntil(
        [&] {
          Click(x, y);
          return PollUntil([&] { return !(menu = Visible("Menu Window")).empty(); }, Pause, 3);
        },
        Pause, 20));
    if (menu.empty()) return ScreenBox{};
    const ScreenBox box = SettledBox(menu[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    return box;
  }

  // Drags `path` from another program's window onto the point (x, y).
  static void DropFile(const std::string& path, int x, int y) {
    const hlv::testing::SourceDrag drag = hlv::testing::DragFromSource({"files", path}, x, y);
    EXPECT_TRUE(drag.answered) << "the widget answered no drag:\n" << drag.said;
    EXPECT_FALSE(drag.ended.empty()) << drag.said;
  }

  bool ConfigHas(const std::string& text) {
    return PollUntil([&] { return ReadFile(ConfigFile()).find(text) != std::string::npos; }, Pause, kPatience);
  }
};

TEST_F(WidgetProgram, ListedWidgetsAppearAtTheirPlaces) {
  Start({"2", "5"}, Catalog("2", 300, 200) + Catalog("5", 900, 400));
  const std::vector<std::string> widgets = Widgets(2);
  ASSERT_EQ(widgets.size(), 2u);
  std::vector<std::pair<int, int>> places;
  for (const std::string& id : widgets) {
    const ScreenBox box = SettledBox(id);
    places.emplace_back(box.x, box.y);
    EXPECT_EQ(box.width, 256) << box;
    EXPECT_EQ(box.height, 256) << box;
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{300, 200}, {900, 400}}));
}

TEST_F(WidgetProgram, StoredRatioGivesThePictureSizeOrItsOwnWhenUnusable) {
  // The default picture is 256 x 256.
  const struct {
    const char* ratio;
    int side;
  } rows[] = {{"0.5", 128}, {"1.5", 384}, {"nan", 256}, {"inf", 256}, {"1e300", 256},
              {"0", 256},   {"-2", 256},  {"0.1", 256}, {"0.333333", 85}};
  std::vector<std::string> list;
  std::string catalogs;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    list.push_back(std::to_string(i + 1));
    catalogs += Catalog(list.back(), 40 + static_cast<int>(i % 4) * 450, 40 + static_cast<int>(i / 4) * 400,
                        std::string("    <property key=\"Ratio\" value=\"") + rows[i].ratio + "\"/>\n");
  }
  Start(list, catalogs);
  const std::vector<std::string> widgets = Widgets(std::size(rows));
  ASSERT_EQ(widgets.size(), std::size(rows));
  for (const std::string& id : widgets) {
    const ScreenBox box = SettledBox(id);
    const std::size_t i = static_cast<std::size_t>((box.x - 40) / 450 + (box.y - 40) / 400 * 4);
    ASSERT_LT(i, std::size(rows)) << box;
    EXPECT_EQ(box.width, rows[i].side) << "Ratio " << rows[i].ratio;
    EXPECT_EQ(box.height, rows[i].side) << "Ratio " << rows[i].ratio;
  }
}

// Whether the screen at (x, y, width, height) comes to match `reference`.
::testing::AssertionResult ScreenLooksLike(const std::string& reference, int x, int y, int width, int height) {
  return hlv::platform::testing::ScreenMatchesReference([=] { return ScreenBox{x, y, width, height}; }, reference);
}

TEST_F(WidgetProgram, HoveredWidgetAndItsMenuLookAsDrawn) {
  Start({"1"}, Catalog("1", 300, 200));
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  SettledBox(widgets[0]);
  // Over the resize handle: the white veil and the handle's hover picture.
  RunProgram({"xdotool", "mousemove", "400", "300"});
  Pause();
  RunProgram({"xdotool", "mousemove", "545", "445"});
  EXPECT_TRUE(ScreenLooksLike("plugins/imagewidget/tests/references/widget.png", 280, 180, 300, 300));
  const ScreenBox menu = OpenMenu(428, 328);
  ASSERT_EQ(menu.x, 560);
  RunProgram({"xdotool", "mousemove", "700", "700"});
  EXPECT_TRUE(ScreenLooksLike("plugins/imagewidget/tests/references/menu.png", 280, 180, 340, 300));
}

TEST_F(WidgetProgram, HostilePicturesGiveTheDefaultPicture) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  const char* names[] = {"wide.png", "cut.png", "cut.gif", "png-named.gif", "text.png", "empty.jpg", "missing.png"};
  std::vector<std::string> list;
  std::string catalogs;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    list.push_back(std::to_string(i + 1));
    catalogs += Catalog(list.back(), 40 + static_cast<int>(i % 4) * 450, 40 + static_cast<int>(i / 4) * 400,
                        "    <property key=\"Path\" value=\"" + PictureFolder::At(names[i]) + "\"/>\n");
  }
  Start(list, catalogs);
  const std::string before = ReadFile(ConfigFile());
  const std::vector<std::string> widgets = Widgets(std::size(names));
  ASSERT_EQ(widgets.size(), std::size(names)) << Output();
  for (const std::string& id : widgets) {
    const ScreenBox box = SettledBox(id);
    EXPECT_EQ(box.width, 256) << box;
    EXPECT_EQ(box.height, 256) << box;
  }
  // A warning names each picture not shown.
  const std::string output = Output();
  for (const char* name : names) {
    const std::size_t named = output.find(PictureFolder::At(name) + "'");
    ASSERT_NE(named, std::string::npos) << name << "\n" << output;
    EXPECT_EQ(output.compare(output.rfind('\n', named) + 1, 3, "[W]"), 0) << output;
  }
  EXPECT_EQ(ReadFile(ConfigFile()), before);
  // What the program needed at its peak.
  const std::string status = ReadFile("/proc/" + std::to_string(pid_) + "/status");
  const std::size_t at = status.find("VmHWM:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(std::stol(status.substr(at + 6)), 300L * 1024) << "kB";
}

// Small files of formats that cannot be decoded reduced, each declaring a
// picture whose whole decode takes hundreds of megabytes, two widgets of
// each, and two of a large PNG inside an icon: every widget is up, each
// refused picture is named by a warning, the program's peak memory stays
// far below what one of them would take decoded, and SIGTERM ends it.
TEST_F(WidgetProgram, PicturesOfEveryFormatCostWhatTheyAreShownAt) {
  const char* source = std::getenv("HLV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string pictures = root_ + "/pictures";
  fs::create_directories(pictures);
  ASSERT_EQ(RunProgram({"/usr/bin/python3", "-B", std::string(source) + "/dialogs/images/tests/make_costly_pictures.py",
                        pictures}),
            0);
  const char* refused[] = {"progressive-cut.jpg", "progressive.jpg", "rle8.bmp", "rle4.bmp", "deflate.tif"};
  std::vector<std::string> names(std::begin(refused), std::end(refused));
  names.push_back("png-inside.ico");
  std::vector<std::string> list;
  std::string catalogs;
  for (std::size_t i = 0; i < 2 * names.size(); ++i) {
    list.push_back(std::to_string(i + 1));
    catalogs += Catalog(list.back(), 20 + static_cast<int>(i % 6) * 310, 20 + static_cast<int>(i / 6) * 500,
                        "    <property key=\"Path\" value=\"" + pictures + "/" + names[i % names.size()] + "\"/>\n");
  }
  Start(list, catalogs);
  ASSERT_EQ(Widgets(list.size()).size(), list.size()) << Output();
  // Two warnings name each refused picture, one for each of its widgets.
  const auto named = [&](const std::string& name) {
    const std::string output = Output(), quoted = pictures + "/" + name + "'";
    int count = 0;
    for (std::size_t at = output.find(quoted); at != std::string::npos; at = output.find(quoted, at + 1))
      count += output.compare(output.rfind('\n', at) + 1, 3, "[W]") == 0;
    return count;
  };
  for (const char* name : refused)
    EXPECT_TRUE(PollUntil([&] { return named(name) == 2 || Ended(); }, Pause, kPatience)) << name << "\n" << Output();
  EXPECT_EQ(named("png-inside.ico"), 0) << Output();
  const std::string status = ReadFile("/proc/" + std::to_string(pid_) + "/status");
  const std::size_t at = status.find("VmHWM:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(std::stol(status.substr(at + 6)), 300L * 1024) << "kB";
  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 30000));
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << Output();
}

// A picture larger than the screen gives a widget as wide as the screen,
// its ratio kept, and costs what it is shown at, not what it declares.
TEST_F(WidgetProgram, PictureLargerThanTheScreenIsShownWithinIt) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  Start({"1"}, Catalog("1", 0, 300, "    <property key=\"Path\" value=\"" + PictureFolder::At("long.png") + "\"/>\n"));
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u) << Output();
  EXPECT_EQ(SettledBox(widgets[0]), (ScreenBox{0, 300, 1920, 480}));
  const std::string status = ReadFile("/proc/" + std::to_string(pid_) + "/status");
  const std::size_t at = status.find("VmHWM:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(std::stol(status.substr(at + 6)), 300L * 1024) << "kB";
}

// A named pipe nobody writes to, as a widget's picture, is no picture: it is
// refused at once, with a warning naming it, instead of holding a pool
// thread in its open. The program is ready, both widgets show (the pipe's
// with the default picture), and SIGTERM ends the program without waiting
// for a reader.
TEST_F(WidgetProgram, NamedPipeAsThePictureHoldsUpNeitherTheStartTheOtherWidgetsNorTheEnd) {
  const std::string pipe = root_ + "/held.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Start({"1", "2"}, Catalog("1", 300, 200, "    <property key=\"Path\" value=\"" + pipe + "\"/>\n") +
                        Catalog("2", 900, 400));
  ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
  ASSERT_FALSE(Ended()) << Output();
  const std::vector<std::string> widgets = Widgets(2);
  ASSERT_EQ(widgets.size(), 2u);
  std::vector<ScreenBox> boxes;
  for (const std::string& id : widgets) boxes.push_back(SettledBox(id));
  std::sort(boxes.begin(), boxes.end(), [](const ScreenBox& a, const ScreenBox& b) { return a.x < b.x; });
  EXPECT_EQ(boxes[0], (ScreenBox{300, 200, 256, 256}));
  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 30000));
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << Output();
  const std::string output = Output();
  const std::size_t named = output.find(pipe + "'");
  ASSERT_NE(named, std::string::npos) << output;
  EXPECT_EQ(output.compare(output.rfind('\n', named) + 1, 3, "[W]"), 0) << output;
  EXPECT_EQ(output.find(pipe + "'", named + 1), std::string::npos) << "named once\n" << output;
  EXPECT_EQ(output.find("still busy"), std::string::npos) << "a reader waited in the pipe's open\n" << output;
}

TEST_F(WidgetProgram, WithoutSettingsOneWidgetAndNothingWritten) {
  Start();
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  const ScreenBox box = SettledBox(widgets[0]);
  EXPECT_EQ(box.x, 170);
  EXPECT_EQ(box.y, 246);
  EXPECT_FALSE(fs::exists(ConfigFile()));
}

TEST_F(WidgetProgram, DragMovesAndResizeScalesEachSavedAtOnceAndKeptAfterACrash) {
  Start({"1"}, Catalog("1", 300, 200));
  std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  SettledBox(widgets[0]);

  // A drag by 50 px moves the widget by 50 px and saves its place; no menu
  // opens.
  PressAndMove(400, 300, 50, 0);
  RunProgram({"xdotool", "mouseup", "1"});
  ScreenBox moved;
  ASSERT_TRUE(PollUntil(
      [&] {
        moved = SettledBox(widgets[0]);
        return ReadFile(ConfigFile()).find("key=\"X\" value=\"" + std::to_string(moved.x) + "\"") != std::string::npos;
      },
      Pause, kPatience))
      << ReadFile(ConfigFile()) << moved;
  EXPECT_EQ(moved.x, 350);
  EXPECT_EQ(moved.y, 200);
  EXPECT_FALSE(MenuShown());

  // The handle in the bottom-right corner scales the picture; the ratio
  // is saved and gives the same size after a restart.
  PressAndMove(moved.x + 250, moved.y + 250, 60, 60);
  RunProgram({"xdotool", "mouseup", "1"});
  ASSERT_TRUE(PollUntil([&] { return ReadFile(ConfigFile()).find("key=\"Ratio\"") != std::string::npos; }, Pause,
                        kPatience))
      << ReadFile(ConfigFile());
  const ScreenBox resized = SettledBox(widgets[0]);
  EXPECT_GT(resized.width, 256);
  EXPECT_EQ(resized.width, resized.height);
  EXPECT_EQ(RunProgram({"xmllint", "--noout", ConfigFile()}), 0);

  kill(pid_, SIGKILL);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  fs::remove(Socket());
  Spawn();
  widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  EXPECT_EQ(SettledBox(widgets[0]), resized);
}

// With Configs read-only (a mount, which holds for root too) a widget
// dragged twice moves all the same, and the place it could not keep is
// logged once, with the file and the reason.
TEST_F(WidgetProgram, DragsWhileConfigsIsReadOnlyAreLoggedOnce) {
  WriteSettings({"1"}, Catalog("1", 300, 200));
  const std::string before = ReadFile(ConfigFile());
  const hlv::testing::PrivateMount readOnly = hlv::testing::PrivateMount::ReadOnly(folder_ + "/Configs");
  if (!readOnly.mounted()) GTEST_SKIP() << "this process may not mount";
  Spawn();
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  SettledBox(widgets[0]);
  const std::string line =
      "[E] <Helvar> : Settings file \"" + ConfigFile() + "\" is not saved: " + std::strerror(EROFS) + ".\n";
  for (int drag = 1; drag <= 2; ++drag) {
    PressAndMove(350 + 50 * drag, 300, 50, 0);
    RunProgram({"xdotool", "mouseup", "1"});
    ScreenBox moved;
    EXPECT_TRUE(PollUntil([&] { return (moved = SettledBox(widgets[0])).x == 300 + 50 * drag; }, Pause, kPatience))
        << "drag " << drag << ": " << moved;
    EXPECT_TRUE(PollUntil([&] { return Output().find(line) != std::string::npos; }, Pause, kPatience))
        << "drag " << drag << ":\n" << Output();
  }
  // The menu opens on a click once the last drag's release is handled.
  EXPECT_NE(OpenMenu(500, 300).width, 0);
  const std::string output = Output();
  EXPECT_EQ(output.find(line), output.rfind(line)) << "logged again:\n" << output;
  EXPECT_EQ(ReadFile(ConfigFile()), before);
}

// The point of the widget under the pointer at the press stays under it
// until the release, also when the pointer is well past the press's box by
// the time the drag begins: six steps 50 ms apart move the widget as far as
// the pointer went, while the button is down and after.
TEST_F(WidgetProgram, DraggedWidgetKeepsThePressedPointUnderThePointer) {
  Start({"1"}, Catalog("1", 300, 200));
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  SettledBox(widgets[0]);
  const ScreenBox followed{360, 240, 256, 256};
  XDo({"mousemove", "400", "300"});
  Pause();
  XDo({"mousedown", "1"});
  XDo(PointerWalk(400, 300, 460, 340, 6, 50));
  ScreenBox held;
  EXPECT_TRUE(PollUntil([&] { return (held = SettledBox(widgets[0])) == followed; }, Pause, kPatience)) << held;
  XDo({"mouseup", "1"});
  EXPECT_TRUE(ConfigHas("key=\"X\" value=\"360\"")) << ReadFile(ConfigFile());
  EXPECT_TRUE(ConfigHas("key=\"Y\" value=\"240\"")) << ReadFile(ConfigFile());
  EXPECT_EQ(SettledBox(widgets[0]), followed);
}

TEST_F(WidgetProgram, EndedInTheMiddleOfAResizeSavesNothing) {
  Start({"1"}, Catalog("1", 300, 200));
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  SettledBox(widgets[0]);
  const std::string before = ReadFile(ConfigFile());
  PressAndMove(300 + 250, 200 + 250, 40, 40);
  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 30000));
  RunProgram({"xdotool", "mouseup", "1"});
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << Output();
  EXPECT_EQ(ReadFile(ConfigFile()), before);
}

// A resize scales the picture file again, not a copy held since the load;
// with the file gone meanwhile it scales what the widget shows, so the
// picture stays either way. Colours are read with the pointer away from the
// widget, at points of the picture that scaling keeps in place, until they
// are the picture's: the highlight's going and the repaint after a resize
// take their time on a busy machine.
TEST_F(WidgetProgram, ResizeScalesThePictureAlsoWhenItsFileIsGone) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  const std::string picture = root_ + "/STILL.PNG";
  fs::copy_file(PictureFolder::At("still.png"), picture);
  Start({"1"}, Catalog("1", 300, 200, "    <property key=\"Path\" value=\"" + picture + "\"/>\n"));
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  // still.png at its quarter points: red across, green down, blue 128.
  std::vector<std::uint32_t> want;
  for (int quarter = 1; quarter <= 3; ++quarter)
    want.push_back(std::uint32_t(300 * quarter / 4 * 255 / 299) << 16 | std::uint32_t(200 * quarter / 4 * 255 / 199) << 8 | 128);
  auto near = [](std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 24) return false;
    return true;
  };
  ScreenBox box;
  std::vector<std::uint32_t> got;
  // Whether the widget, wider than `width`, shows the picture.
  auto shows = [&](int width) {
    box = SettledBox(widgets[0]);
    if (box.width <= width) return false;
    const hlv::platform::testing::Screenshot shot =
        hlv::platform::testing::TakeScreenshot(box.x, box.y, box.width, box.height);
    got.clear();
    for (int quarter = 1; quarter <= 3; ++quarter)
      got.push_back(shot.At(box.width * quarter / 4, box.height * quarter / 4));
    for (std::size_t i = 0; i < want.size(); ++i)
      if (!near(got[i], want[i])) return false;
    return true;
  };
  auto seen = [&] {
    std::ostringstream text;
    text << box << std::hex;
    for (std::uint32_t colour : got) text << " " << colour;
    return text.str();
  };
  RunProgram({"xdotool", "mousemove", "10", "10"});
  ASSERT_TRUE(PollUntil([&] { return shows(0); }, Pause, kPatience)) << seen();
  ASSERT_EQ(box.width, 300);
  ASSERT_EQ(box.height, 200);

  ScreenBox before = box;
  for (const bool gone : {false, true}) {
    if (gone) fs::remove(picture);
    const std::string saved = ReadFile(ConfigFile());
    // Over the picture first: the handle is found from the moves inside it.
    RunProgram({"xdotool", "mousemove", std::to_string(before.x + before.width / 2),
                std::to_string(before.y + before.height / 2)});
    Pause();
    PressAndMove(before.x + before.width - 6, before.y + before.height - 6, 30, 20);
    RunProgram({"xdotool", "mouseup", "1"});
    ASSERT_TRUE(PollUntil([&] { return ReadFile(ConfigFile()) != saved; }, Pause, kPatience)) << gone;
    RunProgram({"xdotool", "mousemove", "10", "10"});
    EXPECT_TRUE(PollUntil([&] { return shows(before.width); }, Pause, kPatience)) << gone << ": " << seen();
    before = box;
  }
}

TEST_F(WidgetProgram, DroppedPictureIsShownAndSavedOtherFilesAreRefused) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  const std::string picture = root_ + "/STILL.PNG";
  const std::string text = root_ + "/notes.txt";
  fs::copy_file(PictureFolder::At("still.png"), picture);
  std::ofstream(text) << "not a picture\n";
  Start({"1"}, Catalog("1", 900, 400));
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  SettledBox(widgets[0]);

  DropFile(text, 1028, 528);
  DropFile(picture, 1028, 528);
  ASSERT_TRUE(ConfigHas("key=\"Path\" value=\"" + picture + "\"")) << ReadFile(ConfigFile());
  EXPECT_EQ(ReadFile(ConfigFile()).find("notes.txt"), std::string::npos);
  EXPECT_TRUE(ConfigHas("key=\"Ratio\" value=\"1\""));
  const ScreenBox box = SettledBox(widgets[0]);
  EXPECT_EQ(box.width, 300);
  EXPECT_EQ(box.height, 200);
}

TEST_F(WidgetProgram, SearchTakesThePictureChosenAndEscapeKeepsTheOld) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  const std::string picture = root_ + "/STILL.PNG";
  fs::copy_file(PictureFolder::At("still.png"), picture);
  Start({"1"}, Catalog("1", 900, 400));
  const std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  SettledBox(widgets[0]);
  const auto chooser = [] { return Visible("Select a file"); };

  // Escape: nothing changes.
  OpenMenu(1028, 528);
  Click(1160 + 16, 400 + 16);  // Search
  ASSERT_TRUE(PollUntil([&] { return !chooser().empty(); }, Pause, kPatience));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(PollUntil(
      [&] {
        RunProgram({"xdotool", "key", "Escape"});
        return chooser().empty();
      },
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }, 15));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ReadFile(ConfigFile()).find("Path"), std::string::npos);

  // The path typed into the chooser, then Return.
  OpenMenu(1028, 528);
  Click(1160 + 16, 400 + 16);
  ASSERT_TRUE(PollUntil([&] { return !chooser().empty(); }, Pause, kPatience));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  RunProgram({"xdotool", "type", "--delay", "30", picture});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(PollUntil(
      [&] {
        if (!chooser().empty()) RunProgram({"xdotool", "key", "Return"});
        return ReadFile(ConfigFile()).find("key=\"Path\" value=\"" + picture + "\"") != std::string::npos;
      },
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }, 15))
      << ReadFile(ConfigFile());
  const ScreenBox box = SettledBox(widgets[0]);
  EXPECT_EQ(box.width, 300);
  EXPECT_EQ(box.height, 200);
}

TEST_F(WidgetProgram, LauncherItemsOfPicturesOpenThePreview) {
  ASSERT_FALSE(PictureFolder::Get().empty());
  std::ofstream(folder_ + "/Launcher.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher version=\"1.2\">\n  <menu>\n"
         "    <item><type>0</type><name>Photo</name><action><type>2</type><command><![CDATA["
      << PictureFolder::At("PHOTO.JPG")
      << "]]></command></action></item>\n"
         "    <item><type>0</type><name>Long name</name><action><type>2</type><command><![CDATA["
      << PictureFolder::At("picture.jpeg") << "]]></command></action></item>\n  </menu>\n</Launcher>\n";
  // A desktop whose default application for pictures records what it is
  // asked to open.
  const std::string opened = root_ + "/opened.txt";
  fs::create_directories(root_ + "/data/applications");
  fs::create_directories(root_ + "/xdg");
  std::ofstream(root_ + "/recorder") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << opened << ".part\nmv " << opened
                                     << ".part " << opened << "\n";
  fs::permissions(root_ + "/recorder", fs::perms::owner_all);
  std::ofstream(root_ + "/data/applications/hlv-recorder.desktop")
      << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << root_
      << "/recorder %f\nMimeType=image/jpeg;image/png;\n";
  std::ofstream(root_ + "/xdg/mimeapps.list")
      << "[Default Applications]\nimage/jpeg=hlv-recorder.desktop\nimage/png=hlv-recorder.desktop\n";
  // The destructor lines are verbose: they go to _verbose.log.
  std::ofstream(folder_ + "/VERBOSE_MODE").put('\n');
  Start({}, "", {"XDG_DATA_HOME=" + root_ + "/data"});
  ASSERT_EQ(Widgets(1).size(), 1u);
  // The launcher opens where the pointer is; its items stand below the
  // built-in Settings, 70 px apart.
  std::vector<std::string> preview;
  ScreenBox launcher;
  auto openPhoto = [&] {
    return PollUntil(
        [&] {
          // A click before the items are in place lands on the launcher's
          // background, which hides it: show it again first.
          std::vector<std::string> menu = Visible("Launcher Menu");
          if (menu.empty()) {
            RunProgram({"xdotool", "mousemove", "960", "300"});
            RunProgram({"xdotool", "key", "alt+s"});
            if (!PollUntil([&] { return !(menu = Visible("Launcher Menu")).empty(); }, Pause, 5)) return false;
            launcher = SettledBox(menu[0]);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the items slide in
          }
          Click(launcher.x + 32, launcher.y + 208);
          return PollUntil([&] { return !(preview = Visible("Preview Window")).empty(); }, Pause, 3);
        },
        Pause, 30);
  };
  ASSERT_TRUE(openPhoto()) << Output();
  // PHOTO.JPG at its size, centred on the screen; the launcher stays.
  EXPECT_EQ(SettledBox(preview[0]), (ScreenBox{(1920 - 300) / 2, (1080 - 200) / 2, 300, 200}));
  // (xdotool's search finds nothing when a window goes during its walk.)
  EXPECT_TRUE(PollUntil([] { return !Visible("Launcher Menu").empty(); }, Pause, 5));
  // The pointer over it shows its play button.
  RunProgram({"xdotool", "mousemove", "830", "460"});
  EXPECT_TRUE(ScreenLooksLike("plugins/imagewidget/tests/references/preview.png", 790, 420, 340, 240));
  EXPECT_FALSE(fs::exists(opened)) << "the preview opened nothing";
  // Ctrl + play opens the file in its application and keeps the preview
  // and the launcher.
  RunProgram({"xdotool", "mousemove", "960", "540", "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
  ASSERT_TRUE(PollUntil([&] { return ReadFile(opened).find("PHOTO.JPG") != std::string::npos; }, Pause, kPatience))
      << Output();
  EXPECT_TRUE(PollUntil([] { return !Visible("Preview Window").empty(); }, Pause, 5));
  EXPECT_TRUE(PollUntil([] { return !Visible("Launcher Menu").empty(); }, Pause, 5));
  // A click on it (off its play button) closes it.
  ASSERT_TRUE(PollUntil(
      [&] {
        Click(820, 450);
        return PollUntil([&] { return Visible("Preview Window").empty(); }, Pause, 2);
      },
      Pause, kPatience));

  // "picture.jpeg" is no preview's: its last four letters are no picture's.
  Click(launcher.x + 32, launcher.y + 278);
  ASSERT_TRUE(PollUntil([&] { return ReadFile(opened).find("picture.jpeg") != std::string::npos; }, Pause, kPatience))
      << Output() << ReadFile(opened);
  EXPECT_TRUE(Visible("Preview Window").empty());

  // A preview still open when the program ends goes with the launcher's
  // root, as the closed one went with its window.
  ASSERT_TRUE(openPhoto()) << Output();
  kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }, 30000));
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << Output();
  const std::string log = ReadFile(folder_ + "/_verbose.log");
  std::size_t freed = 0;
  for (std::size_t at = 0; (at = log.find("PreviewObject::~PreviewObject() called.", at)) != std::string::npos; ++at)
    ++freed;
  EXPECT_EQ(freed, 2u) << log;
}

TEST_F(WidgetProgram, MenuAddsPinsLocksAndRemovesWidgets) {
  Start({"1"}, Catalog("1", 900, 200));
  std::vector<std::string> widgets = Widgets(1);
  ASSERT_EQ(widgets.size(), 1u);
  const std::string first = widgets[0];
  SettledBox(first);

  // Five 32 px buttons 9 px apart, right of the widget.
  ScreenBox menu = OpenMenu(1028, 328);
  EXPECT_EQ(menu, (ScreenBox{1160, 200, 32, 196}));
  const auto button = [&](int index) { return 200 + index * 41 + 16; };

  Click(1176, button(1));  // Add
  ASSERT_TRUE(ConfigHas("<value>1</value>\n      <value>2</value>")) << ReadFile(ConfigFile());
  widgets = Widgets(2);
  EXPECT_TRUE(PollUntil([&] { return !MenuShown(); }, Pause, kPatience)) << "a choice hides the menu";

  OpenMenu(1028, 328);
  Click(1176, button(2));  // Pin
  ASSERT_TRUE(ConfigHas("key=\"Pin\" value=\"1\"")) << ReadFile(ConfigFile());
  EXPECT_TRUE(PollUntil(
      [&] { return ProgramOutput({"xprop", "-id", first, "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE") != std::string::npos; },
      Pause, kPatience))
      << ProgramOutput({"xprop", "-id", first, "_NET_WM_STATE"});

  // The launcher shows and hides; the pinned widget stays on the screen.
  ASSERT_TRUE(PollUntil(
      [&] {
        RunProgram({"xdotool", "key", "alt+s"});
        return PollUntil([] { return !Visible("ZAQ Utils - Launcher").empty(); }, Pause, 3);
      },
      Pause, 20));
  ASSERT_TRUE(PollUntil(
      [&] {
        RunProgram({"xdotool", "key", "alt+s"});
        return PollUntil([] { return Visible("ZAQ Utils - Launcher").empty(); }, Pause, 3);
      },
      Pause, 20));
  EXPECT_EQ(Widgets(2).size(), 2u);

  // A program under the pinned widget; once the widget is locked, a click
  // on it reaches that program and opens no menu.
  const std::string xevOutput = root_ + "/xev.txt";
  hlv::testing::Child xev({"xev", "-geometry", "500x400+850+150"}, xevOutput);
  ASSERT_GT(xev.pid(), 0);
  ASSERT_TRUE(PollUntil([&] { return ReadFile(xevOutput).find("MapNotify") != std::string::npos; }, Pause, kPatience));
  OpenMenu(1028, 328);
  Click(1176, button(3));  // Lock
  ASSERT_TRUE(ConfigHas("key=\"Lock\" value=\"1\"")) << ReadFile(ConfigFile());
  std::vector<std::string> lock;
  ASSERT_TRUE(PollUntil([&] { return !(lock = Visible("Lock Window")).empty(); }, Pause, kPatience));
  EXPECT_EQ(SettledBox(lock[0]), (ScreenBox{900 + 256 - 32, 200 + 256 - 32, 32, 32}));
  EXPECT_TRUE(PollUntil(
      [&] {
        Click(1000, 300);
        return ReadFile(xevOutput).find("ButtonPress") != std::string::npos;
      },
      Pause, kPatience));
  EXPECT_FALSE(MenuShown());
  xev.Kill();
  // The lock window unlocks.
  // (Clicked only while it is there: the widget under it opens its menu.)
  ASSERT_TRUE(PollUntil(
      [&] {
        if (!Visible("Lock Window").empty()) Click(1124 + 16, 424 + 16);
        return PollUntil(
            [&] { return ReadFile(ConfigFile()).find("key=\"Lock\" value=\"0\"") != std::string::npos; }, Pause, 2);
      },
      Pause, kPatience))
      << ReadFile(ConfigFile());

  // Pin again: back to the desktop's level.
  OpenMenu(1028, 328);
  Click(1176, button(2));
  ASSERT_TRUE(ConfigHas("key=\"Pin\" value=\"0\"")) << ReadFile(ConfigFile());
  EXPECT_TRUE(PollUntil(
      [&] { return ProgramOutput({"xprop", "-id", first, "_NET_WM_STATE"}).find("_NET_WM_STATE_BELOW") != std::string::npos; },
      Pause, kPatience))
      << ProgramOutput({"xprop", "-id", first, "_NET_WM_STATE"});

  // The new widget "2" sits at the default place; Remove takes it away.
  OpenMenu(170 + 60, 246 + 60);
  Click(170 + 256 + 4 + 16, 246 + 164 + 16);  // Remove
  ASSERT_TRUE(ConfigHas("<value>1</value>\n    </property>")) << ReadFile(ConfigFile());
  EXPECT_EQ(Widgets(1).size(), 1u);

  // The last widget stays: the user is asked to disable the plug-in, and
  // Yes opens the preferences.
  OpenMenu(1028, 328);
  Click(1176, button(4));  // Remove
  std::string lastGeometry;
  ASSERT_TRUE(PollUntil(
      [&] {
        const std::vector<std::string> box = Visible("Message Box Window");
        const std::string geometry =
            box.empty() ? "" : ProgramOutput({"xdotool", "getwindowgeometry", "--shell", box[0]});
        int x = 0, y = 0, width = 0;
        const bool grown = std::sscanf(geometry.c_str(), "WINDOW=%*u X=%d Y=%d WIDTH=%d", &x, &y, &width) == 3 &&
                           width >= 350 && geometry == lastGeometry;
        lastGeometry = geometry;
        if (grown) Click(x + 100, y + 205);  // Yes
        return !Visible("Preferences - ZAQ Utils").empty();
      },
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }, 20))
      << Output();
  EXPECT_EQ(Widgets(1).size(), 1u);
  EXPECT_TRUE(ConfigHas("<value>1</value>\n    </property>"));
}

}  // namespace
