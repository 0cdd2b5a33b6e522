// The launcher-item dialog on real widgets: every value through its setters
// and getters, the kind rule, the information panel's enable table, the
// folder button, the icon shop behind Edit and OK's refusal of an action
// without its path, driven by xdotool at the controls' places on the screen.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "dialogs/item/PathPicker.h"
#include "dialogs/item/tests/ItemTestSupport.h"
#include "dialogs/prompts/tests/ScriptedPrompts.h"
#include "helvar/Resources.h"
#include "helvar/dialogs/ActionOptionPanel.h"
#include "helvar/dialogs/IconSettingDialog.h"
#include "helvar/ui/UIManager.h"
#include "ui/manager/tests/RecordingShell.h"

namespace Helvar {
namespace {

using testing::ClickOn;
using testing::ClickUntil;
using testing::FixtureTheme;
using testing::LoopSteps;
using testing::Named;
using testing::TurnUntil;

// Gives each test a fixture theme and a dialog built on its config. The theme is declared first
// because members are initialised in order and the dialog's initialiser reads it. The dialog is a
// plain pointer that TearDown destroys, so a test that deletes it must leave another live one in
// its place.
class ItemDialog : public ::testing::Test {
 protected:
  // Needed before any click by screen position; tests that use only setters and getters leave the
  // dialog hidden.
  void Show() {
    dialog->Show();
    ASSERT_TRUE(TurnUntil([&] { return dialog->IsShownOnScreen(); }));
  }
  // Finds a control of the dialog by its window name. A missing one is reported with that name and
  // returned as null. The default type is enough where only the enabled or shown state matters.
  template <typename T = wxWindow>
  T* Control(const char* name) {
    T* control = Named<T>(dialog, name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void TearDown() override { dialog->Destroy(); }

  FixtureTheme theme;
  IconSettingDialog* dialog = new IconSettingDialog(nullptr, theme.config);
};

TEST_F(ItemDialog, FreshDialogIsARealFolderWithNothingSet) {
  EXPECT_EQ(dialog->GetTitle(), "Icon Settings - ZAQ Utils");
  EXPECT_EQ(g_modal_reference, dialog) << "the dialog is the modal window while it lives";
  EXPECT_EQ(dialog->GetMenuType(), ICON_MENU::REAL_FOLDER);
  EXPECT_EQ(dialog->GetFolderExtra(), 0u);
  EXPECT_EQ(dialog->GetActionExtra(), 0u);
  EXPECT_EQ(dialog->GetActionType(), 0);
  EXPECT_EQ(dialog->GetPanelType(), 0);
  EXPECT_EQ(dialog->GetIconName(), "");
  EXPECT_EQ(Control<wxButton>("ID_BUTTON_FOLDER")->GetLabel(), "Click to choose a folder");
  // These are enabled by construction alone; CheckOption has not been called yet.
  for (const char* name : {"ID_TEXTCTRL_NAME", "ID_BUTTON_EDIT", "ID_CHECKBOX_MENU", "ID_RADIOBUTTON_VIRTUAL",
                           "ID_RADIOBUTTON_REAL", "ID_CHECKBOX_FOLDER_ICON", "ID_CHECKBOX_FOLDER_EXTENSION",
                           "ID_BUTTON_FOLDER"})
    EXPECT_TRUE(Control(name)->IsEnabled()) << name;
  // The action panel's window name is literally "wxID_ANY", which is why it is looked up that way.
  // A real folder is a sub-menu, so the information panel is shown in its place.
  EXPECT_FALSE(Named<ActionOptionPanel>(dialog, "wxID_ANY")->IsShown());
  EXPECT_TRUE(Control("ID_CHECKBOX_PANEL")->IsShown());
  // The replacement goes into the fixture's pointer so that TearDown still has a dialog to
  // destroy, while the first is deleted here at once. Its claim is then dropped, not handed on to
  // the second dialog.
  IconSettingDialog* doomed = dialog;
  dialog = new IconSettingDialog(nullptr, theme.config);
  EXPECT_EQ(g_modal_reference, doomed) << "a second dialog does not take the claim";
  delete doomed;
  EXPECT_EQ(g_modal_reference, nullptr);
}

// Sets every value on a dialog, applies the rules with CheckOption and reads everything back. The
// rows mix the three menu kinds, action types 1 to 5, the extra bits alone, together and absent,
// and panel types 0 to 2.
TEST_F(ItemDialog, RoundTripOfEveryValue) {
  const struct Row {
    ICON_MENU::TYPE menu;
    std::int32_t action;
    std::uint32_t actionExtra, folderExtra;
    std::int32_t panel;
    const char* image;
  } rows[] = {
      {ICON_MENU::NONE, 1, 1, 0x100, 1, "a.png"},  {ICON_MENU::NONE, 5, 3, 0x300, 0, ""},
      {ICON_MENU::VIRTUAL_FOLDER, 4, 2, 0x200, 2, "b.png"}, {ICON_MENU::REAL_FOLDER, 2, 0, 0, 1, ""},
      {ICON_MENU::REAL_FOLDER, 3, 1, 0x100, 2, "c.png"},
  };
  for (const Row& row : rows) {
    // A new dialog for each row, because several setters only add ticks and a shared one would
    // carry flags from row to row.
    IconSettingDialog fresh(nullptr, theme.config);
    fresh.SetIconName("name");
    fresh.SetIconPath({"n.png", "h.png", ""});
    fresh.SetMenuType(row.menu);
    fresh.SetFolderPath("/srv/files");
    fresh.SetFolderExtra(row.folderExtra);
    fresh.SetActionType(row.action);
    fresh.SetActionCommand("run me");
    fresh.SetActionExtra(row.actionExtra);
    fresh.SetPanelType(row.panel);
    fresh.SetPanelText("text");
    fresh.SetPanelImage(row.image);
    // Called after the setters to show that applying the enable rule alters none of the values
    // read below.
    fresh.CheckOption();
    const std::string name = "menu " + std::to_string(row.menu) + " action " + std::to_string(row.action);
    EXPECT_EQ(fresh.GetIconName(), "name") << name;
    wxString paths[3];
    fresh.GetIconPath(paths);
    EXPECT_EQ(paths[0], "n.png") << name;
    EXPECT_EQ(paths[1], "h.png") << name;
    EXPECT_EQ(paths[2], "") << name;
    EXPECT_EQ(fresh.GetMenuType(), row.menu) << name;
    // The folder path is read back whatever the kind, even for a row whose menu is NONE. In the
    // same way the action values come back for folder rows.
    EXPECT_EQ(fresh.GetFolderPath(), "/srv/files") << name;
    EXPECT_EQ(fresh.GetFolderExtra(), row.folderExtra) << name;
    EXPECT_EQ(fresh.GetActionType(), row.action) << name;
    EXPECT_EQ(fresh.GetActionCommand(), "run me") << name;
    EXPECT_EQ(fresh.GetActionExtra(), row.actionExtra) << name;
    EXPECT_EQ(fresh.GetPanelType(), row.panel) << name;
    // The text was set in each row, but panel type 0 leaves "Info Panel" clear and the getter then
    // reports none.
    EXPECT_EQ(fresh.GetPanelText(), row.panel ? "text" : "") << name;
    EXPECT_EQ(fresh.GetPanelImage(), row.image) << name;
  }
}

// Pins down what setters do on a dialog that already holds values: which of them can clear a
// setting, and which getters hide a value that is still kept in its control.
TEST_F(ItemDialog, SettersThatNeverUntickAndGettersThatReadBoxes) {
  dialog->SetFolderExtra(0x300);
  dialog->SetFolderExtra(0);
  EXPECT_EQ(dialog->GetFolderExtra(), 0x300u) << "clear bits leave the boxes";
  dialog->SetActionExtra(3);
  dialog->SetActionExtra(0);
  EXPECT_EQ(dialog->GetActionExtra(), 3u);
  dialog->SetActionType(4);
  dialog->SetActionCommand("http://x");
  // Clears the Action box but leaves kind 4 selected beneath it. That is why type 7 below, which
  // ticks Action without choosing a kind, reads back as 4.
  dialog->SetActionType(0);
  EXPECT_EQ(dialog->GetActionType(), 0);
  EXPECT_EQ(dialog->GetActionCommand(), "") << "empty while Action is clear";
  EXPECT_EQ(dialog->GetActionExtra(), 3u) << "flags read whatever Action says";
  dialog->SetActionType(7);
  EXPECT_EQ(dialog->GetActionType(), 4) << "an unknown type ticks Action and keeps the kind";
  dialog->SetPanelType(1);
  dialog->SetPanelType(0);
  EXPECT_EQ(dialog->GetPanelType(), 1) << "0 changes nothing";
  dialog->SetPanelImage("p.png");
  Named<wxCheckBox>(dialog, "ID_CHECKBOX_IMAGE")->SetValue(false);
  EXPECT_EQ(dialog->GetPanelImage(), "") << "empty while Static Image is clear";
  // The picker still holds the path that the getter just reported as empty, so ticking the box
  // again would bring it back.
  EXPECT_EQ(Named<item::PathPicker>(dialog, "ID_FILEPICKERCTRL_IMAGE")->GetPath(), "p.png");
  // The box is already clear at this point, so this shows that an empty image path does not tick
  // it.
  dialog->SetPanelImage("");
  EXPECT_FALSE(Named<wxCheckBox>(dialog, "ID_CHECKBOX_IMAGE")->GetValue());
  dialog->SetMenuType(ICON_MENU::VIRTUAL_FOLDER);
  // The "Sub Menu" box outranks the folder kind: with it clear the type is NONE, although
  // "Virtual" is still selected.
  Named<wxCheckBox>(dialog, "ID_CHECKBOX_MENU")->SetValue(false);
  EXPECT_EQ(dialog->GetMenuType(), ICON_MENU::NONE);
  EXPECT_EQ(dialog->GetPanelType(), 1) << "the panel is still read for kind 0";
}

// Follows the sub-menu box and the folder kind by clicks. The box decides which of the two panels
// is shown, and the folder options need both the box and "Real Folder".
TEST_F(ItemDialog, KindRuleFollowsSubMenuAndFolderKind) {
  dialog->SetMenuType(ICON_MENU::REAL_FOLDER);
  dialog->CheckOption();
  Show();
  auto* subMenu = Control<wxCheckBox>("ID_CHECKBOX_MENU");
  auto* action = Named<ActionOptionPanel>(dialog, "wxID_ANY");
  // The information panel is reached as the parent of its own check box.
  auto* info = Control("ID_CHECKBOX_PANEL")->GetParent();
  auto* folderButton = Control<wxButton>("ID_BUTTON_FOLDER");
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return subMenu; }, [&] { return !subMenu->GetValue(); })));
  // The swap of panels is waited for on its own, since the box changes before its click has been
  // fully handled.
  ASSERT_TRUE(TurnUntil([&] { return action->IsShownOnScreen(); }));
  EXPECT_FALSE(info->IsShown());
  EXPECT_FALSE(Control("ID_RADIOBUTTON_VIRTUAL")->IsEnabled());
  EXPECT_FALSE(folderButton->IsEnabled());
  EXPECT_EQ(dialog->GetMenuType(), ICON_MENU::NONE);

