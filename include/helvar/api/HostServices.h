#pragma once
// The host services that the launcher program, its theme and the plug-ins
// share: the launcher's state, boxes, warnings, interval timers, shutdown,
// the about box, the settings dialogs, plug-ins, settings files, images,
// versions, the user guide and file operations. Each looks the core's
// manager up at every call and reports a missing one as a failure. UI
// thread only.
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/vector.h>

#include "helvar/Result.h"
#include "helvar/Unknown.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/api/hlv1api_export.h"
#include "helvar/dialogs/PrefPanel.h"
#include "helvar/ui/Geometry.h"

class wxWindow;
class wxXmlNode;

namespace Helvar {

class IConfig;
class IEventHandler;
class Plugin;
struct DataInfo;
struct PluginInfo;
struct IconShopConfig;  // the settings dialogs' description of an icon set

namespace UI {
class Bitmap;
class Window;
class WindowImpl;
using Image = wxImage;
}  // namespace UI

// Log tags and formats for lines written on the core's behalf.
HLV1API_EXPORT const wchar_t* PrivateGetCoreLogTag();
HLV1API_EXPORT const wchar_t* PrivateGetDestructLogTag();
HLV1API_EXPORT const wchar_t* PrivateGetDestructLogFmt();

// E_FAIL without a launcher; S_FALSE while a modal window runs (nothing
// closes) or when the launcher vetoes its close; S_OK when it closes.
HLV1API_EXPORT HLVRESULT PrivateShutdownHelvar();

// The warning overlay; the window and the text are accepted and not used.
HLV1API_EXPORT HLVRESULT PrivateWarning(UI::Window* window, const wchar_t* text);
// The theme chooser: S_OK switched, E_PENDING until the launcher hides,
// E_FAIL cancelled or failed.
HLV1API_EXPORT HLVRESULT PrivateThemeBox(UI::Window* window);
// A yes/no style answers the button id (5103 yes), any other the show status.
HLV1API_EXPORT HLVRESULT PrivateMessageBox(UI::Window* parent, const wchar_t* text, const wchar_t* caption,
                                           std::int32_t style);

// Interval timers: one timer serves every handler of an interval.
// Interval -1 in PrivateKillTimer takes the handler off the first timer
// that holds it.
HLV1API_EXPORT HLVRESULT PrivateSetTimer(int interval, IEventHandler* handler);
HLV1API_EXPORT HLVRESULT PrivateKillTimer(int interval, IEventHandler* handler);

// 1 while the launcher is shown, 2 while it is locked; 0 without one.
HLV1API_EXPORT std::uint32_t PrivateGetLauncherState();
HLV1API_EXPORT HLVRESULT PrivateShowLauncher(bool show);
HLV1API_EXPORT HLVRESULT PrivateRequestLauncherSpace(const UI::Rect& rect);
// The launcher's root window and the launcher window itself, owned by the
// shell; null without a launcher.
HLV1API_EXPORT UI::Window* PrivateGetRootWindow();
HLV1API_EXPORT wxWindow* PrivateGetMainWindow();
HLV1API_EXPORT UI::WindowImpl* PrivateGetLauncherWindow();

// The program's about box, modal; always true.
HLV1API_EXPORT bool PrivateShowAbout();
// Hides the launcher and opens the preferences frame on `panel`; false
// without a launcher or when the frame cannot be shown.
HLV1API_EXPORT bool PrivateShowPreference(PREF_PANEL::ID panel);
// Edits an `item` element with the launcher-item settings dialog. True
// when the element was rewritten; on cancel (or a declined drop of the
// old sub-menu) it keeps every child it had. Icons go under the namespace
// `ns` when it is not empty; a namespace that cannot be an element name is
// refused (false).
HLV1API_EXPORT bool PrivateIconSettingDialog(UI::Window* window, const IconShopConfig& config, const wxString& ns,
                                             wxXmlNode& item);
// The action options panel as a child of `parent` (which owns it); null
// when it cannot be made.
HLV1API_EXPORT wxWindow* PrivateCreateActionOptionPanel(wxWindow* parent, bool flag);

// Plug-ins. The records stay the plug-in manager's.
HLV1API_EXPORT HLVRESULT PrivateGetPluginInfo(const Plugin* plugin, PluginInfo& info);
HLV1API_EXPORT bool PrivateIsPluginEnabled(const Plugin* plugin);
// Starts or stops the plug-in and stores the choice in "plugin.xml".
HLV1API_EXPORT HLVRESULT PrivateEnablePlugin(Plugin* plugin, bool enable);
HLV1API_EXPORT HLVRESULT PrivateConfigPlugin(UI::Window* owner, Plugin* plugin);
// The plug-in with that id text ("XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX",
// either case); a text that does not parse looks for the all-zero id.
HLV1API_EXPORT Plugin* PrivateFindPlugin(const wxString& id);
HLV1API_EXPORT HLVRESULT PrivateShowPluginInfo(UI::Window* owner, Plugin* plugin);
HLV1API_EXPORT HLVRESULT PrivateShowPluginDocument(UI::Window* owner, Plugin* plugin);
// The manager's list; an empty list of the library's without a manager.
HLV1API_EXPORT const wxVector<Plugin*>& PrivateGetPluginList();

// A settings file "<name>.xml" ("config.xml" for a null or empty name) in
// the module's settings folder; the caller deletes it. Null without a
// module context.
HLV1API_EXPORT IConfig* PrivateLoadConfig(const wchar_t* name, MODULE* module);
// The module's settings folder, owned by its context.
HLV1API_EXPORT const wchar_t* PrivateConfigPath(MODULE* module);
HLV1API_EXPORT void PrivateLoadDataInfo(wxXmlNode& node, DataInfo& info);
HLV1API_EXPORT void PrivateSaveDataInfo(const DataInfo& info, wxXmlNode& node);
HLV1API_EXPORT HLVRESULT PrivateUnpremultiplyBitmap(UI::Bitmap& bitmap);
// A picture relative to the module's folder, else to the program folder,
// scaled by the display factor. Never changes the working directory.
HLV1API_EXPORT HLVRESULT PrivateLoadImage(const wxString& path, UI::Image& image, MODULE* module);

HLV1API_EXPORT const wchar_t* PrivateVerStringCore();
HLV1API_EXPORT const wchar_t* PrivateVerStringHost();
HLV1API_EXPORT const VERSION& PrivateVerCodeAPI();
HLV1API_EXPORT int PrivateGetPreferLanguage();
HLV1API_EXPORT wxString PrivateGetPreferLangName();

// File operations with progress and a replace/skip/cancel prompt per
// conflict. S_OK when done (also when nothing was to do), negative on a
// failure or when the user cancelled. Paths use "/" and compare exactly.
HLV1API_EXPORT HLVRESULT PrivateMoveFiles(UI::Window* owner, const wxArrayString& paths, const wxString& folder);
HLV1API_EXPORT HLVRESULT PrivateCopyFiles(UI::Window* owner, const wxArrayString& paths, const wxString& folder);
// Into the desktop's trash, never deleted for good.
HLV1API_EXPORT HLVRESULT PrivateDeleteFiles(UI::Window* owner, const wxArrayString& paths);
// Ask for a name and create a file (a name with ".") or a folder in
// `folder`; `name` holds the entered text afterwards. True when created.
HLV1API_EXPORT bool PrivateCreateFileDialog(UI::Window* owner, const wxString& folder, wxString& name);
// Ask for a new name of `path` (which lies in `folder`) and rename it
// there. True when renamed, or when the name did not change.
HLV1API_EXPORT bool PrivateRenameFileDialog(UI::Window* owner, const wxString& path, const wxString& folder,
                                            wxString& name);
// Asks the desktop's file manager to show the file's properties; false
// when none answers.
HLV1API_EXPORT bool PrivateFilePropertiesDialog(UI::Window* owner, const wxString& path);

// Opens the user manual in the system language, else in English; E_FAIL
// with the warning overlay when there is none.
HLV1API_EXPORT HLVRESULT PrivateGuideline(UI::Window* owner);

}  // namespace Helvar

extern "C" {
// The data picker, modal: S_OK with the record filled on OK, S_FALSE with
// the record as it was otherwise.
HLV1API_EXPORT HLVRESULT Hlv1PickData(wxWindow* parent, Helvar::DataInfo* info);
}
