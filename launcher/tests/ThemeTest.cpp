// The default theme's pictures at the display's scale, the item sizes that
// follow them, its preview, its interfaces and which theme is current.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "api/itemformat/tests/XmlFixture.h"
#include "helvar/Log.h"
#include "helvar/ThemeManager.h"
#include "helvar/api/MenuBase.h"
#include "platform/files/tests/TempFolder.h"
#include "platform/images/tests/GifBytes.h"
#include "shell/theme/LayoutFolder.h"

#include "helvar/Identifiers.h"
#include "helvar/Resources.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "launcher/theme/LayoutMetrics.h"
#include "launcher/theme/ThemeImages.h"

namespace zaq {
namespace {

using test::MakeTheme;
using test::ThemeFolder;

// HLV_FACTOR_SCALE and the layout metrics as at a program load at `scale`;
// the tests' own scale (1) comes back at the end.
class AtScale {
 public:
  // Has to be constructed before the theme loads its pictures, as the load works from these
  // globals.
  explicit AtScale(double scale) {
    HLV_FACTOR_SCALE = scale;
    g_layout = LayoutMetrics::AtScale(scale);
  }
  // A destructor, so the scale also comes back when a failed ASSERT leaves the test early;
  // otherwise later tests would run at 1.5.
  ~AtScale() {
    HLV_FACTOR_SCALE = 1.0;
    g_layout = LayoutMetrics::AtScale(1.0);
  }
};

class ThemeTest : public test::ThemeFixture {};

TEST_F(ThemeTest, PicturesAndItemSizesFollowTheScale) {
  ThemeFolder folder;
  struct Case {
    double scale;
    int button;
    int list;
    int trayButton;
  } cases[] = {{1.0, 64, 182, 26}, {1.5, 96, 273, 39}};
  // The sizes in the table are the design sizes times the scale: at 1.5 a button of 64 becomes 96,
  // a list item of 182 becomes 273 and a tray button of 26 becomes 39.
  for (const Case& c : cases) {
    AtScale scale(c.scale);
    Theme* theme = MakeTheme(folder.WxPath());
    ASSERT_TRUE(theme);
    theme->LoadImages();
    const Helvar::UI::Bitmap& button = theme->GetImage(Image::BtnNormal);
    ASSERT_TRUE(button.IsOk()) << c.scale;
    EXPECT_EQ(button.GetWidth(), c.button) << c.scale;
    EXPECT_EQ(button.GetHeight(), c.button) << c.scale;
    EXPECT_EQ(g_layout.launcherItem.width, c.button) << c.scale;
    EXPECT_EQ(g_layout.launcherItem.height, c.button) << c.scale;
    EXPECT_EQ(g_layout.listItem.width, c.list) << c.scale;
    EXPECT_EQ(g_layout.trayButton.width, c.trayButton) << c.scale;
    // The icon follows the same rule: 46 * 1.5 = 69.
    EXPECT_EQ(g_layout.launcherIcon.width, c.scale == 1.0 ? 46 : 69) << c.scale;
    // Loaded at both places, shared once.
    EXPECT_TRUE(theme->GetImage(Image::OptionNormal2).SharesWith(theme->GetImage(Image::OptionNormal)));
    // MakeTheme hands over one reference, which each test gives back itself.
    theme->Release();
  }
}

TEST_F(ThemeTest, WithoutTheButtonPictureTheItemKeepsItsDesignSize) {
  ThemeFolder folder;
  // Removed before the load, so the item's size cannot come from the picture and has to be 64
  // times the scale: 64, then 96.
  folder.Remove("Images/background/btn_normal.png");
  for (double s : {1.0, 1.5}) {
    AtScale scale(s);
    Theme* theme = MakeTheme(folder.WxPath());
    theme->LoadImages();
    EXPECT_FALSE(theme->GetImage(Image::BtnNormal).IsOk());
    EXPECT_EQ(g_layout.launcherItem.width, static_cast<int>(64 * s)) << s;
    EXPECT_EQ(g_layout.launcherItem.height, static_cast<int>(64 * s)) << s;
    EXPECT_TRUE(theme->GetImage(Image::BtnHover).IsOk()) << "the other pictures still load";
    theme->Release();
  }
}

// The boxes' backgrounds are not held between boxes: each box gets them
// read again, quietly (a warning belongs to the theme's load). One that did
// not load at the theme's load stays empty, as does one gone since.
TEST_F(ThemeTest, BoxBackgroundsAreReadForEachBoxInsteadOfHeld) {
  ThemeFolder folder;
  folder.Remove("Images/background/dialog.png");
  // The log level is shared by the whole process, so it is kept here and put back at the end. At
  // WARNING a repeated warning would reach the captured output.
  const Helvar::LOG::LEVEL level = Helvar::Log::INSTANCE.GetLogLevel();
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::WARNING);
  Theme* theme = MakeTheme(folder.WxPath());
  theme->LoadImages();
  // The file exists and loads for a box below; empty here means the theme did not keep it.
  EXPECT_FALSE(theme->GetImage(Image::Message).IsOk()) << "held by the theme";

