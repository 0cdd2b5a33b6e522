// The theme chooser with 0, 1 and 3 themes on a private display: which
// buttons are enabled and dimmed, the previews and their stand-in texts,
// the arrows at either end, the composed background and the commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helvar/ObjectManager.h"
#include "helvar/ThemeManager.h"
#include "helvar/Utils.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/ImageCtrl.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "shell/chooser/ThemeBox.h"
#include "shell/chooser/tests/ChooserPictures.h"
#include "shell/chooser/tests/PreviewTheme.h"
#include "shell/popups/tests/PopupFixture.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::uint32_t THEME_COLOURS[] = {0x204080, 0, 0x806020};

// Keeps one box at a time. SetUp writes the pictures and starts the managers, Open registers
// themes and shows a box, At takes it through its animations, and CloseBox makes room for the next
// Open.
class ThemeBoxTest : public test::PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    for (const auto& icon : Helvar::test::CHOOSER_ICONS) WritePicture(icon.path, icon.width, icon.height, icon.rgb);
    WriteDialog();
    ASSERT_TRUE(Utils::Initial());
    ASSERT_TRUE(ObjectManager::Initial());
    ASSERT_TRUE(ThemeManager::Initial());
  }
  void TearDown() override {
    // The box goes while the managers it was built on still run; they then stop in the reverse
    // order of SetUp.
    CloseBox();
    ThemeManager::Cleanup();
    ObjectManager::Cleanup();
    Utils::Cleanup();
    PopupFixture::TearDown();
  }
  void WriteDialog() {
    wxImage image(350, 253);
    for (int y = 0; y < 253; ++y) {
      const std::uint32_t rgb = Helvar::test::DialogRow(y);
      image.SetRGB(wxRect(0, y, 350, 1), (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    const std::string folder = program_.path() + "/Images/background";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(folder + "/dialog.png"), wxBITMAP_TYPE_PNG));
  }
  // A box over `count` themes, shown and (unless told) opened.
  ThemeBox& Open(int count, bool expand = true) {
    // The themes come first because the constructor fills the box's list. The count may be 3 at
    // most, the length of THEME_COLOURS.
    EXPECT_TRUE(Helvar::test::PreviewThemeFactory::RegisterThemes(THEME_COLOURS, count));
    box_ = new ThemeBox(nullptr);
    test::g_clock = 1000;
    EXPECT_EQ(box_->GetWindow()->Show(true), S_OK);
    if (expand) At(600);
    return *box_;
  }
  // Destroys the box's window (the box gives up its reference when told)
  // and the creator's reference.
  void CloseBox() {
    // A test may have closed its box already; the call from TearDown then does nothing.
    if (!box_) return;
    if (Window* window = box_->GetWindow()) {
      window->AddRef();
      window->Destroy();
    }
    box_->Release();
    box_ = nullptr;
    test::Pump();
  }
  // A registry of no themes for the next Open.
  static void FreshRegistry() {
    // Theme ids are fixed, so opening 3 themes after 1 in the same registry would register theme 1
    // twice.
    ObjectManager::Cleanup();
    ObjectManager::Initial();
  }
  View& ButtonView(ThemeBox::BUTTON id) { return *box_->GetButton(id)->GetView(); }
  // The colour at the centre of the button in the painted box.
  std::uint32_t ButtonPixel(ThemeBox::BUTTON id) {
    // Paints the whole box, so the pixel is what the button really draws over the background; the
    // mask drops the alpha byte.
    Rect rect;
    ButtonView(id).GetRect(rect);
    Canvas* canvas = Canvas::CreateInstance(Size{350, 350}, &HLV_MODULE);
    box_->GetView()->Draw(canvas, Rect{0, 0, 350, 350}, true);
    const std::uint32_t pixel =
        PixelOf(canvas->GetBitmap(), rect.x + rect.width / 2, rect.y + rect.height / 2) & 0xFFFFFF;
    canvas->Release();
    return pixel;
  }
  std::string PreviewText() { return box_->GetPreviewText()->GetText().utf8_string(); }
  bool TextShown() { return box_->GetPreviewText()->GetView()->IsShown(); }
  bool ImageShown() { return box_->GetPreviewImage()->GetView()->IsShown(); }
  std::uint32_t ImageColour() {
    const Bitmap& image = box_->GetPreviewImage()->GetImage();
    // A preview is one solid colour, so any pixel of it would do; 0 means that no picture is set.
    return image.IsOk() ? PixelOf(image, 5, 5) & 0xFFFFFF : 0;
  }

  ThemeBox* box_ = nullptr;
};

