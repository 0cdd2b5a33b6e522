// The icon shop over the fixture theme, the icon picker behind its
// "Custom...", and the composed preview read pixel by pixel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <utility>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/generic/statbmpg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "core/log/tests/StdoutCapture.h"
#include "dialogs/item/IconImages.h"
#include "dialogs/item/IconListLoader.h"
#include "dialogs/item/IconPickerDialog.h"
#include "dialogs/item/IconShopDialog.h"
#include "dialogs/item/tests/ItemTestSupport.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace {

using testing::ClickOn;
using testing::ClickUntil;
using testing::FixtureTheme;
using testing::LoopSteps;
using testing::Named;
using testing::PixelAt;
using testing::SelectListItem;
using testing::TurnUntil;

std::vector<std::string> Texts(wxListCtrl* list) {
  std::vector<std::string> texts;
  for (long i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i).ToStdString());
  return texts;
}

// Holds the shop's decoder before the file whose path ends in `ending`
// until Release, so that what the shop does while icons are still loading
// does not depend on how fast this machine decodes the rest. A shop that
// waits for its decoder still ends: the hold gives way by itself after a
// wait longer than any the shop may make, and says so. The hold ends with
// the thread it held, so that no decoder left behind outlives the test.
class HeldIcon {
 public:
  explicit HeldIcon(const std::string& ending) {
    {
      std::lock_guard<std::mutex> lock(gate().mutex);
      gate().ending = ending;
      gate().holding = true;
      gate().reached = false;
      gate().gaveWay = false;
      gate().threadEnded = false;
    }
    item::IconListLoader::SetBeforeEachFile(&Hold);
  }
  ~HeldIcon() {
    Release();
    std::unique_lock<std::mutex> lock(gate().mutex);
    if (gate().reached) gate().changed.wait_for(lock, std::chrono::seconds(30), [] { return gate().threadEnded; });
    lock.unlock();
    item::IconListLoader::SetBeforeEachFile(nullptr);
  }
  void Release() {
    std::lock_guard<std::mutex> lock(gate().mutex);
    gate().holding = false;
    gate().changed.notify_all();
  }
  // Whether the decoder came to the file, and whether the hold gave way by
  // itself, not by Release.
  bool Reached() {
    std::lock_guard<std::mutex> lock(gate().mutex);
    return gate().reached;
  }
  bool GaveWay() {
    std::lock_guard<std::mutex> lock(gate().mutex);
    return gate().gaveWay;
  }

 private:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    std::string ending;
    bool holding = false;
    bool reached = false;
    bool gaveWay = false;
    bool threadEnded = false;
  };
  // Tells the gate that the thread it held has ended.
  struct ThreadEnd {
    ~ThreadEnd() {
      std::lock_guard<std::mutex> lock(gate().mutex);
      gate().threadEnded = true;
      gate().changed.notify_all();
    }
  };
  static Gate& gate() {
    static Gate the;
    return the;
  }
  static void Hold(const wxString& path) {
    std::unique_lock<std::mutex> lock(gate().mutex);
    if (!gate().holding || !path.EndsWith(gate().ending)) return;
    gate().reached = true;
    thread_local ThreadEnd end;
    if (!gate().changed.wait_for(lock, std::chrono::seconds(30), [] { return !gate().holding; }))
      gate().gaveWay = true;
  }
};

std::vector<std::string> Folders(wxTreeCtrl* tree) {
  std::vector<std::string> names;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(tree->GetRootItem(), cookie); child.IsOk();
       child = tree->GetNextChild(tree->GetRootItem(), cookie))
    names.push_back(tree->GetItemText(child).ToStdString());
  return names;
}

// The width and height `identify` reads from a picture.
std::pair<int, int> Identified(const std::string& file) {
  FILE* pipe = popen(("identify -format '%w %h' '" + file + "'").c_str(), "r");
  int width = 0, height = 0;
  if (pipe) {
    if (fscanf(pipe, "%d %d", &width, &height) != 2) width = height = 0;
    pclose(pipe);
  }
  return {width, height};
}

// The box of the list icon's opaque pixels.
wxRect OpaqueBox(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  wxRect box;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (!image.HasAlpha() || image.GetAlpha(x, y) > 128) box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
  return box;
}

