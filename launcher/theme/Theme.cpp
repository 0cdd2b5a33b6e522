/*
 * Loads the theme's pictures, runs the launcher menu through its life and makes the message boxes.
 * CreateLauncher has to succeed first: without a menu, showing, hiding and saving answer E_FAIL.
 * The current theme is one borrowed pointer shared by all themes, set before a menu is built
 * because the items read their pictures through it. LoadImages also writes picture sizes into
 * g_layout, so loading one theme changes the layout for the whole program.
 */
#include "launcher/theme/Theme.h"

#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ObjectFactory.h"
#include "helvar/Resources.h"
#include "helvar/ThemeManager.h"
#include "helvar/Utils.h"
#include "helvar/api/MenuBase.h"
#include "helvar/ui/Window.h"
#include "launcher/boxes/NoticeBox.h"
#include "launcher/boxes/QuestionBox.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/theme/LaunchPoint.h"
#include "launcher/theme/LayoutMetrics.h"

namespace zaq {

using Helvar::E_FAIL;
using Helvar::S_OK;

namespace {

Theme* g_current = nullptr;

// Both Yes (0x2) and No (0x8).
constexpr std::int32_t kYesNo = 0xA;

wxString ProgramFolder() {
  const Helvar::Utils* utils = Helvar::Utils::GetInstance();
  return utils ? utils->GetAppPath() : wxString();
}

template <class Box>
Helvar::UI::Window* HandOut(Box* box) {
  if (!box) return nullptr;
  Helvar::UI::Window* window = box->GetWindow();
  // The window gains the caller's reference before the box gives up its own, so the returned
  // pointer is held throughout the release.
  if (window) window->AddRef();
  // The box lives on as its window's handler.
  box->Release();
  return window;
}

}  // namespace

const Helvar::OBJECT_INFO Theme::STATIC_OBJECT_INFO = {
    {0, 2, 1, 27900}, HLV_ID_CTheme, HLV_ID_OTheme, {1, 0, 0, 0}, L"Theme", L"ZAQ Theme Component", nullptr};

Theme* CurrentTheme() { return g_current; }

void RegisterThemeFactory(Helvar::ObjectManager& objects) {
  using Factory = Helvar::ObjectFactoryT<Helvar::ObjectT<Theme>>;
  Helvar::IObjectFactory* factory = Helvar::NewObject<Factory>();
  if (!factory) return;
  const Helvar::OBJECT_INFO* info = factory->GetInfo();
  objects.Register(&HLV_MODULE, info->classId, info->objectId, factory);
  // Drops the reference made here; the manager's own keeps the factory alive.
  factory->Release();
}

Theme::Theme() : Theme(ProgramFolder()) {}

Theme::Theme(const wxString& path) : ThemeBase(path) {}

Theme::~Theme() {
  if (menu_) menu_->Destroy();
  // The pointer holds no reference, so it must not outlast the theme; another theme that has since
  // become current is left in place.
  if (g_current == this) g_current = nullptr;
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT, L"Theme",
                                L"Theme");
}

HLVRESULT Theme::QueryInterface(const Helvar::UID& iid, void** out) {
  // Both identifiers answer with the same ITheme pointer, so callers have to cast the result back
  // through ITheme.
  return Helvar::AnswerQuery(iid, out,
                             {{HLV_ID_ITheme, static_cast<Helvar::ITheme*>(this)},
                              {HLV_ID_IUnknown, static_cast<Helvar::ITheme*>(this)}});
}

HLVRESULT Theme::GetPreview(const Helvar::UI::Size&, wxBitmap& out) {
  // The picture comes back at its own size; the requested area is not used.
  const Helvar::UI::Bitmap preview = LoadThemePicture(GetPath() + "/Images/etc/preview.png");
  if (!preview.IsOk()) return E_FAIL;
  out = preview.ToWxBitmap();
  return S_OK;
}

Helvar::UI::Window* Theme::CreateMessageBox(Helvar::UI::Window* parent, const wchar_t* caption, const wchar_t* text,
                                            std::int32_t style) {
  // Both bits must be set: 0x2 alone masks to 0x2, not 0xA, and gets the plain box.
  if ((style & kYesNo) != kYesNo) return HandOut(Helvar::NewObject<NoticeBox>(parent, caption, text, style));
  if (!g_current) return nullptr;
  return HandOut(Helvar::NewObject<QuestionBox>(parent, caption, text, style));
}

void Theme::LoadImages() {
  images_.Load(GetPath());
  auto follow = [](Helvar::UI::Rect& rect, const Helvar::UI::Bitmap& picture) {
    // A picture that failed to load leaves the rectangle at its last size; the position is never
    // touched.
    if (!picture.IsOk()) return;
    rect.width = picture.GetWidth();
    rect.height = picture.GetHeight();
  };
  follow(g_layout.launcherItem, images_[Image::BtnNormal]);
  follow(g_layout.listItem, images_[Image::ListNormal]);
  follow(g_layout.trayButton, images_[Image::IconHelpNormal]);
}

HLVRESULT Theme::CreateLauncher(wxXmlNode* menu) {
  // Runs before the null check, so even a call that fails for want of a menu element refreshes the
  // pictures.
  LoadImages();
  if (!menu) return E_FAIL;
  if (LauncherMenu* old = menu_) {
    // Cleared first, so menu_ never names a menu that is being destroyed.
    menu_ = nullptr;
    old->Destroy();
  }
  // The items take their pictures from the current theme while they load.
  Theme* const previous = g_current;
  g_current = this;
  menu_ = LauncherMenu::Create(menu);
  if (!menu_) {
    // Only the current theme is restored. The old menu is already gone, so this theme has none
    // until a later call succeeds.
    g_current = previous;
    return E_FAIL;
  }
  return S_OK;
}

HLVRESULT Theme::SaveLauncher(wxXmlNode* root, Helvar::ThemeManager* saver) {
  // An unchanged menu also answers E_FAIL, so that result alone does not mean that writing failed.
  if (!menu_ || !root || !saver || !Helvar::UI::MenuBase::IsModified()) return E_FAIL;
  wxXmlNode* node = menu_->LinkNode();
  if (!node) return E_FAIL;
  root->AddChild(node);
  const bool saved = saver->SaveLauncher(root);
  // The node is only lent to root for the save. It is taken out before the result is looked at, so
  // success and failure both leave root without it.
  root->RemoveChild(menu_->BreakNode());
  if (!saved) {
    Helvar::Log::INSTANCE.Message(Helvar::LOG::WARNING, Helvar::Log::TAG_CORE, L"%s",
                                  L"Launcher layout not saved; the changes are kept for the next try.");
    return E_FAIL;
  }
  Helvar::UI::MenuBase::MarkModified(false);
  return S_OK;
}

HLVRESULT Theme::ShowLauncher(Helvar::UI::Window* rootWindow, const Helvar::UI::Rect& displaySpace,
                              Helvar::UI::Point& launchPoint) {
  if (!menu_) return E_FAIL;
  // Written back to the caller, who sees the adjusted point and not the one passed in.
  launchPoint = ClampLaunchPoint(launchPoint, displaySpace, HLV_FACTOR_SCALE);
  menu_->Popup(rootWindow, launchPoint);
  return S_OK;
}

HLVRESULT Theme::HideLauncher() {
  if (!menu_) return E_FAIL;
  menu_->Dismiss();
  return S_OK;
}

}  // namespace zaq
