#include "launcher/theme/Theme.h"

#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ObjectFactory.h"
#include "helvar/Utils.h"
#include "helvar/ui/Window.h"
#include "launcher/boxes/NoticeBox.h"
#include "launcher/boxes/QuestionBox.h"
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
  factory->Release();
}

Theme::Theme() : Theme(ProgramFolder()) {}

Theme::Theme(const wxString& path) : ThemeBase(path) {}

Theme::~Theme() {
  delete menu_;
  if (g_current == this) g_current = nullptr;
  Helvar::Log::INSTANCE.Message(Helvar::LOG::VERBOSE, Helvar::Log::TAG_DESTRUCT, Helvar::Log::FMT_DESTRUCT, L"Theme",
                                L"Theme");
}

HLVRESULT Theme::QueryInterface(const Helvar::UID& iid, void** out) {
  return Helvar::AnswerQuery(iid, out,
                             {{HLV_ID_ITheme, static_cast<Helvar::ITheme*>(this)},
                              {HLV_ID_IUnknown, static_cast<Helvar::ITheme*>(this)}});
}

HLVRESULT Theme::GetPreview(const Helvar::UI::Size&, wxBitmap& out) {
  const Helvar::UI::Bitmap preview = LoadThemePicture(GetPath() + "/Images/etc/preview.png");
  if (!preview.IsOk()) return E_FAIL;
  out = preview.ToWxBitmap();
  return S_OK;
}

Helvar::UI::Window* Theme::CreateMessageBox(Helvar::UI::Window* parent, const wchar_t* caption, const wchar_t* text,
                                            std::int32_t style) {
  if ((style & kYesNo) != kYesNo) return HandOut(Helvar::NewObject<NoticeBox>(parent, caption, text, style));
  if (!g_current) return nullptr;
  return HandOut(Helvar::NewObject<QuestionBox>(parent, caption, text, style));
}

void Theme::LoadImages() {
  images_.Load(GetPath());
  auto follow = [](Helvar::UI::Rect& rect, const Helvar::UI::Bitmap& picture) {
    if (!picture.IsOk()) return;
    rect.width = picture.GetWidth();
    rect.height = picture.GetHeight();
  };
  follow(g_layout.launcherItem, images_[Image::BtnNormal]);
  follow(g_layout.listItem, images_[Image::ListNormal]);
  follow(g_layout.trayButton, images_[Image::IconHelpNormal]);
}

HLVRESULT Theme::CreateLauncher(wxXmlNode* menu) {
  LoadImages();
  if (!menu) return E_FAIL;
  delete menu_;
  menu_ = menu;
  g_current = this;
  return S_OK;
}

HLVRESULT Theme::SaveLauncher(wxXmlNode*, Helvar::ThemeManager*) { return E_FAIL; }

HLVRESULT Theme::ShowLauncher(Helvar::UI::Window*, const Helvar::UI::Rect&, Helvar::UI::Point&) { return E_FAIL; }

HLVRESULT Theme::HideLauncher() { return E_FAIL; }

}  // namespace zaq