class Shop : public ::testing::Test {
 protected:
  // The shop with the listed folder's rows all in, unless `whileLoading`.
  void Open(bool whileLoading = false) {
    shop = new IconShopDialog(nullptr, theme.config);
    list = Named<wxListCtrl>(shop, "ID_LISTVIEW_ICON");
    tree = Named<wxTreeCtrl>(shop, "ID_TREECTRL_FOLDER");
    preview = Named<wxGenericStaticBitmap>(shop, "ID_STATICBITMAP_PREVIEW");
    if (!whileLoading) {
      ASSERT_TRUE(TurnUntil([&] { return !shop->IsLoadingIcons(); }));
    }
  }
  void Show() {
    shop->Show();
    ASSERT_TRUE(TurnUntil([&] { return list->IsShownOnScreen(); }));
  }
  wxString Info(const char* name) { return Named<wxStaticText>(shop, name)->GetLabel(); }
  // The fixture's home icon as "00000_normal.png" and on, `count` times, in
  // Images/many, which the shop then lists; the folder's path.
  std::string ManyIcons(std::size_t count) {
    std::string png;
    {
      std::ifstream in(theme.root + "/Images/icon/home_normal.png", std::ios::binary);
      png.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_FALSE(png.empty());
    const std::string many = theme.root + "/Images/many";
    EXPECT_TRUE(wxMkdir(many));
    for (std::size_t i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/%05zu_normal.png", i);
      std::ofstream(many + name, std::ios::binary) << png;
    }
    theme.config.folder = "./Images/many/";
    return many;
  }
  void TearDown() override {
    if (shop) shop->Destroy();
  }

  FixtureTheme theme;
  IconShopDialog* shop = nullptr;
  wxListCtrl* list = nullptr;
  wxTreeCtrl* tree = nullptr;
  wxGenericStaticBitmap* preview = nullptr;
};

TEST_F(Shop, ListsTheIconSetsOfTheRootAndItsDirectSubFolders) {
  Open();
  EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "<icon>");
  EXPECT_EQ(Folders(tree), (std::vector<std::string>{"Arrows", "Blank"})) << "sorted, dot-folders and deeper ones left out";
  // x_hover has no normal file, the corrupt and the over-sized ones are
  // skipped, the dot-file is hidden.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"<Default>", "big", "home", "tiny"}));

  const UI::Size side = item::ListIconSize();
  wxImageList* images = list->GetImageList(wxIMAGE_LIST_NORMAL);
  for (const char* name : {"big", "tiny"}) {
    const auto [width, height] = Identified(theme.root + "/Images/icon/" + name + "_normal.png");
    ASSERT_GT(width, 0) << name;
    // Shrunk into the list side keeping the aspect, never enlarged; centred.
    const double factor = std::min(1.0, std::min(double(side.width) / width, double(side.height) / height));
    const int w = static_cast<int>(width * factor), h = static_cast<int>(height * factor);
    const long index = list->FindItem(-1, name);
    const wxBitmap icon = images->GetBitmap(index);
    EXPECT_EQ(icon.GetWidth(), side.width) << name;
    EXPECT_EQ(OpaqueBox(icon), wxRect((side.width - w) / 2, (side.height - h) / 2, w, h)) << name;
  }

  Show();
  wxTreeItemIdValue cookie;
  const wxTreeItemId arrows = tree->GetFirstChild(tree->GetRootItem(), cookie);
  wxRect row;
  ASSERT_TRUE(tree->GetBoundingRect(arrows, row, true));
  ASSERT_TRUE(TurnUntil([&] {
    if (tree->GetSelection() != arrows) testing::ClickAt(tree, row.GetPosition() + row.GetSize() / 2);
    return Texts(list) == std::vector<std::string>{"up"};
  })) << "no <Default> in a sub-folder";
}

