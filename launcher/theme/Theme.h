#pragma once
// The program's default theme: the object the theme manager creates (from
// the factory the program registers) to draw the launcher menu and the
// message boxes. It owns the theme's pictures, which every window of the
// program draws with, and the launcher menu. UI thread only.
#include <cstdint>

#include "helvar/ITheme.h"
#include "helvar/ObjectManager.h"
#include "helvar/api/ThemeBase.h"
#include "launcher/theme/ThemeImages.h"

namespace zaq {

class LauncherMenu;

class Theme : public Helvar::UI::ThemeBase {
 public:
  static const Helvar::OBJECT_INFO STATIC_OBJECT_INFO;

  // The program folder is the theme's folder (empty before the core's
  // utilities exist).
  Theme();
  explicit Theme(const wxString& path);
  ~Theme() override;

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;

  // "Images/etc/preview.png"; `out` is untouched when it does not load.
  HLVRESULT GetPreview(const Helvar::UI::Size& previewArea, wxBitmap& out) override;
  // A Yes/No box when the style has both Yes (0x2) and No (0x8), else the
  // plain box; the window comes with one reference for the caller. Null
  // for a Yes/No box without a current theme: it could not be answered.
  Helvar::UI::Window* CreateMessageBox(Helvar::UI::Window* parent, const wchar_t* caption, const wchar_t* text,
                                       std::int32_t style) override;
  // Reloads the pictures and builds the launcher menu from the layout's
  // menu element, which the menu then keeps. This theme is current while
  // the menu is built and stays current only when it was built: a failure
  // leaves the current theme as it was.
  HLVRESULT CreateLauncher(wxXmlNode* menu) override;
  // Writes the layout through `saver` when the menu changed since the last
  // save. The change is forgotten only once it is on disk; otherwise it is
  // kept (the next hide tries again) and the answer is E_FAIL.
  HLVRESULT SaveLauncher(wxXmlNode* root, Helvar::ThemeManager* saver) override;
  // Moves `launchPoint` away from the edges of `displaySpace` and pops the
  // menu up there under `rootWindow`.
  HLVRESULT ShowLauncher(Helvar::UI::Window* rootWindow, const Helvar::UI::Rect& displaySpace,
                         Helvar::UI::Point& launchPoint) override;
  HLVRESULT HideLauncher() override;

  // Supplied by the object wrapper.
  virtual Helvar::MODULE* GetModule() const = 0;
  virtual std::int32_t GetRefCount() const = 0;

  // Empty when the picture did not load; for the boxes' backgrounds see
  // GetBoxBackground.
  const Helvar::UI::Bitmap& GetImage(Image image) const { return images_[image]; }
  // Read for each box (ThemeImages::BoxBackground).
  Helvar::UI::Bitmap GetBoxBackground(Image image) const { return images_.BoxBackground(image); }
  // The launcher menu (borrowed); null before CreateLauncher.
  LauncherMenu* GetLauncherMenu() const { return menu_; }
  // Reloads every picture; the item rectangles follow the button pictures.
  void LoadImages();

 private:
  ThemeImages images_;
  LauncherMenu* menu_ = nullptr;
};

// The theme that last built the launcher menu, or null. Every window of the
// program takes its pictures from it and draws none without it.
Theme* CurrentTheme();

// Registers the theme's factory with the object manager (which keeps its
// own reference).
void RegisterThemeFactory(Helvar::ObjectManager& objects);

}  // namespace zaq
