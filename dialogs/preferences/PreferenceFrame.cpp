#include "helvar/dialogs/PreferenceFrame.h"

#include <algorithm>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "dialogs/preferences/AboutPanel.h"
#include "dialogs/preferences/AppearancePanel.h"
#include "dialogs/preferences/GeneralPanel.h"
#include "dialogs/preferences/GraphicPanel.h"
#include "dialogs/preferences/PluginPanel.h"
#include "dialogs/preferences/SoundPanel.h"
#include "dialogs/preferences/UnsavedSettings.h"
#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/ModalClaim.h"
#include "helvar/PluginManager.h"
#include "helvar/Resources.h"
#include "helvar/SoundManager.h"
#include "helvar/Utils.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/UIManager.h"
#include "shell/preference/PreferenceLink.h"

using namespace Helvar;
using PREF_PANEL::ID;

const long PreferenceFrame::ID_PANEL_BASE = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_RESET = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_SAVE = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_CANCEL = wxNewId();
const long PreferenceFrame::ID_TOOLBAR_TOP = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_GENERAL = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_APPEAR = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_GRAPHIC = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_SOUND = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_PLUGIN = wxNewId();
const long PreferenceFrame::ID_TOOLBARITEM_ABOUT = wxNewId();
const long PreferenceFrame::ID_TOOLBAR_BOTTOM = wxNewId();

wxIMPLEMENT_DYNAMIC_CLASS(PreferenceFrame, wxFrame);

wxBEGIN_EVENT_TABLE(PreferenceFrame, wxFrame)
  EVT_MENU(ID_TOOLBARITEM_RESET, PreferenceFrame::OnReset)
  EVT_MENU(ID_TOOLBARITEM_SAVE, PreferenceFrame::OnSave)
  EVT_MENU(ID_TOOLBARITEM_CANCEL, PreferenceFrame::OnCancel)
  EVT_MENU(ID_TOOLBARITEM_GENERAL, PreferenceFrame::OnGeneral)
  EVT_MENU(ID_TOOLBARITEM_APPEAR, PreferenceFrame::OnAppear)
  EVT_MENU(ID_TOOLBARITEM_GRAPHIC, PreferenceFrame::OnPerformance)
  EVT_MENU(ID_TOOLBARITEM_SOUND, PreferenceFrame::OnSound)
  EVT_MENU(ID_TOOLBARITEM_PLUGIN, PreferenceFrame::OnPlugin)
  EVT_MENU(ID_TOOLBARITEM_ABOUT, PreferenceFrame::OnAbout)
wxEND_EVENT_TABLE()

namespace {

int Scaled(int designPixels) { return static_cast<int>(designPixels * HLV_FACTOR_SCALE); }

// A tool's picture at the display's scale; a missing file leaves the tool
// blank rather than without a place.
wxBitmap ToolBitmap(const wxString& path) {
  const wxImage image = UI::LoadFactorScaledImage(path);
  if (image.IsOk()) return wxBitmap(image);
  wxImage blank(Scaled(32), Scaled(32));
  blank.InitAlpha();
  std::fill_n(blank.GetAlpha(), static_cast<std::size_t>(blank.GetWidth()) * blank.GetHeight(), 0);
  return wxBitmap(blank);
}

// A page of `panel` built on `parent` and not loaded; null for a value that
// names no page.
wxWindow* NewPage(ID panel, wxWindow* parent) {
  switch (panel) {
    case PREF_PANEL::GENERAL: return new GeneralPanel(parent);
    case PREF_PANEL::APPEARANCE: return new AppearancePanel(parent);
    case PREF_PANEL::GRAPHICS: return new GraphicPanel(parent);
    case PREF_PANEL::SOUND: return new SoundPanel(parent);
    case PREF_PANEL::PLUGINS: return new PluginPanel(parent);
    case PREF_PANEL::ABOUT: return new AboutPanel(parent);
    default: return nullptr;
  }
}

constexpr ID kPages[] = {PREF_PANEL::GENERAL, PREF_PANEL::APPEARANCE, PREF_PANEL::GRAPHICS,
                         PREF_PANEL::SOUND,   PREF_PANEL::PLUGINS,    PREF_PANEL::ABOUT};

// The least size of the largest page, measured on copies built on
// `parent` and dropped at once (a page is built for good, loaded and saved
// only once the user selects it). Measured once a process: the pages do
// not change while it runs, and building the Graphics page asks every GL
// adapter for its name.
wxSize LargestPage(wxWindow* parent) {
  static const wxSize largest = [parent] {
    wxSize size;
    for (ID page : kPages) {
      wxWindow* copy = NewPage(page, parent);
      size.IncTo(copy->GetEffectiveMinSize());
      copy->Destroy();
    }
    return size;
  }();
  return largest;
}

}  // namespace