// A folder of ten thousand icons: the shop shows, draws its first rows and
// answers queued calls while the rest are still being decoded, and the rows
// come in the folder's order.
TEST_F(Shop, AFolderOfThousandsShowsItsFirstRowsWhileTheRestLoad) {
  constexpr std::size_t kIcons = 10000;
  ManyIcons(kIcons);
  // The 151st icon.
  HeldIcon held("/00150_normal.png");
  Open(true);
  ASSERT_TRUE(shop->IsLoadingIcons());
  bool rowsDrawn = false;
  bool loadingWhenDrawn = false;
  bool answered = false;
  bool loadingWhenAnswered = false;
  // The list paints its rows in a window of its own inside it. A turn of
  // the test's loop runs every event that is due, the rest of the loading
  // too, so the checks are made from inside the loop as it goes.
  for (wxWindow* rows : list->GetChildren())
    rows->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
      if (!rowsDrawn && list->GetItemCount() > 1) {
        rowsDrawn = true;
        loadingWhenDrawn = shop->IsLoadingIcons() && shop->DecodedIconFiles() < kIcons;
        shop->CallAfter([&] {
          answered = true;
          loadingWhenAnswered = shop->IsLoadingIcons();
        });
      }
      event.Skip();
    });
  Show();
  ASSERT_TRUE(TurnUntil([&] { return rowsDrawn && answered; }));
  EXPECT_TRUE(loadingWhenDrawn) << "the first rows were drawn only once every icon was decoded";
  EXPECT_TRUE(loadingWhenAnswered) << "a queued call waited for every icon";
  held.Release();
  // Past the pipe, or done: one turn of the loop may take the whole rest.
  ASSERT_TRUE(TurnUntil([&] {
    return (!shop->IsLoadingIcons() || shop->DecodedIconFiles() > 151) && list->GetItemCount() > 100;
  })) << shop->DecodedIconFiles() << " files decoded, " << list->GetItemCount() << " rows";
  for (long i = 0; i < 100; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%05ld", i - 1);
    EXPECT_EQ(list->GetItemText(i), i == 0 ? wxString("<Default>") : wxString(name)) << i;
  }
}

// The mouse wheel over the list scrolls it on and back (down, or across
// where the icons run in columns).
TEST_F(Shop, TheWheelScrollsTheList) {
  ManyIcons(400);
  Open();
  Show();
  const auto firstIcon = [&] {
    wxRect icon;
    list->GetItemRect(0, icon);
    return icon.GetPosition();
  };
  const wxPoint start = firstIcon();
  EXPECT_TRUE(TurnUntil([&] {
    ClickOn(list, 5);
    return firstIcon().x < start.x || firstIcon().y < start.y;
  })) << "wheel down";
  EXPECT_TRUE(TurnUntil([&] {
    ClickOn(list, 4);
    return firstIcon() == start;
  })) << "wheel up";
}

// A named pipe among the pictures is no picture: it is left out at once,
// with one line naming it, instead of holding the decoder until a writer
// comes.
TEST_F(Shop, ANamedPipeAmongThePicturesIsLeftOutAndNamed) {
  const std::string pipe = theme.root + "/Images/icon/aaa_normal.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Log::INSTANCE.SetLogLevel(LOG::WARNING);
  StdoutCapture output;
  Open(true);
  const bool loaded = TurnUntil([&] { return !shop->IsLoadingIcons(); });
  if (!loaded) {
    // A decoder waiting in the pipe's open is given an empty file, so that
    // the shop can end.
    const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
  }
  EXPECT_TRUE(loaded) << "the decoder waits for the pipe's writer";
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"<Default>", "big", "home", "tiny"}));
  const std::string log = output.Text();
  const std::string line = "/aaa_normal.png' not loaded: it is not a regular file.";
  std::size_t named = 0;
  for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++named;
  EXPECT_EQ(named, 1u) << log;
}

// A decoder that does not come back holds neither the shop's end nor the
// UI thread: after a bounded wait it is logged and left to end alone.
TEST_F(Shop, ADecoderThatDoesNotComeBackIsLeftBehindWhenTheShopCloses) {
  HeldIcon held("/home_normal.png");
  Log::INSTANCE.SetLogLevel(LOG::WARNING);
  StdoutCapture output;
  Open(true);
  ASSERT_TRUE(TurnUntil([&] { return held.Reached(); }));
  IconShopDialog* closing = std::exchange(shop, nullptr);
  closing->Destroy();
  // The toolkit deletes a destroyed window in its idle time, which a turn of
  // the test's loop on a busy display may not reach: asked for here.
  EXPECT_TRUE(TurnUntil([&] {
    wxTheApp->ProcessIdle();
    return !wxTopLevelWindows.Find(closing);
  }));
  EXPECT_FALSE(held.GaveWay()) << "the shop waited for its decoder";
  const std::string log = output.Text();
  EXPECT_NE(log.find("its reader is left to end alone"), std::string::npos) << log;
}

