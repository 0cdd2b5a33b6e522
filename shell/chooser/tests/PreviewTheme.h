#pragma once
// Themes for the chooser: each draws its preview in one colour (or has
// none) and takes any layout. Registered under fixed ids.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <cstdint>

#include "helvar/ITheme.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ObjectManager.h"

namespace Helvar {
namespace test {

// The id of fake theme n: 5EC70000-0000-0000-0000-0000000000nn.
inline UID PreviewThemeId(std::uint8_t n) {
  UID id{};
  id.Data1 = 0x5EC70000;
  id.Data4[7] = n;
  return id;
}

class PreviewTheme final : public ITheme {
 public:
  explicit PreviewTheme(std::uint32_t rgb) : rgb_(rgb) {}
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_ITheme, static_cast<ITheme*>(this)}, {HLV_ID_IUnknown, static_cast<ITheme*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // 0: no preview.
  HLVRESULT GetPreview(const UI::Size& area, wxBitmap& out) override {
    if (rgb_ == 0) return E_FAIL;
    wxImage image(area.width, area.height);
    image.SetRGB(wxRect(0, 0, area.width, area.height), (rgb_ >> 16) & 0xFF, (rgb_ >> 8) & 0xFF, rgb_ & 0xFF);
    out = wxBitmap(image);
    return S_OK;
  }
  UI::Window* CreateMessageBox(UI::Window*, const wchar_t*, const wchar_t*, std::int32_t) override { return nullptr; }
  // A theme that accepts the launcher's menu owns it; a preview shows none.
  HLVRESULT CreateLauncher(wxXmlNode* menu) override {
    delete menu;
    return S_OK;
  }
  HLVRESULT SaveLauncher(wxXmlNode*, ThemeManager*) override { return S_OK; }
  HLVRESULT ShowLauncher(UI::Window*, const UI::Rect&, UI::Point&) override { return S_OK; }
  HLVRESULT HideLauncher() override { return S_OK; }

 private:
  ~PreviewTheme() override = default;
  std::uint32_t rgb_;
  std::uint32_t refs_ = 1;
};

class PreviewThemeFactory final : public FactoryT<&HLV_MODULE> {
 public:
  PreviewThemeFactory(std::uint8_t n, std::uint32_t rgb)
      : rgb_(rgb), info_{{1, 0, 0, 0}, HLV_ID_CTheme, PreviewThemeId(n), {1, 0, 0, 0}, L"Preview", L"A test theme",
                         nullptr} {}
  using FactoryT::CreateInstance;
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) override {
    auto* theme = new PreviewTheme(rgb_);
    const HLVRESULT result = theme->QueryInterface(iid, out);
    theme->Release();
    return result;
  }
  const OBJECT_INFO* GetInfo() override { return &info_; }

  // Registers `count` themes 1..count with the colours given (0: no preview).
  static bool RegisterThemes(const std::uint32_t* colours, int count) {
    for (int i = 0; i < count; ++i) {
      auto* factory = new PreviewThemeFactory(static_cast<std::uint8_t>(i + 1), colours[i]);
      const UID id = PreviewThemeId(static_cast<std::uint8_t>(i + 1));
      const bool ok = ObjectManager::INSTANCE->Register(&HLV_MODULE, HLV_ID_CTheme, id, factory) == S_OK;
      factory->Release();
      if (!ok) return false;
    }
    return true;
  }

 private:
  std::uint32_t rgb_;
  OBJECT_INFO info_;
};

}  // namespace test
}  // namespace Helvar
