/*
 * Gives theme tests a scratch program folder, a clock they set by hand and a theme, and checks
 * that each test leaves no objects behind. ThemeFixture stores the module's two object counters
 * before it makes anything and compares them once its own wiring is undone. CurrentThemeFixture
 * wraps its theme inside that span: the base SetUp runs first and the base TearDown last, so a
 * theme that outlives its release shows up in the count.
 */
#include "launcher/tests/ThemeTestSupport.h"

#include <wx/app.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <filesystem>

#include "helvar/Identifiers.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ui/Window.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/font/FontEngine.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace fs = std::filesystem;

namespace zaq {
namespace test {

namespace {

std::uint32_t g_clock = 0;
std::uint32_t Clock() { return g_clock; }

}  // namespace

ThemeFolder::ThemeFolder() {
  if (root_.path().empty()) ADD_FAILURE() << "no temporary folder";
  path_ = root_.path() + "/program";
  fs::create_directories(path_);
  const char* program = std::getenv("HLV_PROGRAM_DIR");
  if (!program) ADD_FAILURE() << "HLV_PROGRAM_DIR is not set";
  else fs::copy(fs::path(program) / "Images", fs::path(path_) / "Images", fs::copy_options::recursive);
}

void ThemeFolder::Remove(const std::string& relative) { fs::remove(fs::path(path_) / relative); }

void ProgramFonts::SetUp() {
  const char* program = std::getenv("HLV_PROGRAM_DIR");
  ASSERT_TRUE(program && Helvar::UI::FontEngine::Initial(std::string(program) + "/Fonts"));
}

Theme* MakeTheme(const wxString& folder) {
  void* out = nullptr;
  Helvar::ObjectT<Theme>::Create(&HLV_MODULE, nullptr, HLV_ID_ITheme, &out, folder);
  // The void pointer holds an ITheme address, so it goes back to ITheme first; a direct cast to
  // Theme would skip any base class offset.
  return static_cast<Theme*>(static_cast<Helvar::ITheme*>(out));
}

void ThemeFixture::SetUp() {
  objects_ = HLV_MODULE.objects.load();
  uiObjects_ = HLV_MODULE.uiObjects.load();
  wxTheApp->Bind(wxEVT_IDLE, &Helvar::UI::Window::HandleIdle);
  Helvar::SoundManager::INSTANCE = &sounds;
  Helvar::UI::SetAnimatorTickSource(&Clock);
  g_clock = 1000;
  timer_ = new Helvar::UI::AnimatorTimer;
}

void ThemeFixture::TearDown() {
  // Windows are freed at idle, so this must run while the idle handler is still bound and before
  // the counters are compared.
  Helvar::UI::test::Pump();
  delete timer_;
  Helvar::UI::SetAnimatorTickSource(nullptr);
  Helvar::SoundManager::INSTANCE = nullptr;
  wxTheApp->Unbind(wxEVT_IDLE, &Helvar::UI::Window::HandleIdle);
  EXPECT_EQ(HLV_MODULE.objects.load(), objects_) << "themes, windows, views or animators left alive";
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects_) << "boxes, widgets or steps left alive";
}

void ThemeFixture::At(std::uint32_t elapsed) {
  // The time counts from the start, not from the last tick: At(100) then At(250) sets the clock to
  // 1100, then 1250.
  g_clock = 1000 + elapsed;
  timer_->Notify();
}

void CurrentThemeFixture::SetUp() {
  ThemeFixture::SetUp();
  theme_ = MakeTheme(folder_.WxPath());
  ASSERT_TRUE(theme_);
  ASSERT_EQ(theme_->CreateLauncher(new wxXmlNode(wxXML_ELEMENT_NODE, "menu")), Helvar::S_OK);
}

void CurrentThemeFixture::TearDown() {
  if (theme_) theme_->Release();
  ThemeFixture::TearDown();
}

}  // namespace test
}  // namespace zaq