TEST_F(Shop, SelectingASetTakesItsPathsAndDefaultEmptiesThem) {
  Open();
  shop->SetIconPath({"old_n.png", "", "old_p.png"});
  EXPECT_EQ(Info("ID_STATICTEXT_HOVERINFO"), "<N/A>");
  Show();
  ASSERT_TRUE(TurnUntil(SelectListItem([&] { return list; }, list->FindItem(-1, "home"))));
  wxString paths[3];
  shop->GetIconPath(paths);
  EXPECT_EQ(paths[0], "./Images/icon/home_normal.png");
  EXPECT_EQ(paths[1], "./Images/icon/home_hover.png");
  EXPECT_EQ(paths[2], "");
  EXPECT_EQ(Info("ID_STATICTEXT_NORMALINFO"), "./Images/icon/home_normal.png");
  EXPECT_EQ(Info("ID_STATICTEXT_PRESSINFO"), "<N/A>");
  EXPECT_EQ(preview->GetBitmap().GetWidth(), 48) << "the normal composite";

  ASSERT_TRUE(TurnUntil(SelectListItem([&] { return list; }, 0)));
  shop->GetIconPath(paths);
  for (const wxString& path : paths) EXPECT_EQ(path, "");
  for (const char* info : {"ID_STATICTEXT_NORMALINFO", "ID_STATICTEXT_HOVERINFO", "ID_STATICTEXT_PRESSINFO"})
    EXPECT_EQ(Info(info), "<N/A>") << info;
}

TEST_F(Shop, AFolderThatCannotBeOpenedLeavesTheRootAlone) {
  theme.config.folder = "./Images/missing/";
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  StdoutCapture output;
  Open();
  const std::string log = output.Text();
  EXPECT_NE(log.find("Cannot open image folder."), std::string::npos) << log;
  EXPECT_TRUE(Folders(tree).empty());
  EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(Shop, PreviewAnswersThePointerAsTheItemDoes) {
  Open();
  Show();
  ASSERT_TRUE(TurnUntil(SelectListItem([&] { return list; }, list->FindItem(-1, "home"))));
  const auto shows = [&](int width) { return preview->GetBitmap().GetWidth() == width; };
  const wxSize size = preview->GetSize();
  // Normal 48, hover 40, press 36 wide (the backgrounds' widths).
  ASSERT_TRUE(TurnUntil([&] {
    testing::PointerTo(preview, wxPoint(size.x / 2, size.y / 2));
    return shows(40);
  })) << "enter: hover";
  ASSERT_TRUE(TurnUntil([&] {
    testing::PointerTo(list, wxPoint(2, 2));
    return shows(48);
  })) << "leave: normal";
  testing::PointerTo(preview, wxPoint(size.x / 2, size.y / 2));
  ASSERT_TRUE(TurnUntil([&] { return shows(40); }));
  ASSERT_EQ(std::system("xdotool mousedown 1"), 0);
  const bool pressed = TurnUntil([&] { return shows(36); });
  ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
  EXPECT_TRUE(pressed) << "press";
  EXPECT_TRUE(TurnUntil([&] { return shows(40); })) << "release: hover";
}

// A list item's row picture (182 x 46 design pixels, wider than the
// preview's least size) shows whole on the screen: its red right-most
// columns are there, at scale 1 and 2.
class ShopAtScale : public Shop, public ::testing::WithParamInterface<double> {};

TEST_P(ShopAtScale, PreviewShowsTheWholeRowPicture) {
  HLV_FACTOR_SCALE = GetParam();
  const int width = static_cast<int>(182 * GetParam()), height = static_cast<int>(46 * GetParam());
  for (UI::Bitmap& background : theme.config.background) {
    background = UI::Bitmap(width, height);
    std::uint32_t* pixels = background.GetPixels();
    for (int i = 0; i < width * height; ++i) pixels[i] = i % width >= width - 4 ? 0xFFFF0000u : 0xFF404040u;
  }
  Open();
  Show();
  ASSERT_TRUE(TurnUntil([&] { return preview->GetBitmap().GetWidth() == width; }));
  const auto shownWhole = [&] {
    const hlv::platform::testing::ScreenBox area = hlv::platform::testing::ClientArea(*preview);
    const hlv::platform::testing::Screenshot shot =
        hlv::platform::testing::TakeScreenshot(area.x, area.y, area.width, area.height);
    return shot.width >= width && shot.height >= height && shot.At(width - 1, height / 2) == 0xFF0000u;
  };
  EXPECT_TRUE(TurnUntil(shownWhole)) << "a preview of " << preview->GetClientSize().x << " x "
                                     << preview->GetClientSize().y << " for a picture of " << width << " x " << height;
}

INSTANTIATE_TEST_SUITE_P(Scales, ShopAtScale, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "AtScale" + std::to_string(static_cast<int>(info.param));
                         });

