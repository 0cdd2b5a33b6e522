#pragma once
// The interface of a theme: the object that draws the launcher's menu and
// the program's message boxes. Themes are object classes registered under
// HLV_ID_CTheme; the theme manager holds the active one.
#include <cstdint>

#include <wx/bitmap.h>
#include <wx/xml/xml.h>

#include "helvar/Unknown.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {

namespace UI {
class Window;
}

class ThemeManager;

// Interface id HLV_ID_ITheme. The slot order is part of the plug-in
// interface: never reorder.
class ITheme : public IUnknown {
 public:
  // Fills `out` with the theme's preview picture; `out` stays the null
  // bitmap when the theme has none. The result is not looked at.
  virtual HLVRESULT GetPreview(const UI::Size& previewArea, wxBitmap& out) = 0;
  // A message box window with one reference for the caller, or null.
  virtual UI::Window* CreateMessageBox(UI::Window* parent, const wchar_t* caption, const wchar_t* text,
                                       std::int32_t style) = 0;
  // Builds the launcher menu from the layout's menu element. On success the
  // theme keeps `menu` (the caller has detached it from the layout root);
  // negative refuses the layout, and the theme is then not used.
  virtual HLVRESULT CreateLauncher(wxXmlNode* menu) = 0;
  // When the menu changed since the last save: attaches the menu element
  // under `root`, asks `saver` to write `root`, detaches the element again
  // and forgets the change. Otherwise nothing happens and the result is a
  // failure.
  virtual HLVRESULT SaveLauncher(wxXmlNode* root, ThemeManager* saver) = 0;
  // Opens the menu inside `displaySpace` near `launchPoint`, which the
  // theme may move.
  virtual HLVRESULT ShowLauncher(UI::Window* rootWindow, const UI::Rect& displaySpace, UI::Point& launchPoint) = 0;
  // Starts the menu's hide animation.
  virtual HLVRESULT HideLauncher() = 0;
  virtual ~ITheme() = default;
};

}  // namespace Helvar