PreferenceFrame::PreferenceFrame(wxWindow* parent, ID panel) {
  // Claimed before anything can run the event loop: while the frame exists
  // the launcher ignores its show requests and the program will not close.
  claim_ = std::make_unique<ModalClaim>(this);
  baseFolder_ = Utils::GetInstance() ? Utils::GetInstance()->GetAppPath() : wxGetCwd();
  Create(parent, wxID_ANY, wxString::Format("%s - %s", _("Preferences"), HOST_STR_NAME), wxDefaultPosition,
         wxDefaultSize, wxCAPTION | wxCLOSE_BOX | wxBORDER_STATIC, "wxID_ANY");
  disabler_ = std::make_unique<wxWindowDisabler>(this);
  const wxImage icon = UI::LoadFactorScaledImage(baseFolder_ + "/Images/icon/tray.png");
  if (icon.IsOk()) {
    wxIcon frameIcon;
    frameIcon.CopyFromBitmap(wxBitmap(icon));
    SetIcon(frameIcon);
  }

  base_ = new wxPanel(this, ID_PANEL_BASE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL_BASE");
  base_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

  const wxSize toolSize(Scaled(32), Scaled(32));
  commands_ = new wxToolBar(base_, ID_TOOLBAR_TOP, wxDefaultPosition, wxDefaultSize,
                            wxTB_VERTICAL | wxTB_FLAT | wxTB_TEXT | wxTB_NODIVIDER | wxTB_HORZ_LAYOUT | wxBORDER_NONE,
                            "ID_TOOLBAR_TOP");
  commands_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  commands_->SetToolBitmapSize(toolSize);
  const wxString etc = baseFolder_ + "/Images/etc/";
  commands_->AddTool(ID_TOOLBARITEM_RESET, _("Reset"), ToolBitmap(etc + "reset.png"), wxNullBitmap, wxITEM_NORMAL,
                     _("Reset all settings"), wxEmptyString);
  commands_->AddStretchableSpace();
  commands_->AddTool(ID_TOOLBARITEM_SAVE, _("Save"), ToolBitmap(etc + "save.png"), wxNullBitmap, wxITEM_NORMAL,
                     _("Save changes"), wxEmptyString);
  commands_->AddTool(ID_TOOLBARITEM_CANCEL, _("Cancel"), ToolBitmap(etc + "cancel.png"), wxNullBitmap, wxITEM_NORMAL,
                     _("Revert changes"), wxEmptyString);
  commands_->Realize();

  panelBox_ = new wxStaticBoxSizer(wxHORIZONTAL, base_, wxEmptyString);

  selectors_ = new wxToolBar(base_, ID_TOOLBAR_BOTTOM, wxDefaultPosition, wxDefaultSize,
                             wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxBORDER_STATIC,
                             "ID_TOOLBAR_BOTTOM");
  selectors_->SetToolBitmapSize(toolSize);
  const wxString icons = baseFolder_ + "/Images/icon/";
  struct Selector {
    long id;
    const char* image;
    wxString label, help;
  };
  const Selector selectors[] = {
      {ID_TOOLBARITEM_GENERAL, "option_normal.png", _("General"), _("General Settings")},
      {ID_TOOLBARITEM_APPEAR, "appearance_normal.png", _("Appearance"), _("Appearance Settings")},
      {ID_TOOLBARITEM_GRAPHIC, "graphics_normal.png", _("Graphics"), _("Graphics Settings")},
      {ID_TOOLBARITEM_SOUND, "sound_normal.png", _("Sounds"), _("Sound Settings")},
      {ID_TOOLBARITEM_PLUGIN, "add_normal.png", _("Plug-ins"), _("Plug-in Settings")},
      {ID_TOOLBARITEM_ABOUT, "help_normal.png", _("About"), _("About ZAQ Utils")},
  };
  for (const Selector& selector : selectors)
    selectors_->AddTool(selector.id, selector.label, ToolBitmap(icons + selector.image), wxNullBitmap, wxITEM_RADIO,
                        selector.help, wxEmptyString);
  selectors_->Realize();

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(commands_, 0, wxTOP | wxEXPAND, 7);
  row->Add(panelBox_, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  auto* main = new wxBoxSizer(wxVERTICAL);
  main->Add(row, 1, wxEXPAND, 5);
  main->Add(selectors_, 0, wxEXPAND, 5);

  // Every page gets the room of the largest, so that a switch neither
  // resizes the frame (moving the page bar away from the pointer) nor
  // leaves a page smaller than the box around it.
  pageArea_ = LargestPage(base_);
  if (!SwitchPanel(panel)) SwitchPanel(PREF_PANEL::GENERAL);

  base_->SetSizer(main);
  main->Fit(base_);
  main->SetSizeHints(base_);
  SetMinSize(wxSize(Scaled(580), Scaled(440)));
  leastClient_ = WindowToClientSize(GetMinSize());
  FitPages();
  Centre(wxBOTH);
}

PreferenceFrame::~PreferenceFrame() {
  // The other windows come back before the claim goes, so nothing can show
  // the launcher over a program that still looks busy.
  disabler_.reset();
  claim_.reset();
}

void PreferenceFrame::FitPages() {
  // The window manager's frame is measured only once the window is mapped,
  // so a size fitted before it takes the guessed frame from the pages: the
  // least client area is what the pages need.
  const wxSize pages = base_->GetSizer()->GetMinSize();
  const wxSize least(std::max(leastClient_.x, pages.x), std::max(leastClient_.y, pages.y));
  if (least != GetMinClientSize()) SetMinClientSize(least);
  // An unchanged least size may still be unreached: where the frame's own
  // least size outgrows the pages (at scale 2), setting it leaves the window
  // at the toolkit's default size, and shown so, the window is first
  // squeezed to its border, its tool bars far below their least sizes.
  const wxSize client = GetClientSize();
  if (client.x < least.x || client.y < least.y)
    SetClientSize(wxSize(std::max(client.x, least.x), std::max(client.y, least.y)));
}

long PreferenceFrame::SelectorOf(ID panel) {
  switch (panel) {
    case PREF_PANEL::GENERAL: return ID_TOOLBARITEM_GENERAL;
    case PREF_PANEL::APPEARANCE: return ID_TOOLBARITEM_APPEAR;
    case PREF_PANEL::GRAPHICS: return ID_TOOLBARITEM_GRAPHIC;
    case PREF_PANEL::SOUND: return ID_TOOLBARITEM_SOUND;
    case PREF_PANEL::PLUGINS: return ID_TOOLBARITEM_PLUGIN;
    case PREF_PANEL::ABOUT: return ID_TOOLBARITEM_ABOUT;
  }
  return wxID_NONE;
}

wxWindow* PreferenceFrame::PanelOf(ID panel) const {
  switch (panel) {
    case PREF_PANEL::GENERAL: return general_;
    case PREF_PANEL::APPEARANCE: return appearance_;
    case PREF_PANEL::GRAPHICS: return graphics_;
    case PREF_PANEL::SOUND: return sounds_;
    case PREF_PANEL::PLUGINS: return plugins_;
    case PREF_PANEL::ABOUT: return about_;
    default: return nullptr;
  }
}

wxWindow* PreferenceFrame::CreatePanel(ID panel, IConfig& core) {
  wxWindow* page = NewPage(panel, base_);
  switch (panel) {
    case PREF_PANEL::GENERAL:
      general_ = static_cast<GeneralPanel*>(page);
      general_->LoadSettings(&core);
      break;
    case PREF_PANEL::APPEARANCE:
      appearance_ = static_cast<AppearancePanel*>(page);
      appearance_->LoadSettings(&core);
      break;
    case PREF_PANEL::GRAPHICS:
      graphics_ = static_cast<GraphicPanel*>(page);
      graphics_->LoadSettings(&core);
      break;
    case PREF_PANEL::SOUND: {
      sounds_ = static_cast<SoundPanel*>(page);
      // Without the sound manager's settings the page stays as built.
      SoundManager* sounds = SoundManager::GetInstance();
      if (sounds && sounds->GetConfig()) sounds_->LoadSettings(&core, sounds->GetConfig());
      break;
    }
    case PREF_PANEL::PLUGINS:
      plugins_ = static_cast<PluginPanel*>(page);
      plugins_->LoadSettings(&core);
      break;
    case PREF_PANEL::ABOUT:
      about_ = static_cast<AboutPanel*>(page);
      break;
  }
  return page;
}

bool PreferenceFrame::SwitchPanel(ID panel) {
  Core* core = Core::GetInstance();
  IConfig* config = core ? core->GetConfig() : nullptr;
  if (!config || static_cast<std::uint32_t>(panel) > PREF_PANEL::ABOUT) return false;
  wxWindow* page = PanelOf(panel);
  if (!page) {
    page = CreatePanel(panel, *config);
    if (!page) {
      // The selector clicked stays unpressed: the page shown keeps its own.
      for (ID shown : kPages)
        if (current_ && PanelOf(shown) == current_) selectors_->ToggleTool(SelectorOf(shown), true);
      return false;
    }
    page->Hide();
    // A page that outgrows the measured room after loading makes room for
    // itself, and every page gets it again.
    const wxSize before = pageArea_;
    pageArea_.IncTo(page->GetEffectiveMinSize());
    panelBox_->Add(page, 1, wxALL | wxEXPAND, 5);
    for (ID built : kPages)
      if (wxWindow* each = PanelOf(built)) each->SetMinSize(pageArea_);
    if (pageArea_ != before && base_->GetSizer()) {
      base_->GetSizer()->SetSizeHints(base_);
      FitPages();
    }
  }
  if (page != current_) {
    if (current_) current_->Hide();
    current_ = page;
    current_->Show();
    selectors_->ToggleTool(SelectorOf(panel), true);
    base_->Layout();
  }
  return true;
}

void PreferenceFrame::OnSave(wxCommandEvent&) {
  Core* core = Core::GetInstance();
  IConfig* config = core ? core->GetConfig() : nullptr;
  // Without the core's configuration no page was built: nothing to save.
  if (!config) {
    Close(false);
    return;
  }
  if (general_) general_->SaveSettings(config);
  if (appearance_) appearance_->SaveSettings(config);
  if (graphics_) graphics_->SaveSettings(config);
  SoundManager* sounds = SoundManager::GetInstance();
  IConfig* soundConfig = sounds ? sounds->GetConfig() : nullptr;
  if (sounds_ && soundConfig) sounds_->SaveSettings(config, soundConfig);
  PluginManager* plugins = PluginManager::GetInstance();
  IConfig* pluginConfig = plugins ? plugins->GetConfig() : nullptr;
  if (plugins_ && pluginConfig) plugins_->SaveSettings(plugins, config, pluginConfig);
  core->Config();
  std::vector<ConfigXML::SaveFailure> unsaved;
  if (!config->Save()) unsaved.push_back(SaveFailureOf(*config, CoreSettings::kFileName));
  if (sounds_ && soundConfig && !soundConfig->Save()) unsaved.push_back(SaveFailureOf(*soundConfig, L"sound.xml"));
  if (plugins_ && pluginConfig && !pluginConfig->Save())
    unsaved.push_back(SaveFailureOf(*pluginConfig, L"plugin.xml"));
  if (!unsaved.empty()) {
    ReportUnsaved(unsaved);
    return;
  }
  Close(false);
}

void PreferenceFrame::OnCancel(wxCommandEvent&) { Close(false); }

void PreferenceFrame::OnReset(wxCommandEvent&) {
  UIManager* ui = UIManager::GetInstance();
  if (!ui) return;
  if (ui->ShowMessageBox(nullptr, _("Are you sure to reset all the settings?").wc_str(), L"Reset",
                         wxYES_NO | wxICON_QUESTION | wxSTAY_ON_TOP) != wxID_YES)
    return;
  Core* core = Core::GetInstance();
  SoundManager* sounds = SoundManager::GetInstance();
  PluginManager* plugins = PluginManager::GetInstance();
  struct Settings {
    IConfig* config;
    const wchar_t* file;
  };
  const Settings settings[] = {
      {core ? core->GetConfig() : nullptr, CoreSettings::kFileName},
      {sounds ? sounds->GetConfig() : nullptr, L"sound.xml"},
      {plugins ? plugins->GetConfig() : nullptr, L"plugin.xml"},
  };
  for (const Settings& file : settings)
    if (file.config) file.config->Clear();
  if (plugins) {
    for (Plugin* plugin : plugins->GetPluginList()) {
      plugins->RemovePlugin(plugin, false);
      plugins->EnablePlugin(plugin, false);
      plugins->ResetPlugin(plugin);
    }
  }
  if (core) core->Config();
  std::vector<ConfigXML::SaveFailure> unsaved;
  for (const Settings& file : settings)
    if (file.config && !file.config->Save()) unsaved.push_back(SaveFailureOf(*file.config, file.file));
  if (!unsaved.empty()) {
    ReportUnsaved(unsaved);
    return;
  }
  Close(false);
}

void PreferenceFrame::ReportUnsaved(const std::vector<ConfigXML::SaveFailure>& failures) {
  const wxString text = UnsavedSettingsText(failures);
  if (UIManager* ui = UIManager::GetInstance())
    ui->ShowMessageBox(nullptr, text.wc_str(), _("Preferences").wc_str(), wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}

void PreferenceFrame::OnGeneral(wxCommandEvent&) { SwitchPanel(PREF_PANEL::GENERAL); }
void PreferenceFrame::OnAppear(wxCommandEvent&) { SwitchPanel(PREF_PANEL::APPEARANCE); }
void PreferenceFrame::OnPerformance(wxCommandEvent&) { SwitchPanel(PREF_PANEL::GRAPHICS); }
void PreferenceFrame::OnSound(wxCommandEvent&) { SwitchPanel(PREF_PANEL::SOUND); }
void PreferenceFrame::OnPlugin(wxCommandEvent&) { SwitchPanel(PREF_PANEL::PLUGINS); }
void PreferenceFrame::OnAbout(wxCommandEvent&) { SwitchPanel(PREF_PANEL::ABOUT); }

namespace Helvar {

namespace {

void OpenPreferenceFrame(wxWindow* parent, int panel) {
  (new PreferenceFrame(parent, static_cast<PREF_PANEL::ID>(panel)))->Show(true);
}

}  // namespace

void InstallPreferenceOpener() { UI::SetPreferenceOpener(&OpenPreferenceFrame); }

}  // namespace Helvar