  // Ticking the box again must restore the earlier state: the folder kind was not touched
  // meanwhile, so the folder button comes back enabled.
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return subMenu; }, [&] { return subMenu->GetValue(); })));
  ASSERT_TRUE(TurnUntil([&] { return info->IsShownOnScreen(); }));
  EXPECT_FALSE(action->IsShown());
  EXPECT_TRUE(folderButton->IsEnabled()) << "Real Folder is still selected";
  auto* virtualFolder = Control<wxRadioButton>("ID_RADIOBUTTON_VIRTUAL");
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return virtualFolder; }, [&] { return virtualFolder->GetValue(); })));
  ASSERT_TRUE(TurnUntil([&] { return !folderButton->IsEnabled(); }));
  EXPECT_FALSE(Control("ID_CHECKBOX_FOLDER_ICON")->IsEnabled());
  EXPECT_EQ(dialog->GetMenuType(), ICON_MENU::VIRTUAL_FOLDER);
}

// Walks the information panel through its two check boxes and checks the four dependent controls
// after each change. It starts from a sub-menu kind so that the panel is visible and can be
// clicked.
TEST_F(ItemDialog, InfoPanelEnableTable) {
  dialog->SetMenuType(ICON_MENU::VIRTUAL_FOLDER);
  // Type 2 selects "Extension" from code, which a click cannot do because that button stays
  // disabled.
  dialog->SetPanelType(2);
  dialog->CheckOption();
  Show();
  auto* panelBox = Control<wxCheckBox>("ID_CHECKBOX_PANEL");
  auto* imageBox = Control<wxCheckBox>("ID_CHECKBOX_IMAGE");
  auto* custom = Control<wxRadioButton>("ID_RADIOBUTTON_DESCRIP");
  auto* extension = Control<wxRadioButton>("ID_RADIOBUTTON_EXTENSION");
  auto* text = Control("ID_TEXTCTRL_DESCRIP");
  auto* picker = Control("ID_FILEPICKERCTRL_IMAGE");
  // The flags stand for custom text, text field, image box and picker, in that order; "Extension"
  // is expected to be disabled in every row.
  const auto expectEnabled = [&](bool custom_, bool text_, bool image_, bool picker_, const char* row) {
    EXPECT_EQ(custom->IsEnabled(), custom_) << row;
    EXPECT_EQ(text->IsEnabled(), text_) << row;
    EXPECT_EQ(imageBox->IsEnabled(), image_) << row;
    EXPECT_EQ(picker->IsEnabled(), picker_) << row;
    EXPECT_FALSE(extension->IsEnabled()) << row;
  };
  expectEnabled(true, true, true, false, "type 2 after CheckOption");
  EXPECT_TRUE(extension->GetValue());
  EXPECT_EQ(dialog->GetPanelType(), 2);

  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return imageBox; }, [&] { return imageBox->GetValue(); })));
  ASSERT_TRUE(TurnUntil([&] { return picker->IsEnabled(); }));
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return panelBox; }, [&] { return !panelBox->GetValue(); })));
  ASSERT_TRUE(TurnUntil([&] { return !picker->IsEnabled(); }));
  // The image tick survives while its box is disabled. This is what lets the picker come back by
  // itself when "Info Panel" is ticked again, without another click on "Static Image".
  expectEnabled(false, false, false, false, "Info Panel cleared, Static Image still ticked");
  EXPECT_EQ(dialog->GetPanelType(), 0);
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return panelBox; }, [&] { return panelBox->GetValue(); })));
  ASSERT_TRUE(TurnUntil([&] { return picker->IsEnabled(); }));
  expectEnabled(true, true, true, true, "Info Panel ticked again");

  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return custom; }, [&] { return custom->GetValue(); })));
  EXPECT_EQ(dialog->GetPanelType(), 1);
  // "Extension" cannot be chosen again: the click after it on "Static
  // Image" shows that it was handled.
  ClickOn(extension);
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return imageBox; }, [&] { return !imageBox->GetValue(); })));
  // Still 1: the click on "Extension" did not move the type back to 2.
  EXPECT_EQ(dialog->GetPanelType(), 1);
}