  // The capture starts after the load, whose own warning about the removed dialog picture is
  // allowed.
  testing::internal::CaptureStdout();
  const Helvar::UI::Bitmap first = theme->GetBoxBackground(Image::Message);
  const Helvar::UI::Bitmap second = theme->GetBoxBackground(Image::Message);
  EXPECT_FALSE(theme->GetBoxBackground(Image::Dialog).IsOk());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "warned again at a box";
  ASSERT_TRUE(first.IsOk());
  EXPECT_EQ(first.GetSize(), (Helvar::UI::Size{350, 237}));
  // Two reads must give separate pixels with equal contents; a shared bitmap would mean that the
  // first one was still held somewhere.
  EXPECT_FALSE(first.SharesWith(second));
  EXPECT_EQ(std::memcmp(first.GetPixels(), second.GetPixels(), std::size_t(350) * 237 * 4), 0);
  // A picture that is no box background is not read again: the same call hands out the one the
  // theme holds.
  EXPECT_TRUE(theme->GetBoxBackground(Image::BtnNormal).SharesWith(theme->GetImage(Image::BtnNormal)));

  // Removed after two good reads, so a background remembered from them would show up here.
  folder.Remove("Images/background/message.png");
  EXPECT_FALSE(theme->GetBoxBackground(Image::Message).IsOk());
  Helvar::Log::INSTANCE.SetLogLevel(level);
  theme->Release();
}

// The theme's load only looks at the boxes' backgrounds: a file broken past
// its headers still gives a box no background, quietly, and one declaring a
// size too large to decode is named once, at the load.
TEST_F(ThemeTest, BoxBackgroundsBrokenOrTooLargeGiveNoBackground) {
  ThemeFolder folder;
  const std::string message = folder.Path() + "/Images/background/message.png";
  const std::string dialog = folder.Path() + "/Images/background/dialog.png";
  std::string bytes;
  {
    // The block closes the reader before the same file is cut and written again below.
    std::ifstream in(message, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Makes sure that keeping 60 bytes really cuts the picture off.
  ASSERT_GT(bytes.size(), 100u);
  // A PNG's signature and IHDR chunk take 33 bytes, so 60 bytes still tell the size but lack the
  // picture's data.
  std::ofstream(message, std::ios::binary | std::ios::trunc) << bytes.substr(0, 60);
  // 20000 by 20000 pixels at four bytes each would take 1.6 GB decoded, yet the file itself is
  // tiny: the declared size alone has to get it refused.
  std::ofstream(dialog, std::ios::binary | std::ios::trunc)
      << hlv::testing::GifHeader(1, 1, 2) + hlv::testing::GifDescriptor(0, 0, 20000, 20000);
  const Helvar::LOG::LEVEL level = Helvar::Log::INSTANCE.GetLogLevel();
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::WARNING);
  Theme* theme = MakeTheme(folder.WxPath());
  testing::internal::CaptureStdout();
  theme->LoadImages();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find(dialog), std::string::npos) << log;
  // The first and last place are equal when the name occurs once. They are also equal when it is
  // missing, which the check above rules out.
  EXPECT_EQ(log.find(dialog), log.rfind(dialog)) << "named more than once: " << log;
  EXPECT_EQ(log.find(message), std::string::npos) << log;

  testing::internal::CaptureStdout();
  EXPECT_FALSE(theme->GetBoxBackground(Image::Message).IsOk());
  EXPECT_FALSE(theme->GetBoxBackground(Image::Dialog).IsOk());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "warned again at a box";
  EXPECT_TRUE(theme->GetImage(Image::Panel).IsOk()) << "the other pictures still load";
  Helvar::Log::INSTANCE.SetLogLevel(level);
  theme->Release();
}

// Pictures read ahead on a thread are those a plain load gives. One the size
// guard refuses is left to the load, which warns once, in its place; a load
// after the one that took them reads the disk again, and pictures read for
// another folder are not taken.
TEST_F(ThemeTest, PicturesReadAheadAreThoseOfAPlainLoad) {
  ThemeFolder folder;
  const std::string refused = folder.Path() + "/Images/icon/run_normal.png";
  std::ofstream(refused, std::ios::binary) << hlv::testing::GifHeader(1, 1, 2) + hlv::testing::GifDescriptor(0, 0, 20000, 20000);
  const Helvar::LOG::LEVEL level = Helvar::Log::INSTANCE.GetLogLevel();
  Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::WARNING);
  auto loadLogging = [](Theme& theme) {
    testing::internal::CaptureStdout();
    theme.LoadImages();
    return testing::internal::GetCapturedStdout();
  };
  // Counts how often the refused file's path occurs in the log, moving on one character after each
  // find.
  auto warnings = [&refused](const std::string& log) {
    int count = 0;
    for (std::size_t at = log.find(refused); at != std::string::npos; at = log.find(refused, at + 1)) ++count;
    return count;
  };
  // Loaded before any reading ahead starts, so it is the reference the other theme is compared
  // with.
  Theme* plain = MakeTheme(folder.WxPath());
  EXPECT_EQ(warnings(loadLogging(*plain)), 1);

