// uidemo: a window of the UI toolkit with a text, a picture and an opening
// animation (fade and grow), for a person to look at and for a screenshot
// test. --at MS pins the animation clock at MS after the start;
// --screenshot FILE writes the window's screen area and exits.
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/display.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <initializer_list>
#include <vector>

#include "DemoPictures.h"
#include "DemoSteps.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/UIManager.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/text/TextFlags.h"

namespace {

using namespace Helvar;
using namespace Helvar::UI;

constexpr Size kWindowSize{420, 240};
constexpr std::uint32_t kOpeningMs = 600;

std::uint32_t g_pinnedTick = 0;
std::uint32_t PinnedTick() { return g_pinnedTick; }

// Draws the demo's two lines of text over the view's area.
class Caption final : public UnknownImpl, public IEventHandler {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override { return UnknownImpl::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  HLVRESULT HandleEvent(Event& event) override {
    if (event.type != VIEW_EVENT::PAINT) return E_NOTIMPL;
    auto& paint = static_cast<PaintEvent&>(event);
    Canvas* canvas = paint.GetCanvas();
    if (!canvas) return E_FAIL;
    canvas->SetForegroundColor(Color{0xFFF2F5FFu});
    canvas->Draw(L"Helvar UI toolkit", Rect{0, 0, 236, 40}, TEXT::SINGLE_LINE, paint.alpha);
    canvas->SetForegroundColor(Color{0xFF9DB0D8u});
    canvas->Draw(L"Text, pictures and animation\ndrawn on one canvas and\npushed with per-pixel alpha.",
                 Rect{0, 40, 236, 90}, 0, paint.alpha);
    return S_OK;
  }
};

// Ends the program when the window is closed.
class CloseToExit final : public UnknownImpl, public IMessageHandler {
 public:
  explicit CloseToExit(Window* window) : window_(window) {}
  HLVRESULT QueryInterface(const UID& iid, void** out) override { return UnknownImpl::QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return UnknownImpl::AddRef(); }
  std::uint32_t Release() override { return UnknownImpl::Release(); }
  HLVRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override {
    if (message == 16) {
      wxTheApp->ExitMainLoop();
      return S_OK;
    }
    return window_->HandleMessage(message, w, l);
  }

 private:
  Window* window_;  // outlives the handler it holds
};

class Demo : public wxApp {
 public:
  void OnInitCmdLine(wxCmdLineParser& parser) override {
    parser.AddOption("", "at", "pin the animation clock at MS after the start", wxCMD_LINE_VAL_NUMBER);
    parser.AddOption("", "screenshot", "write the window's screen area to FILE and exit");
  }
  bool OnCmdLineParsed(wxCmdLineParser& parser) override {
    pinned_ = parser.Found("at", &at_);
    parser.Found("screenshot", &screenshot_);
    return true;
  }

  bool OnInit() override {
    if (!wxApp::OnInit()) return false;
    if (!UIManager::Initial()) return false;
    if (pinned_) SetAnimatorTickSource(&PinnedTick);
    const wxRect area = wxDisplay(0u).GetClientArea();
    origin_ = Point{area.x + (area.width - kWindowSize.width) / 2, area.y + (area.height - kWindowSize.height) / 2};
    window_ = Window::CreateInstance(nullptr, origin_, kWindowSize, L"Helvar UI demo", &HLV_MODULE);
    if (!window_) return false;
    BuildContent();
    auto* closer = new CloseToExit(window_);
    window_->SetMessageHandler(closer);
    closer->Release();
    window_->SetAlpha(0);
    window_->Show(true);

    animator_ = Animator::CreateInstance(nullptr, &HLV_MODULE);
    animator_->AddAnimate(new demo::WindowFade(window_, kOpeningMs), false);
    animator_->AddAnimate(new demo::WindowGrow(window_, kOpeningMs), false);
    animator_->Start();
    if (pinned_) g_pinnedTick = static_cast<std::uint32_t>(at_);
    if (!screenshot_.empty()) CallAfter([this] { ShootWhenSettled(); });
    return true;
  }

  int OnExit() override {
    if (animator_) animator_->Destroy();
    if (window_) window_->Destroy();
    // Destroyed windows are freed from idle time; give it one turn.
    wxIdleEvent idle;
    Window::HandleIdle(idle);
    SetAnimatorTickSource(nullptr);
    UIManager::Cleanup();
    return wxApp::OnExit();
  }

 private:
  void BuildContent() {
    View* root = View::CreateInstance(Rect{0, 0, kWindowSize.width, kWindowSize.height}, L"root", 1, nullptr,
                                      &HLV_MODULE);
    root->SetDrawable(demo::DrawPanel(kWindowSize.width, kWindowSize.height, 18));
    View* orb = View::CreateInstance(Rect{32, 64, 112, 112}, L"orb", 2, nullptr, &HLV_MODULE);
    orb->SetDrawable(demo::DrawOrb(112));
    root->AddView(orb, 0);
    orb->Release();
    View* caption = View::CreateInstance(Rect{168, 64, 236, 130}, L"caption", 3, nullptr, &HLV_MODULE);
    auto* painter = new Caption();
    caption->SetEventHandler(painter);
    painter->Release();
    root->AddView(caption, 0);
    caption->Release();
    window_->SetContentView(root, false);
    root->Release();
  }

  // Two captures of the screen area that agree and show more than the bare
  // root mean the compositor has shown the window's last frame; then the
  // second one is kept.
  void ShootWhenSettled() {
    const wxString geometry = wxString::Format("%dx%d+%d+%d", kWindowSize.width, kWindowSize.height, origin_.x,
                                               origin_.y);
    const wxString first = screenshot_ + ".previous.png";
    for (int attempt = 0; attempt < 100; ++attempt) {
      wxYield();
      wxMilliSleep(100);
      Capture(geometry, first);
      Capture(geometry, screenshot_);
      if (Run({"compare", "-metric", "AE", first, screenshot_, "null:"}) == 0 && ShowsMoreThanOneColour(screenshot_))
        break;
    }
    wxRemoveFile(first);
    ExitMainLoop();
  }

  static bool ShowsMoreThanOneColour(const wxString& file) {
    wxArrayString output, errors;
    long count = 0;
    return wxExecute("identify -format %k \"" + file + "\"", output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS) == 0 &&
           !output.empty() && output[0].ToLong(&count) && count > 1;
  }

  // Runs a program with these arguments (no shell); its exit status.
  static long Run(std::initializer_list<wxString> arguments) {
    std::vector<wxCharBuffer> texts;
    for (const wxString& argument : arguments) texts.push_back(argument.utf8_str());
    std::vector<const char*> argv;
    for (const auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_SYNC | wxEXEC_NOEVENTS);
  }
  static void Capture(const wxString& geometry, const wxString& file) {
    Run({"import", "-window", "root", "-crop", geometry, "+repage", "png32:" + file});
  }

  bool pinned_ = false;
  long at_ = 0;
  wxString screenshot_;
  Point origin_{};
  Window* window_ = nullptr;
  Animator* animator_ = nullptr;
};

}  // namespace

wxIMPLEMENT_APP(Demo);
