// Every English label the program ships for its menus, read where the
// program reads it: the item names of the shipped layout, the rows of the
// built-in menus as they make them, and the one-line entries of the
// catalogs of the built-in menus, the tray menu and the shipped plug-in.
// Each is measured with the canvas' own measuring and the program's fonts in
// the text box of a list row, at scale 1 and 2. The canvas wraps at any
// character: a label may break only at a space, and its lines must fit the
// box's height.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "helvar/api/ItemBase.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Font.h"
#include "launcher/menu/BuiltInMenus.h"
#include "launcher/menu/EditMenu.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/PluginMenu.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "launcher/theme/LayoutMetrics.h"
#include "launcher/theme/Scaled.h"
#include "ui/text/TextFlags.h"

namespace zaq {
namespace {

using Helvar::UI::Canvas;
using Helvar::UI::Size;

struct Label {
  wxString text;
  std::string from;
};

std::string Folder(const char* variable) {
  const char* path = std::getenv(variable);
  return path ? path : "";
}

// The names of every item of the layout file.
std::vector<Label> LayoutNames(const std::string& path) {
  std::vector<Label> labels;
  wxXmlDocument layout;
  if (!layout.Load(wxString::FromUTF8(path))) return labels;
  std::vector<wxXmlNode*> walk{layout.GetRoot()};
  while (!walk.empty()) {
    wxXmlNode* node = walk.back();
    walk.pop_back();
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
      if (node->GetName() == "item" && child->GetName() == "name")
        labels.push_back({child->GetNodeContent(), "the shipped layout"});
      walk.push_back(child);
    }
  }
  return labels;
}

// The English texts of a catalog that name something: one line, neither a
// tool tip ("- ..."), a format nor a file filter; a mnemonic's "&" is not
// shown.
std::vector<Label> CatalogLabels(const std::string& path) {
  std::vector<Label> labels;
  std::ifstream catalog(path);
  const std::string prefix = "msgstr \"";
  for (std::string line; std::getline(catalog, line);) {
    // `msgstr ""` opens the header or a text of several lines.
    if (line.rfind(prefix, 0) != 0 || line.size() <= prefix.size() + 1) continue;
    std::string text = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (text.rfind("- ", 0) == 0 || text.find_first_of("%|\\") != std::string::npos) continue;
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    labels.push_back({wxString::FromUTF8(text), path});
  }
  return labels;
}

// Each character of `text` that opens a line when the canvas lays it out
// `width` wide: where a prefix one character longer takes another line.
std::vector<std::size_t> LineStarts(Canvas& canvas, const wxString& text, int width) {
  std::vector<std::size_t> starts;
  int height = 0;
  for (std::size_t n = 1; n <= text.length(); ++n) {
    Size extent{0, 0};
    canvas.GetTextExtent(text.substr(0, n).wc_str(), width, Helvar::UI::TEXT::WRAP, extent);
    if (height != 0 && extent.height > height) starts.push_back(n - 1);
    height = extent.height;
  }
  return starts;
}

class LabelFitTest : public test::CurrentThemeFixture {
 protected:
  // The rows of each built-in menu, made as the launcher makes them.
  std::vector<Label> BuiltInRows() {
    std::vector<Label> labels;
    auto* launcher = theme_->GetLauncherMenu();
    PluginMenu* plugins = PluginMenu::Create(launcher);
    // Its rows are made at each showing.
    if (plugins) plugins->ShowAt(Helvar::UI::Point{300, 300});
    ListMenu* menus[] = {SettingMenu::Create(launcher), OptionMenu::Create(launcher), HelpMenu::Create(launcher),
                         plugins, EditMenu::Create(launcher)};
    for (ListMenu* menu : menus) {
      if (!menu) {
        ADD_FAILURE() << "a built-in menu was not made";
        continue;
      }
      for (unsigned i = 0; i < menu->GetItemCount(); ++i) labels.push_back({menu->GetItem(i)->GetName(), "a built-in menu"});
      menu->Destroy();
    }
    return labels;
  }
};

TEST_F(LabelFitTest, EveryMenuLabelKeepsItsWordsWholeInARowAtScaleOneAndTwo) {
  const std::string program = Folder("HLV_PROGRAM_DIR"), source = Folder("HLV_SOURCE_DIR");
  std::vector<Label> labels;
  for (const std::vector<Label>& part :
       {LayoutNames(program + "/Launcher.xml.preset"), BuiltInRows(), CatalogLabels(source + "/launcher/po/en.po"),
        CatalogLabels(source + "/shell/tray/po/en.po"), CatalogLabels(source + "/plugins/imagewidget/po/en.po")}) {
    ASSERT_FALSE(part.empty()) << "a source of labels gave none";
    labels.insert(labels.end(), part.begin(), part.end());
  }

  Canvas* canvas = Canvas::CreateInstance(Size{1, 1}, &HLV_MODULE);
  ASSERT_TRUE(canvas);
  ASSERT_TRUE(canvas->GetFont() && canvas->GetFallbackFont()) << "the program's fonts did not open";
  // A new font's size at the tests' scale of 1 is the design size.
  const int design = canvas->GetFont()->GetPointSize();
  for (double scale : {1.0, 2.0}) {
    // As the program draws at that scale: fonts and row both scaled.
    const int pixels = Scaled(design, scale);
    canvas->GetFont()->SetSize(Size{pixels, pixels});
    canvas->GetFallbackFont()->SetSize(Size{pixels, pixels});
    const Helvar::UI::Rect box = LayoutMetrics::AtScale(scale).listText;
    for (const Label& label : labels) {
      Size whole{0, 0};
      canvas->GetTextExtent(label.text.wc_str(), 1 << 20, Helvar::UI::TEXT::WRAP, whole);
      ASSERT_GT(whole.width, 0) << "\"" << label.text << "\" cannot be measured";
      wxString shown = label.text;
      bool split = false;
      const std::vector<std::size_t> starts = LineStarts(*canvas, label.text, box.width);
      for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        split = split || (label.text[*start] != ' ' && label.text[*start - 1] != ' ');
        shown.insert(*start, "|");
      }
      EXPECT_FALSE(split) << "\"" << label.text << "\" of " << label.from << " breaks inside a word at scale "
                          << scale << ": \"" << shown << "\" in " << box.width << " pixels";
      Size laid{0, 0};
      canvas->GetTextExtent(label.text.wc_str(), box.width, Helvar::UI::TEXT::WRAP, laid);
      EXPECT_LE(laid.height, box.height) << "\"" << shown << "\" of " << label.from << " at scale " << scale
                                         << " is cut at the row's text box";
    }
  }
  canvas->Release();
}

}  // namespace
}  // namespace zaq
