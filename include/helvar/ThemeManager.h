#pragma once
// The holder of the active theme and of the launcher layout: creates the
// theme, hands it the layout read from "Launcher.xml" in the program folder
// and writes the layout back when the theme reports a change. UI thread only.
#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/vector.h>

#include "helvar/Uid.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"

class wxXmlNode;

namespace Helvar {

class ITheme;

// One installed theme as the theme chooser shows it.
struct ThemeEntry {
  UID objectId;
  wxString name;
  wxString description;
  wxBitmap preview;  // the null bitmap when the theme has none
};

class HELVAR_EXPORT ThemeManager {
 public:
  // Null before Initial and after Cleanup.
  static ThemeManager* INSTANCE;
  static ThemeManager* GetInstance() { return INSTANCE; }
  // A second call replaces the manager (and drops its theme and layout).
  static bool Initial();
  static void Cleanup();

  // Themes call back here (the first slot): writes `root` as the layout
  // file. The old file stays whole when the write fails; false then.
  virtual bool SaveLauncher(wxXmlNode* root);
  virtual ~ThemeManager();

  // Creates the theme `themeId` (HLV_ID_NULL: the first registered theme
  // that creates) and hands it the layout; the previous theme and layout
  // stay active unless both the theme and the layout are accepted.
  bool LoadTheme(const UID& themeId);
  // Appends an entry for each registered theme that creates; true also
  // when none does.
  bool ListThemes(const UI::Size& previewArea, wxVector<ThemeEntry>& list);

  // The active theme (no reference added) and the layout's root element
  // "Launcher" (owned by the manager); null until a theme loaded.
  ITheme* GetTheme() const { return theme_; }
  wxXmlNode* GetLayoutRoot() const { return layout_root_; }

 private:
  ThemeManager() = default;
  ThemeManager(const ThemeManager&) = delete;
  ThemeManager& operator=(const ThemeManager&) = delete;

  ITheme* theme_ = nullptr;
  wxXmlNode* layout_root_ = nullptr;
};

}  // namespace Helvar
