// The launcher menu's companions on a driven clock: the indicator's height
// and slide, and the information panel's growing, shrinking and fading.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/TextCtrl.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/CompanionMetrics.h"
#include "launcher/menu/Indicator.h"
#include "launcher/menu/InfoPanel.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "ui/font/FontEngine.h"
#include "ui/text/TextFlags.h"

namespace zaq {
namespace {

using Helvar::UI::Point;
using Helvar::UI::Rect;
using Helvar::UI::Window;

// Checks the indicator and the information panel by asking for a change, moving the clock with At
// and reading back what the window shows at that moment. The times given to At are absolute and
// grow through a test, so a step's length is the difference from the one before. The companions
// are built on parent_, which SetUp makes first and TearDown destroys after the test has destroyed
// and released them. One test stands apart: it needs no clock and measures the shipped
// descriptions against the panel's width.
class CompanionTest : public test::CurrentThemeFixture {
 protected:
  void SetUp() override {
    CurrentThemeFixture::SetUp();
    parent_ = Window::CreateInstance(nullptr, Point{100, 100}, Helvar::UI::Size{64, 414}, L"Launcher Menu",
                                     &HLV_MODULE);
    ASSERT_TRUE(parent_);
  }
  void TearDown() override {
    parent_->Destroy();  // consumes the test's reference
    CurrentThemeFixture::TearDown();
  }
  // An item's "panel" element, with a description when `text` is given.
  static std::unique_ptr<wxXmlNode> PanelNode(const wxString& text) {
    auto panel = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "panel");
    if (!text.empty()) {
      // The constructor hangs the new node under the parent it is given, so the panel owns the
      // description and the description its text; the returned pointer frees all of them.
      auto* description = new wxXmlNode(panel.get(), wxXML_ELEMENT_NODE, "descrip");
      new wxXmlNode(description, wxXML_TEXT_NODE, "", text);
    }
    return panel;
  }