TEST_F(ItemDialog, FolderButtonTakesTheChosenFolderAsItsLabel) {
  ScriptedPrompts prompts;
  Show();
  auto* button = Control<wxButton>("ID_BUTTON_FOLDER");
  // Answers are used in order: the first click is cancelled and the second chooses a folder.
  prompts.answers = {ScriptedPrompts::Cancel(), ScriptedPrompts::Ok("/srv/music")};
  // Waiting for the number of questions ends the clicking as soon as the chooser has been asked,
  // which keeps the second answer for the next click.
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return button; }, [&] { return prompts.questions.size() == 1; })));
  EXPECT_EQ(button->GetLabel(), "Click to choose a folder");
  EXPECT_EQ(dialog->GetFolderPath(), "");
  ASSERT_TRUE(TurnUntil(ClickUntil([&] { return button; }, [&] { return prompts.questions.size() == 2; })));
  EXPECT_EQ(prompts.questions[1].chooser, ScriptedPrompts::Chooser::Folder);
  EXPECT_EQ(dialog->GetFolderPath(), "/srv/music");
  EXPECT_EQ(button->GetLabel(), "/srv/music");
  dialog->SetFolderPath("");
  EXPECT_EQ(button->GetLabel(), "/srv/music") << "an empty path leaves the label";
}