  // Started before the theme is made, so that its first LoadImages finds the pictures read for
  // this same folder.
  Helvar::UI::PicturesAhead::Start(ThemeImages::PicturesToRead(folder.WxPath()));
  Theme* ahead = MakeTheme(folder.WxPath());
  const std::string log = loadLogging(*ahead);
  EXPECT_EQ(warnings(log), 1) << log;
  for (int i = 0; i < static_cast<int>(Image::Count); ++i) {
    // GetBoxBackground instead of GetImage, because the theme does not hold the boxes' backgrounds
    // and GetImage would leave them out of the comparison.
    const Helvar::UI::Bitmap want = plain->GetBoxBackground(static_cast<Image>(i));
    const Helvar::UI::Bitmap got = ahead->GetBoxBackground(static_cast<Image>(i));
    ASSERT_EQ(got.IsOk(), want.IsOk()) << "picture " << i;
    if (!want.IsOk()) continue;
    // Must stop the test when it fails: the comparison below reads as many bytes from both
    // pictures as the wanted size has.
    ASSERT_EQ(got.GetSize(), want.GetSize()) << "picture " << i;
    EXPECT_EQ(std::memcmp(got.GetPixels(), want.GetPixels(), std::size_t(want.GetWidth()) * want.GetHeight() * 4), 0)
        << "picture " << i;
  }
  EXPECT_FALSE(ahead->GetImage(Image::RunNormal).IsOk());

  // Its picture was read ahead and taken by the first load. If that copy were used again, the
  // button would still be there after the file is gone.
  folder.Remove("Images/background/btn_normal.png");
  ahead->LoadImages();
  EXPECT_FALSE(ahead->GetImage(Image::BtnNormal).IsOk()) << "read from the disk again";