  Window* parent_ = nullptr;
};

// The picture is 230 high: a short item gets the minimum height, a taller
// one than the picture gets the picture's.
TEST_F(CompanionTest, IndicatorHeightTable) {
  struct Case {
    int itemHeight;
    int height;
  } cases[] = {{40, 70}, {64, 70}, {120, 120}, {300, 230}};
  // Kept outside the loop because time runs on from case to case; each new indicator gets 300 ms
  // of its own.
  std::uint32_t now = 0;
  for (const Case& c : cases) {
    auto* indicator = new Indicator(parent_);
    ASSERT_TRUE(indicator->Request(Rect{10, 50, 64, c.itemHeight})) << c.itemHeight;
    At(now += 300);
    EXPECT_EQ(indicator->GetHeight(), c.height) << c.itemHeight;
    Helvar::UI::Size size;
    indicator->GetWindow()->GetSize(size);
    EXPECT_EQ(size.height, 230) << "the window has the picture's size";
    indicator->Destroy();
    // The test gives back its own reference after Destroy; for parent_, Destroy alone does that.
    indicator->Release();
  }
}

TEST_F(CompanionTest, IndicatorFadesInSlidesAndStaysPutForTheSameItem) {
  auto* indicator = new Indicator(parent_);
  Window* window = indicator->GetWindow();
  ASSERT_TRUE(indicator->Request(Rect{10, 200, 64, 64}));
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(window->GetAlpha(), 0);
  Point at;
  window->GetPosition(at);
  EXPECT_EQ(at.x, 4) << "6 to the left of the item";
  // 200 + (64 - 230) / 2 is 200 - 83 = 117, so the picture sticks out 83 above the item and 83
  // below it.
  EXPECT_EQ(at.y, 200 + (64 - 230) / 2) << "centred on the item";
  At(125);
  // Fits an even fade of 250 ms: 255 * 125 / 250 is 127.5, cut to 127.
  EXPECT_EQ(window->GetAlpha(), 127);
  At(300);
  EXPECT_EQ(window->GetAlpha(), 255);
  EXPECT_FALSE(indicator->GetAnimator()->IsPlaying());

  ASSERT_TRUE(indicator->Request(Rect{10, 200, 64, 64}));
  EXPECT_FALSE(indicator->GetAnimator()->IsPlaying()) << "the same rectangle again animates nothing";

  ASSERT_TRUE(indicator->Request(Rect{10, 300, 64, 64}));
  EXPECT_TRUE(indicator->GetAnimator()->IsPlaying());
  // The offset is the old place minus the new one, 200 - 300 = -100, and it runs to 0 as the slide
  // ends.
  EXPECT_FLOAT_EQ(window->GetTranslate().y, -100.0f) << "starts where it was";
  At(600);
  EXPECT_FLOAT_EQ(window->GetTranslate().y, 0.0f);

  ASSERT_TRUE(indicator->Discard());
  At(700);
  EXPECT_TRUE(window->IsShown());
  At(900);
  EXPECT_FALSE(window->IsShown()) << "hidden once faded out";
  EXPECT_EQ(indicator->GetHeight(), 70);
  indicator->Destroy();
  indicator->Release();
}

TEST_F(CompanionTest, PanelOpensGrowsForADescriptionAndShrinksWithoutOne) {
  auto* panel = new InfoPanel(parent_);
  Window* window = panel->GetWindow();
  const auto described = PanelNode("Opens a terminal.");
  ASSERT_TRUE(panel->Show("Terminal", described.get(), Point{600, 500}));
  EXPECT_EQ(panel->GetState(), InfoPanel::OPENING);
  EXPECT_EQ(sounds.played, std::vector<Helvar::SOUND::TYPE>{Helvar::SOUND::PanelPopup});
  Point at;
  window->GetPosition(at);
  EXPECT_EQ(at.x, 600 - 270);
  // The place comes from the full size, not from the 80 showing so far: the full width of 270 to
  // the left, and 215 up, about half of the full height of 429.
  EXPECT_EQ(at.y, 500 - 215);
  EXPECT_EQ(panel->GetCurrentSize().height, 80);
  At(400);
  At(500);
  EXPECT_EQ(panel->GetState(), InfoPanel::GROWING) << "opened small, then grows for the description";
  // The state is already GROWING while the height is still that of the small panel, so the growth
  // starts from 286 and ends at 429.
  EXPECT_EQ(panel->GetCurrentSize().height, 286);
  At(1000);
  EXPECT_EQ(panel->GetState(), InfoPanel::IDLE);
  EXPECT_EQ(panel->GetCurrentSize().height, 429);
  EXPECT_EQ(panel->GetCurrentSize().width, 270);

  const auto again = PanelNode("Another one.");
  ASSERT_TRUE(panel->Show("Editor", again.get(), Point{600, 500}));
  // Read without moving the clock, so a growth started by this call would show up in the state.
  EXPECT_EQ(panel->GetState(), InfoPanel::IDLE) << "already large: stays large";
  EXPECT_EQ(panel->GetCurrentSize().height, 429);

  const auto plain = PanelNode("");
  ASSERT_TRUE(panel->Show("Files", plain.get(), Point{600, 500}));
  EXPECT_EQ(panel->GetState(), InfoPanel::SHRINKING);
  At(1300);
  EXPECT_EQ(panel->GetCurrentSize().height, 286);
  EXPECT_EQ(panel->GetState(), InfoPanel::IDLE);
  EXPECT_EQ(sounds.played.size(), 1u) << "the sound belongs to the opening only";
  panel->Destroy();
  panel->Release();
}

// The canvas wraps a description at any character; the shipped layout's
// descriptions carry their own line breaks so that none of their words is
// split at the panel's width.
TEST_F(CompanionTest, TheShippedDescriptionsBreakOnlyBetweenWords) {
  wxXmlDocument preset;
  ASSERT_TRUE(preset.Load(wxString::FromUTF8(std::getenv("HLV_PROGRAM_DIR")) + "/Launcher.xml.preset"));
  std::vector<wxString> descriptions;
  // A stack instead of recursion: each node below the root is pushed once and its own children are
  // looked at when it is popped, so descriptions are found at any depth.
  std::vector<wxXmlNode*> walk{preset.GetRoot()};
  while (!walk.empty()) {
    wxXmlNode* node = walk.back();
    walk.pop_back();
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
      if (child->GetName() == "descrip") descriptions.push_back(child->GetNodeContent());
      walk.push_back(child);
    }
  }
  // Without this a preset with no descriptions would pass, as the loop below would check nothing.
  ASSERT_FALSE(descriptions.empty());
  // The program's fonts, as the program finds them.
  const bool started = !Helvar::UI::FontEngine::INSTANCE;
  ASSERT_TRUE(Helvar::UI::FontEngine::Initial(std::string(std::getenv("HLV_PROGRAM_DIR")) + "/Fonts"));
  Helvar::UI::Canvas* canvas = Helvar::UI::Canvas::CreateInstance(Helvar::UI::Size{1, 1}, &HLV_MODULE);
  ASSERT_TRUE(canvas);
  const int width = g_companion.panelDescription.width;
  auto height = [&](const wxString& text, int within) {
    // Only the height comes back, since an extra row is what tells that the text was wrapped.
    Helvar::UI::Size size{0, 0};
    canvas->GetTextExtent(text.wc_str(), within, Helvar::UI::TEXT::WRAP, size);
    return size.height;
  };
  for (const wxString& text : descriptions) {
    // Breaks the text at spaces where it would overflow: what to write.
    wxString suggested, line;
    for (const wxString& word : wxSplit(text, ' ')) {
      const wxString longer = line.empty() ? word : line + " " + word;
      // A line is closed when one more word makes it higher. If "Opens a" takes one row and "Opens
      // a terminal." two, "Opens a" is written out and "terminal." begins the next line. An empty
      // line takes its word whatever the width, so no empty line is suggested.
      if (!line.empty() && height(longer, width) > height(line, width)) {
        suggested += line + "\n";
        line = word;
      } else {
        line = longer;
      }
    }
    // A width of 1 << 20, 1048576 pixels, leaves only the text's own line breaks to make rows. A
    // height of 0 on both sides would make the comparison below pass without measuring anything.
    ASSERT_GT(height(text, 1 << 20), 0) << "the text cannot be measured";
    EXPECT_EQ(height(text, width), height(text, 1 << 20))
        << "a word of \"" << text << "\" is split at " << width << " pixels; break it as \"" << suggested + line << "\"";
  }
  canvas->Release();
  // Takes down only the engine this test brought up; one that was running before stays.
  if (started) Helvar::UI::FontEngine::Teardown();
}

TEST_F(CompanionTest, HidingTwiceStartsOneFade) {
  auto* panel = new InfoPanel(parent_);
  Window* window = panel->GetWindow();
  ASSERT_TRUE(panel->Show("Terminal", nullptr, Point{600, 500}));
  At(600);
  ASSERT_EQ(window->GetAlpha(), 255);
  At(1000);
  ASSERT_TRUE(panel->Hide());
  At(1100);
  const int halfway = window->GetAlpha();
  // Must hold for the comparison below to mean anything: the first fade has to be under way before
  // the second Hide.
  EXPECT_LT(halfway, 255);
  ASSERT_TRUE(panel->Hide());
  EXPECT_EQ(panel->GetState(), InfoPanel::CLOSING);
  At(1150);
  EXPECT_LT(window->GetAlpha(), halfway) << "a second fade would have started over at 255";
  At(1300);
  EXPECT_FALSE(window->IsShown());
  EXPECT_TRUE(panel->Hide()) << "hidden: nothing to do";
  panel->Destroy();
  panel->Release();
}

}  // namespace
}  // namespace zaq