// An arrow has alpha 255 when there is an entry on its side and 128 when there is none. The box
// opens on entry 0, so previous is dim in each row and next is lit only with 3 themes; yes needs
// at least one theme.
TEST_F(ThemeBoxTest, ButtonsFollowTheList) {
  const struct {
    int count;
    bool yes;
    std::uint8_t previous, next;
    std::uint32_t yesPicture;
  } rows[] = {{0, false, 128, 128, Helvar::test::YES_DISABLED_RGB},
              {1, true, 128, 128, Helvar::test::YES_RGB},
              {3, true, 128, 255, Helvar::test::YES_RGB}};
  for (const auto& row : rows) {
    FreshRegistry();
    ThemeBox& box = Open(row.count, false);
    EXPECT_FALSE(ButtonView(ThemeBox::NEXT).IsShown()) << row.count << " themes: hidden while opening";
    At(600);
    EXPECT_EQ(box.GetThemes().size(), std::size_t(row.count));
    EXPECT_EQ(ButtonView(ThemeBox::YES).IsEnabled(), row.yes) << row.count << " themes";
    EXPECT_EQ(ButtonView(ThemeBox::PREVIOUS).GetAlpha(), row.previous) << row.count << " themes";
    EXPECT_EQ(ButtonView(ThemeBox::NEXT).GetAlpha(), row.next) << row.count << " themes";
    EXPECT_EQ(ButtonView(ThemeBox::NEXT).IsEnabled(), row.next == 255) << row.count << " themes";
    EXPECT_FALSE(ButtonView(ThemeBox::PREVIOUS).IsEnabled()) << row.count << " themes";
    EXPECT_TRUE(ButtonView(ThemeBox::NO).IsEnabled()) << row.count << " themes";
    EXPECT_EQ(ButtonPixel(ThemeBox::YES), row.yesPicture) << row.count << " themes";
    for (auto id : {ThemeBox::PREVIOUS, ThemeBox::NEXT, ThemeBox::YES, ThemeBox::NO})
      EXPECT_TRUE(ButtonView(id).IsShown()) << row.count << " themes, button " << id;
    if (row.count == 0) {
      EXPECT_EQ(PreviewText(), "<No Themes Available>");
      EXPECT_TRUE(TextShown());
      EXPECT_FALSE(ImageShown());
    } else {
      EXPECT_EQ(ImageColour(), THEME_COLOURS[0]) << row.count << " themes";
      EXPECT_TRUE(ImageShown());
      EXPECT_FALSE(TextShown());
    }
    CloseBox();
  }
}