TEST_F(Shop, CustomReplacesAllThreePathsAndDoubleClickEndsWithOk) {
  Open();
  shop->SetIconPath({"a.png", "b.png", "c.png"});
  const auto pickerField = [](const char* name) { return Named<wxTextCtrl>(nullptr, name); };
  {
    LoopSteps steps({
        ClickUntil([&] { return Named<wxWindow>(shop, "ID_BUTTON_CUSTOM"); },
                   [&] { return pickerField("ID_FILEPICKERCTRL_HOVER_TEXT") != nullptr; }),
        [&] {
          EXPECT_EQ(pickerField("ID_FILEPICKERCTRL_NORMAL_TEXT")->GetValue(), "a.png");
          pickerField("ID_FILEPICKERCTRL_NORMAL_TEXT")->ChangeValue(theme.root + "/Images/icon/tiny_normal.png");
          pickerField("ID_FILEPICKERCTRL_HOVER_TEXT")->ChangeValue("");
          pickerField("ID_FILEPICKERCTRL_PRESS_TEXT")->ChangeValue("");
          return true;
        },
        ClickUntil([&] {
                     wxWindow* field = pickerField("ID_FILEPICKERCTRL_NORMAL_TEXT");
                     return field ? wxGetTopLevelParent(field)->FindWindow(wxID_OK) : nullptr;
                   },
                   [&] { return pickerField("ID_FILEPICKERCTRL_NORMAL_TEXT") == nullptr; }),
        // A double click on "home" ends the shop with OK.
        [&] {
          wxRect item;
          if (!list->GetItemRect(list->FindItem(-1, "home"), item, wxLIST_RECT_ICON)) return false;
          testing::DoubleClickOn(list, item.GetPosition() + item.GetSize() / 2);
          return true;
        },
    });
    wxString paths[3];
    // Read after Custom..., before the double click ends it.
    EXPECT_EQ(shop->ShowModal(), wxID_OK);
    shop->GetIconPath(paths);
    EXPECT_EQ(paths[0], "./Images/icon/home_normal.png");
  }
}

TEST(Picker, CancelKeepsThePathsAndAClearedHoverComesBackEmpty) {
  IconPickerDialog picker(nullptr);
  picker.SetIconPath({"n.png", "h.png", "p.png"});
  const auto field = [&](const char* name) { return Named<wxTextCtrl>(&picker, name); };
  LoopSteps steps({
      [&] { return picker.IsShownOnScreen(); },
      ClickUntil([&] { return picker.FindWindow(wxID_CANCEL); }, [&] { return !picker.IsShown(); }),
  });
  EXPECT_EQ(picker.ShowModal(), wxID_CANCEL);
  // A busy dialog may take Cancel's repeated click as well; its events are
  // queued by now, so take them while the dialog is hidden, where they do
  // nothing, rather than on its next showing, which they would cancel.
  testing::Turn();
  LoopSteps more({
      [&] { return picker.IsShownOnScreen(); },
      ClickUntil([&] { return field("ID_FILEPICKERCTRL_HOVER_TEXT"); },
                 [&] { return field("ID_FILEPICKERCTRL_HOVER_TEXT")->HasFocus(); }),
      [&] {
        return std::system("xdotool key ctrl+a BackSpace") == 0 &&
               TurnUntil([&] { return field("ID_FILEPICKERCTRL_HOVER_TEXT")->IsEmpty(); });
      },
      ClickUntil([&] { return picker.FindWindow(wxID_OK); }, [&] { return !picker.IsShown(); }),
  });
  EXPECT_EQ(picker.ShowModal(), wxID_OK);
  wxString paths[3];
  picker.GetIconPath(paths);
  EXPECT_EQ(paths[0], "n.png");
  EXPECT_EQ(paths[1], "");
  EXPECT_EQ(paths[2], "p.png");
}