  // The new folder still has the button picture and the old one no longer does, so a valid button
  // in the last theme could only come from the wrong folder.
  ThemeFolder other;
  Helvar::UI::PicturesAhead::Start(ThemeImages::PicturesToRead(other.WxPath()));
  Theme* elsewhere = MakeTheme(folder.WxPath());
  elsewhere->LoadImages();
  EXPECT_FALSE(elsewhere->GetImage(Image::BtnNormal).IsOk()) << "the other folder's picture was taken";
  // No load took the pictures read for the other folder, so the reading is joined here, while both
  // folders still exist.
  Helvar::UI::PicturesAhead::Join();
  Helvar::Log::INSTANCE.SetLogLevel(level);
  elsewhere->Release();
  ahead->Release();
  plain->Release();
}

TEST_F(ThemeTest, PreviewLoadsOrLeavesTheBitmapAlone) {
  ThemeFolder folder;
  Theme* theme = MakeTheme(folder.WxPath());
  wxBitmap preview;
  EXPECT_EQ(theme->GetPreview(Helvar::UI::Size{0, 0}, preview), Helvar::S_OK);
  EXPECT_TRUE(preview.IsOk());
  folder.Remove("Images/etc/preview.png");
  // The odd size serves as a mark: a failing call that cleared or replaced the bitmap would change
  // the width of 3.
  wxBitmap untouched(3, 2);
  EXPECT_EQ(theme->GetPreview(Helvar::UI::Size{0, 0}, untouched), Helvar::E_FAIL);
  EXPECT_EQ(untouched.GetWidth(), 3);
  theme->Release();
}

TEST_F(ThemeTest, AnswersTheThemeInterfacesOnly) {
  ThemeFolder folder;
  Theme* theme = MakeTheme(folder.WxPath());
  void* out = nullptr;
  EXPECT_EQ(theme->QueryInterface(HLV_ID_IUnknown, &out), Helvar::S_OK);
  EXPECT_EQ(out, static_cast<Helvar::ITheme*>(theme));
  // Gives back the reference the successful query added. The refused query adds none, so the count
  // checked at the end is 1 again.
  theme->Release();
  EXPECT_EQ(theme->QueryInterface(HLV_ID_IEventHandler, &out), Helvar::E_NOINTERFACE);
  // The pointer still held the theme from the first query, so null here shows that a refusal
  // clears it.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Theme::STATIC_OBJECT_INFO.classId, HLV_ID_CTheme);
  EXPECT_EQ(Theme::STATIC_OBJECT_INFO.objectId, HLV_ID_OTheme);
  EXPECT_STREQ(Theme::STATIC_OBJECT_INFO.name, L"Theme");
  EXPECT_STREQ(Theme::STATIC_OBJECT_INFO.description, L"ZAQ Theme Component");
  EXPECT_EQ(theme->GetRefCount(), 1);
  theme->Release();
}

TEST_F(ThemeTest, AFailingLayoutKeepsTheCurrentThemeAndItsPictures) {
  ThemeFolder folder;
  Theme* first = MakeTheme(folder.WxPath());
  EXPECT_EQ(first->CreateLauncher(nullptr), Helvar::E_FAIL);
  EXPECT_EQ(CurrentTheme(), nullptr) << "no layout, not current";
  ASSERT_EQ(first->CreateLauncher(new wxXmlNode(wxXML_ELEMENT_NODE, "menu")), Helvar::S_OK);
  EXPECT_EQ(CurrentTheme(), first);

  // Made while the first theme is current, so its failure and its release both have the chance to
  // disturb that one.
  Theme* second = MakeTheme(folder.WxPath());
  EXPECT_EQ(second->CreateLauncher(nullptr), Helvar::E_FAIL);
  second->Release();
  ASSERT_EQ(CurrentTheme(), first) << "the refused theme took the current theme with it";
  EXPECT_TRUE(CurrentTheme()->GetBoxBackground(Image::Dialog).IsOk());
  // The last reference of the current theme also clears the current pointer, so it does not
  // dangle.
  first->Release();
  EXPECT_EQ(CurrentTheme(), nullptr);
}

