#include "shell/widgets/LauncherWidget.h"

#include <cmath>

#include "helvar/Identifiers.h"
#include "helvar/Unknown.h"
#include "helvar/Resources.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "platform/window/Stacking.h"
#include "shell/popups/ProgramPictures.h"
#include "shell/widgets/LauncherMenu.h"
#include "shell/widgets/LauncherWidgetHost.h"
#include "ui/window/MessageNumbers.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {

namespace {

constexpr UINT kLButtonUp = 514;
constexpr int kWidgetLevel = 2000;

constexpr const char* kKinds[] = {"menu", "close"};
constexpr const char* kStates[] = {"normal", "hover", "press"};

wxString PicturePath(const wxString& folder, const char* kind, const char* state) {
  return folder + "/Images/icon/" + kind + "_" + state + ".png";
}

Bitmap Picture(const wxString& folder, const char* kind, const char* state) {
  return LoadScaledPicture(PicturePath(folder, kind, state));
}

// The widgets' distance from the launcher's edges, truncated once.
int Margin() {
  static const int margin = static_cast<int>(std::trunc(32 * HLV_FACTOR_SCALE));
  return margin;
}

}  // namespace

std::vector<wxString> LauncherWidget::PicturePaths(const wxString& programFolder) {
  std::vector<wxString> paths;
  for (const char* kind : kKinds)
    for (const char* state : kStates) paths.push_back(PicturePath(programFolder, kind, state));
  return paths;
}

LauncherWidget::LauncherWidget(Kind kind, LauncherWidgetHost& host, const wxString& programFolder)
    : kind_(kind), host_(host), pictures_(!programFolder.empty()) {
  if (!pictures_) return;
  const char* name = kKinds[kind == Kind::kMenu ? 0 : 1];
  normal_ = Picture(programFolder, name, kStates[0]);
  hover_ = Picture(programFolder, name, kStates[1]);
  press_ = Picture(programFolder, name, kStates[2]);
}

void LauncherWidget::Build() {
  if (window_) return;
  const bool menu = kind_ == Kind::kMenu;
  // The window is made at the picture's size: its canvas keeps the size
  // it was made with.
  const Size size{normal_.GetWidth(), normal_.GetHeight()};
  window_ = Window::CreateInstance(nullptr, Point{0, 0}, size,
                                   menu ? L"Launcher Menu Widget Window" : L"Launcher Close Widget Window", &HLV_MODULE);
  if (!window_) return;
  if (pictures_) {
    window_->SetOrderZ(kWidgetLevel);
    if (ImageButton* button = ImageButton::CreateInstance(nullptr, Rect{0, 0, size.width, size.height},
                                                          menu ? L"Menu Button" : L"Close Button", -1, &HLV_MODULE)) {
      window_->SetContentView(button->GetView(), true);
      // The picture is the whole window: copied, so the window's erase of
      // its content view cannot wipe it.
      button->SetFill(true);
      button->SetIcon(normal_, hover_, press_);
      button_ = button;
      button->Release();
    }
  }
  if (WindowImpl* impl = window_->GetImplWindow()) hlv::platform::SetFocusOnMap(*impl, false);
  window_->SetMessageHandler(this);
}

LauncherWidget::~LauncherWidget() {
  if (!window_) return;
  window_->SetMessageHandler(nullptr);
  // Destroy drops our reference.
  window_->Destroy();
}

HLVRESULT LauncherWidget::QueryInterface(const UID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  if (iid == HLV_ID_IUnknown || iid == HLV_ID_IMessageHandler) {
    *out = static_cast<IMessageHandler*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HLVRESULT LauncherWidget::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  if (!window_) return E_FAIL;
  if (kind_ == Kind::kClose) {
    if (message == kLButtonUp && host_.IsIdle()) host_.HideLauncher();
    return window_->HandleMessage(message, w, l);
  }
  if (message != kLButtonUp || g_modal_reference) return window_->HandleMessage(message, w, l);
  // The menu's loop runs inside this call: the window must outlive it.
  window_->AddRef();
  const HLVRESULT result = window_->HandleMessage(message, w, l);
  RunLauncherMenu(host_);
  // The menu held the pointer, so the leave never came. The window hears it
  // now and lets the hovered button go, or the pointer's next entry would
  // not light it; the button looks normal even where its hover came from
  // the click alone, the pointer not having moved since the window last
  // heard of it.
  window_->HandleMessage(wm::kMouseLeft, 0, static_cast<LPARAM>(-1));
  if (button_) button_->SetState(ImageButton::NORMAL);
  window_->Release();
  return result;
}

void LauncherWidget::ShowAt(const Point& position) {
  Build();
  if (!window_) return;
  window_->SetPosition(position);
  window_->Show(true);
}

void LauncherWidget::Hide() {
  if (window_) window_->Show(false);
}

void LauncherWidgets::Build() {
  menu_.Build();
  close_.Build();
}

void LauncherWidgets::Show(const Rect& launcher, bool touchFriendly) {
  Build();
  menu_.ShowAt(Point{launcher.x + Margin(), launcher.y + Margin()});
  if (!touchFriendly || !close_.GetWindow()) return;
  Size size;
  close_.GetWindow()->GetSize(size);
  close_.ShowAt(Point{launcher.x + launcher.width - (size.width + Margin()), launcher.y + Margin()});
}

void LauncherWidgets::Hide() {
  menu_.Hide();
  close_.Hide();
}

}  // namespace UI
}  // namespace Helvar