// Composites of the fixture's backgrounds (normal 48 x 40, hover 40 x 40,
// press 36 x 36) with icons of 24 x 24 at offset (2, -1).
TEST(Composite, IconsSitAtTheCentrePlusTheOffsetWithFallbacks) {
  FixtureTheme theme;
  const UI::Color face = 0xFF102030;
  const auto compose = [&](std::initializer_list<const char*> chosen) {
    wxString paths[3];
    int i = 0;
    for (const char* path : chosen) paths[i++] = path;
    UI::Bitmap out[3];
    item::ComposePreview(theme.config, paths, face, out);
    return std::vector<UI::Bitmap>(out, out + 3);
  };
  constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
  // home: normal red, hover green, no press (falls back to hover).
  auto out = compose({"./Images/icon/home_normal.png", ".\\Images\\icon\\home_hover.png", ""});
  ASSERT_EQ(out[0].GetSize().width, 48);
  ASSERT_EQ(out[0].GetSize().height, 40);
  // Normal: the icon's left column is (48 - 24) / 2 + 2 = 14, its top row
  // (40 - 24) / 2 - 1 = 7.
  EXPECT_EQ(PixelAt(out[0], 14, 7), kRed);
  EXPECT_EQ(PixelAt(out[0], 37, 30), kRed);
  EXPECT_EQ(PixelAt(out[0], 13, 7), 0xFF404040u) << "the background beside the icon";
  EXPECT_EQ(PixelAt(out[0], 38, 31), 0xFF404040u);
  EXPECT_EQ(PixelAt(out[1], (40 - 24) / 2 + 2, (40 - 24) / 2 - 1), kGreen);
  EXPECT_EQ(PixelAt(out[2], (36 - 24) / 2 + 2, (36 - 24) / 2 - 1), kGreen) << "press falls back to hover";

  out = compose({"./Images/icon/home_normal.png", "", ""});
  EXPECT_EQ(PixelAt(out[1], 10, 7), kRed) << "hover falls back to normal";
  EXPECT_EQ(PixelAt(out[2], 8, 5), kRed) << "and press to hover";

  out = compose({"./Images/icon/broken_normal.png", "", ""});
  EXPECT_EQ(PixelAt(out[0], 24, 20), 0xFF404040u) << "a picture that does not load leaves the background";
  EXPECT_EQ(PixelAt(out[2], 18, 18), 0xFFC0C0C0u);

  out = compose({"", "", ""});
  // The 8 x 8 default icons at (48 - 8) / 2 + 2 = 22, (40 - 8) / 2 - 1 = 15.
  EXPECT_EQ(PixelAt(out[0], 22, 15), 0xFF00FFFFu);
  EXPECT_EQ(PixelAt(out[1], 18, 15), 0xFFFF00FFu);

  // A translucent background shows the face colour, red kept red.
  theme.config.background[0] = UI::Bitmap(48, 40);
  theme.config.background[1] = UI::Bitmap();
  out = compose({"", "", ""});
  const std::uint32_t under = PixelAt(out[0], 0, 0);
  // Within the canvas's darkening of a blend, red stays in bits 16-23.
  EXPECT_NEAR(static_cast<int>(under >> 16 & 0xFF), 0x10, 2) << std::hex << under;
  EXPECT_NEAR(static_cast<int>(under & 0xFF), 0x30, 2) << std::hex << under;
  EXPECT_FALSE(out[1].IsOk()) << "an invalid background gives a 0 x 0 composite";
  EXPECT_EQ(item::FaceColour().argb & 0xFF030303u, 0xFF030303u);
}

}  // namespace
}  // namespace Helvar