// The saver is the real theme manager writing "Launcher.xml" into a folder
// of the test's; a full disk is a file-size limit of 0 on this process.
TEST_F(ThemeTest, SaveLauncherWritesAnEditOnceAndKeepsItUntilItIsOnDisk) {
  ThemeFolder folder;
  const std::string file = folder.Path() + "/Launcher.xml";
  const std::string original =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher version=\"1.2\"><menu><item><type>0</type>"
      "<name>Terminal</name></item></menu></Launcher>\n";
  TempFolder::Write(file, original);
  ASSERT_TRUE(Helvar::ThemeManager::Initial());
  // Sends the manager's writing into the temporary folder; it is undone at the end together with
  // the manager.
  Helvar::SetLayoutFolderForTesting(folder.WxPath());
  Helvar::ThemeManager* saver = Helvar::ThemeManager::GetInstance();
  std::unique_ptr<wxXmlNode> root = hlv::testing::Parse(TempFolder::Read(file));
  ASSERT_TRUE(root);
  wxXmlNode* menu = root->GetChildren();
  Theme* theme = MakeTheme(folder.WxPath());
  ASSERT_EQ(theme->CreateLauncher(menu), Helvar::S_OK);
  // A wxXmlNode deletes its children with itself, and RemoveChild only unlinks. Without this the
  // menu's element would belong to the root and to the theme's menu at once.
  root->RemoveChild(menu);
  using Helvar::UI::MenuBase;

  // The flag is static, shared by all menus, so it is set outright instead of relying on what
  // building the launcher left in it.
  MenuBase::MarkModified(false);
  EXPECT_EQ(theme->SaveLauncher(root.get(), saver), Helvar::E_FAIL) << "nothing changed";
  EXPECT_EQ(TempFolder::Read(file), original);

  MenuBase::MarkModified(true);
  {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to 0; the hard one stays, as a process without privileges could
    // not raise it again afterwards.
    const rlimit full{0, limit.rlim_max};
    // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    const HLVRESULT answer = theme->SaveLauncher(root.get(), saver);
    // Restored before the answer is checked, since the limit holds for the whole process and would
    // also stop a test report written to a file.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(answer, Helvar::E_FAIL) << "the disk was full";
  }
  EXPECT_EQ(TempFolder::Read(file), original);
  EXPECT_TRUE(MenuBase::IsModified()) << "the edit is kept for the next hide";
  EXPECT_EQ(root->GetChildren(), nullptr) << "the menu's element went back to the menu";

  // No new MarkModified before this call: the edit kept from the failed save is what makes it
  // write.
  ASSERT_EQ(theme->SaveLauncher(root.get(), saver), Helvar::S_OK);
  EXPECT_FALSE(MenuBase::IsModified());
  const std::string saved = TempFolder::Read(file);
  // Parsed again, so a file cut short or badly formed fails here even if the name searched for
  // below is in it.
  const std::unique_ptr<wxXmlNode> reread = hlv::testing::Parse(saved);
  ASSERT_TRUE(reread) << saved;
  ASSERT_TRUE(reread->GetChildren()) << saved;
  EXPECT_EQ(reread->GetChildren()->GetName(), "menu");
  EXPECT_NE(saved.find("<name>Terminal</name>"), std::string::npos) << saved;
  EXPECT_EQ(root->GetChildren(), nullptr);
  EXPECT_EQ(theme->SaveLauncher(root.get(), saver), Helvar::E_FAIL) << "saved once";

  theme->Release();
  Helvar::SetLayoutFolderForTesting(wxString());
  Helvar::ThemeManager::Cleanup();
}

}  // namespace
}  // namespace zaq