// The shop opened from Edit: OK takes the selected set's paths and redraws
// the preview; Cancel keeps both.
TEST_F(ItemDialog, EditOpensTheShopWhoseOkReplacesThePaths) {
  // With no paths the preview falls back to the theme's default icon, 8 px wide here. The chosen
  // icon is 24 px wide, so the width alone tells which one is drawn.
  dialog->SetIconPath({"", "", ""});
  Show();
  auto* preview = Control<wxStaticBitmap>("ID_STATICBITMAP_ICON");
  EXPECT_EQ(preview->GetBitmap().GetWidth(), 8) << "the default icon";
  // Kept to show later that the wider picture neither moves nor resizes the preview control.
  const wxRect place = preview->GetRect();
  auto* edit = Control<wxButton>("ID_BUTTON_EDIT");
  // Looked up afresh on each call, because the shop's list exists only while the shop is open; a
  // null result is how the steps see that it has closed.
  const auto shopList = [] { return Named<wxListCtrl>(nullptr, "ID_LISTVIEW_ICON"); };
  // Goes through the list's top-level window so that the id is searched in the shop and not in the
  // item dialog behind it. Gives null while no shop is open.
  const auto shopButton = [](int id) {
    wxWindow* list = Named<wxWindow>(nullptr, "ID_LISTVIEW_ICON");
    return list ? wxGetTopLevelParent(list)->FindWindow(id) : nullptr;
  };
  // Select "home" (index 2 at the root: <Default>, big, home, ...) and OK.
  {
    LoopSteps steps({
        ClickUntil([&] { return edit; }, [&] { return shopList() != nullptr && shopList()->IsShownOnScreen(); }),
        testing::SelectListItem(shopList, 2),
        ClickUntil([&] { return shopButton(wxID_OK); }, [&] { return shopList() == nullptr; }),
    });
    ASSERT_TRUE(TurnUntil([&] { return steps.Done(); }));
  }
  wxString paths[3];
  dialog->GetIconPath(paths);
  EXPECT_EQ(paths[0], "./Images/icon/home_normal.png");
  EXPECT_EQ(paths[1], "./Images/icon/home_hover.png");
  // The "home" set has no press picture, so its third path stays empty.
  EXPECT_EQ(paths[2], "");
  EXPECT_EQ(preview->GetBitmap().GetWidth(), 24) << "redrawn from the new normal icon";
  EXPECT_EQ(preview->GetRect(), place);
  {
    // Selects "<Default>", a choice different from the current one. If Cancel let it through, the
    // normal path and the 24 px preview would both change.
    LoopSteps steps({
        ClickUntil([&] { return edit; }, [&] { return shopList() != nullptr && shopList()->IsShownOnScreen(); }),
        testing::SelectListItem(shopList, 0),
        ClickUntil([&] { return shopButton(wxID_CANCEL); }, [&] { return shopList() == nullptr; }),
    });
    ASSERT_TRUE(TurnUntil([&] { return steps.Done(); }));
  }
  dialog->GetIconPath(paths);
  EXPECT_EQ(paths[0], "./Images/icon/home_normal.png") << "Cancel keeps the paths";
  EXPECT_EQ(preview->GetBitmap().GetWidth(), 24);
}