TEST_F(ThemeBoxTest, ArrowsStopAtEitherEnd) {
  ThemeBox& box = Open(3);
  // A refused move must leave the selection where it was.
  EXPECT_EQ(box.OnCommand(ThemeBox::PREVIOUS), E_FAIL);
  EXPECT_EQ(box.GetSelection(), 0u);
  EXPECT_EQ(box.OnCommand(ThemeBox::NEXT), S_OK);
  EXPECT_EQ(box.GetSelection(), 1u);
  EXPECT_EQ(ButtonView(ThemeBox::PREVIOUS).GetAlpha(), 255);
  EXPECT_TRUE(ButtonView(ThemeBox::PREVIOUS).IsEnabled());
  // Theme 2 has no preview.
  EXPECT_EQ(PreviewText(), "<Preview Not Available>");
  EXPECT_TRUE(TextShown());
  // The text shows at once but the old picture fades, so its hiding can be checked only after the
  // clock has moved on.
  At(1000);
  EXPECT_FALSE(ImageShown()) << "faded out";
  EXPECT_EQ(box.OnCommand(ThemeBox::NEXT), S_OK);
  EXPECT_EQ(ImageColour(), THEME_COLOURS[2]);
  EXPECT_EQ(ButtonView(ThemeBox::NEXT).GetAlpha(), 128);
  EXPECT_EQ(box.OnCommand(ThemeBox::NEXT), E_FAIL);
  EXPECT_EQ(box.GetSelection(), 2u);
  EXPECT_EQ(box.OnCommand(77), 1) << "not a button of the box";
  EXPECT_EQ(box.OnCommand(ThemeBox::PREVIOUS), S_OK);
  EXPECT_EQ(box.GetSelection(), 1u);
}

TEST_F(ThemeBoxTest, OpeningAlwaysShowsTheFirstEntry) {
  ThemeBox& box = Open(3, false);
  ASSERT_TRUE(box.Select(2));
  At(600);
  EXPECT_EQ(ImageColour(), THEME_COLOURS[0]);
  EXPECT_EQ(box.GetSelection(), 2u);
}

TEST_F(ThemeBoxTest, BackgroundStretchesTheBodyRow) {
  Open(1);
  Canvas* canvas = Canvas::CreateInstance(Size{350, 350}, &HLV_MODULE);
  box_->GetView()->Draw(canvas, Rect{0, 0, 350, 350}, true);
  // The rows lie on either side of each seam. The header keeps its 83 rows and the footer its 104
  // (149 to 252), so in a box 350 high the footer starts at 350 - 104 = 246 and the body row fills
  // 83 to 245. Blue would mean that a skipped row was drawn.
  const struct {
    int y;
    std::uint32_t rgb;
  } rows[] = {{0, 0xE00000}, {82, 0xE00000}, {83, 0x00E000}, {200, 0x00E000}, {245, 0x00E000}, {246, 0xE0E000},
              {349, 0xE0E000}};
  for (const auto& row : rows) EXPECT_EQ(PixelOf(canvas->GetBitmap(), 3, row.y) & 0xFFFFFF, row.rgb) << "row " << row.y;
  canvas->Release();
}

TEST_F(ThemeBoxTest, YesAndNoCloseTheBox) {
  for (int id : {ThemeBox::YES, ThemeBox::NO}) {
    // Yes is disabled on an empty list, so it gets one theme; no must work with none.
    ThemeBox& box = Open(id == ThemeBox::YES ? 1 : 0);
    Window* window = box.GetWindow();
    // Keeps the window object alive past its closing so that IsDestroyed can still be asked.
    window->AddRef();
    EXPECT_EQ(box.OnCommand(id), S_OK);
    At(1000);
    EXPECT_TRUE(window->IsDestroyed()) << id;
    window->Release();
    CloseBox();
    FreshRegistry();
  }
}

TEST_F(ThemeBoxTest, WithoutAProgramFolderTheBoxStaysBare) {
  // Takes back part of SetUp before the box is built, so that the box makes no controls. TearDown
  // calls Utils::Cleanup once more.
  SetProgramFolderForTesting(wxString());
  Utils::Cleanup();
  ThemeBox& box = Open(1);
  EXPECT_EQ(box.GetButton(ThemeBox::YES), nullptr);
  EXPECT_EQ(box.GetPreviewText(), nullptr);
  // One theme leaves nowhere to go, and the refusal has to work without the arrows and the
  // preview.
  EXPECT_EQ(box.OnCommand(ThemeBox::NEXT), E_FAIL);
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
