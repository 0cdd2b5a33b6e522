// The item dialog through the host services with the real dialog seam: an
// item element edited and written back, a cancel that leaves its bytes, a
// menu's Modify cancelled, and the action panel made for a plug-in.
#include <cstdio>
#include <fstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "api/menu/tests/MenuTestSupport.h"
#include "dialogs/item/tests/ItemTestSupport.h"
#include "helvar/api/HostServices.h"
#include "helvar/dialogs/ActionOptionPanel.h"
#include "host/DialogSeam.h"

namespace Helvar {
namespace UI {
namespace test {
namespace {

using hlv::testing::Parse;
using hlv::testing::Serialise;
using Helvar::testing::ClickAt;
using Helvar::testing::LoopSteps;
using Helvar::testing::Named;
using Helvar::testing::TurnUntil;

// What an outside reader makes of the element: xmllint's canonical form, or
// the text at an XPath.
std::string Xmllint(const std::string& xml, const std::string& arguments) {
  char pattern[] = "/tmp/hlv-item-xml-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string file = folder + "/item.xml";
  std::ofstream(file) << xml;
  std::string output;
  if (FILE* pipe = popen(("xmllint " + arguments + " " + file).c_str(), "r")) {
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  std::remove(file.c_str());
  std::remove(folder.c_str());
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

class ItemDialogService : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetDialogSeam(nullptr);  // the real dialogs
  }
  // Ends the next item dialog with the tool at the left (OK) or right
  // (Cancel) end of its bottom bar, after `edit` ran on it.
  static std::deque<std::function<bool()>> EndDialog(bool ok, std::function<void(wxWindow*)> edit = {}) {
    const auto dialog = [] {
      wxWindow* name = Named<wxWindow>(nullptr, "ID_TEXTCTRL_NAME");
      return name && name->IsShownOnScreen() ? wxGetTopLevelParent(name) : nullptr;
    };
    return {
        [=] { return dialog() != nullptr; },
        [=] {
          if (edit) edit(dialog());
          return true;
        },
        [=, last = std::make_shared<int>(0)] {
          wxWindow* shown = dialog();
          if (!shown) return true;
          auto* tools = Named<wxToolBar>(shown, "ID_TOOLBAR_BOTTOM");
          const wxSize size = tools->GetSize();
          if ((*last)++ % 30 == 0) ClickAt(tools, wxPoint(ok ? 20 : size.x - 20, size.y / 2));
          return false;
        },
    };
  }
  IconShopConfig config;
};

TEST_F(ItemDialogService, OkRewritesTheElementAndCancelLeavesItsBytes) {
  const std::string xml =
      "<item><name>Old</name><action><type>5</type><command>ls -l</command><extra>1</extra></action></item>";
  std::unique_ptr<wxXmlNode> item = Parse(xml);
  const std::string before = Xmllint(Serialise(item.get()), "--c14n");
  {
    LoopSteps steps(EndDialog(false, [](wxWindow* dialog) {
      Named<wxTextCtrl>(dialog, "ID_TEXTCTRL_NAME")->ChangeValue("Not taken");
    }));
    EXPECT_FALSE(PrivateIconSettingDialog(nullptr, config, "", *item));
  }
  EXPECT_EQ(Xmllint(Serialise(item.get()), "--c14n"), before);

  {
    LoopSteps steps(EndDialog(true, [](wxWindow* dialog) {
      Named<wxTextCtrl>(dialog, "ID_TEXTCTRL_NAME")->ChangeValue("New");
      Named<wxCheckBox>(dialog, "ID_CHECKBOX_KEEP")->SetValue(true);
    }));
    EXPECT_TRUE(PrivateIconSettingDialog(nullptr, config, "", *item));
  }
  const std::string after = Serialise(item.get());
  EXPECT_EQ(Xmllint(after, "--xpath 'string(/item/name)'"), "New") << after;
  EXPECT_EQ(Xmllint(after, "--xpath 'string(/item/action/command)'"), "ls -l") << after;
  EXPECT_EQ(Xmllint(after, "--xpath 'string(/item/action/type)'"), "5") << after;
  EXPECT_EQ(Xmllint(after, "--xpath 'string(/item/action/extra)'"), "3") << after;
}

TEST_F(ItemDialogService, ModifyCancelledOnARealMenuAnswersOne) {
  TestMenu* menu = Loaded(MenuOf({"a", "b"}));
  ASSERT_EQ(menu->GetItem(0)->Edit(true), S_OK);
  LoopSteps steps(EndDialog(false));
  EXPECT_EQ(menu->OnCommand(MenuBase::COMMAND_MODIFY), 1);
  EXPECT_EQ(menu->GetItem(0)->GetName(), "a");
  EXPECT_FALSE(MenuBase::IsModified());
  Destroy(menu);
}

TEST_F(ItemDialogService, ActionPanelForAPlugInBelongsToItsParent) {
  EXPECT_EQ(PrivateCreateActionOptionPanel(nullptr, true), nullptr) << "a panel needs a parent";
  wxWindow* panel = PrivateCreateActionOptionPanel(frame_, false);
  auto* action = dynamic_cast<ActionOptionPanel*>(panel);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(panel->GetParent(), frame_);
  EXPECT_FALSE(action->CheckBoxConfirm->IsShown());
  EXPECT_FALSE(action->ButtonDetail->IsEnabled());
}

}  // namespace
}  // namespace test
}  // namespace UI
}  // namespace Helvar