// OK on an action with its path, address or command still empty says which
// kind lacks it through the message box and keeps the dialog; "..." fills
// the read-only field and OK then closes it. No action and sub-menus close
// at once.
TEST_F(ItemDialog, OkRefusesAnActionWithoutItsPath) {
  // The recording shell takes the message boxes, so their texts can be read and none waits for a
  // user. It is put in place before Initial and is a local, so it has to be taken out again before
  // the test ends.
  UI::RecordingShell shell;
  UIManager::SetShellSteps(&shell);
  ASSERT_TRUE(UIManager::Initial());
  ScriptedPrompts prompts;
  auto* panel = dynamic_cast<ActionOptionPanel*>(Control("ID_CHECKBOX_ACTION")->GetParent());
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->TextCtrlCommand->IsEditable());
  // Sends the toolbar command straight to the dialog's event handler instead of clicking at a
  // screen position.
  const auto pressOk = [&] {
    wxCommandEvent press(wxEVT_MENU, IconSettingDialog::ID_TOOLBARITEM_OK);
    press.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(press);
  };
  // The first five rows lack a path and must be refused, each with its own kind named. The last
  // two close at once: one has no action, and in the other the sub-menu makes the empty file
  // action irrelevant.
  struct Case {
    ICON_MENU::TYPE menu;
    std::int32_t action;
    const char* kind;  // the kind the box names; null: accepted as it is
    const char* chosen;
  } cases[] = {
      {ICON_MENU::NONE, 1, "Program", "/usr/bin/env"},
      {ICON_MENU::NONE, 2, "File", "/etc/hostname"},
      {ICON_MENU::NONE, 3, "Folder", "/tmp"},
      {ICON_MENU::NONE, 4, "URL", "http://127.0.0.1/"},
      {ICON_MENU::NONE, 5, "Command", "true --flag"},
      {ICON_MENU::NONE, 0, nullptr, nullptr},
      {ICON_MENU::VIRTUAL_FOLDER, 2, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::string row = "menu " + std::to_string(c.menu) + ", action " + std::to_string(c.action);
    dialog->SetMenuType(c.menu);
    dialog->SetActionType(c.action);
    // The dialog is reused from case to case, so the path chosen in the previous one has to be
    // emptied or OK would accept it.
    dialog->SetActionCommand("");
    dialog->CheckOption();
    shell.boxTexts.clear();
    // Steps to run inside the modal loop. An accepted case needs just this one press; a refused
    // case adds three more: check the refusal, fill the field through "...", and press OK again.
    std::deque<std::function<bool()>> steps = {[&] {
      pressOk();
      return true;
    }};
    if (c.kind) {
      steps.push_back([&] {
        EXPECT_EQ(shell.boxTexts.size(), 1u) << row;
        EXPECT_TRUE(dialog->IsModal()) << row << ": refused, the dialog stays";
        prompts.answers = {ScriptedPrompts::Ok(c.chosen)};
        return true;
      });
      steps.push_back(ClickUntil([&] { return panel->ButtonDetail; },
                                 [&] { return panel->TextCtrlCommand->GetValue() == c.chosen; }));
      steps.push_back([&] {
        pressOk();
        return true;
      });
    }
    // Has to be set up before ShowModal, which does not return until the dialog closes; the steps
    // therefore run from within its loop.
    LoopSteps run(std::move(steps));
    EXPECT_EQ(dialog->ShowModal(), wxID_OK) << row;
    // Shows that the dialog closed on the last press and not on an earlier one with steps left
    // over.
    EXPECT_TRUE(run.Done()) << row;
    if (!c.kind) {
      EXPECT_TRUE(shell.boxTexts.empty()) << row;
      continue;
    }
    // Still one text after both presses, so the second OK was accepted without another box.
    ASSERT_EQ(shell.boxTexts.size(), 1u) << row;
    EXPECT_EQ(shell.boxTexts[0], L"The path of \"" + wxString(c.kind).ToStdWstring() + L"\" is empty: choose one with \"...\".")
        << row;
    // The last recorded shell call is that box, with its style flags as a decimal sum: an OK
    // button, the warning icon and staying on top.
    EXPECT_EQ(shell.calls.back(), "CreateMessageBox " + std::to_string(wxOK | wxICON_WARNING | wxSTAY_ON_TOP)) << row;
    EXPECT_EQ(dialog->GetActionCommand(), c.chosen) << row;
  }
  UIManager::Cleanup();
  // Drops the pointer to the local shell before it goes out of scope.
  UIManager::SetShellSteps(nullptr);
}

}  // namespace
}  // namespace Helvar
