/*
 * Builds a column of image buttons in a window of its own and animates it in and out. ShowMenu and
 * HideMenu both clear the one animator, queue their steps and start it; when it stops,
 * OnAnimatorStop hides the window only if shown_ is false. So shown_ tells what is wanted, not
 * what is visible: it is already false while the menu fades out. Losing the focus reaches HideMenu
 * through HandleMessage.
 */
#include "plugins/imagewidget/menu/WidgetMenu.h"

#include <new>

#include "helvar/Identifiers.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/View.h"
#include "helvar/ui/WidgetSteps.h"
#include "helvar/ui/Window.h"
#include "plugins/imagewidget/menu/EaseOutStep.h"
#include "plugins/imagewidget/module/Messages.h"
#include "plugins/imagewidget/plugin/ImageWidgetPlugin.h"
#include "ui/view/Hold.h"

namespace ImageWidget {

using namespace Helvar;
using namespace Helvar::UI;

namespace {

struct ButtonRow {
  const wchar_t* name;
  MENU_COMMAND::ID id;
  BUTTON_IMAGE::ID image;
};

// The order is the position from top to bottom. Remove has to stay last, since Build leaves out
// the gap after it by its id.
constexpr ButtonRow kButtons[] = {{L"Search View", MENU_COMMAND::SEARCH, BUTTON_IMAGE::SEARCH},
                                  {L"Add View", MENU_COMMAND::ADD, BUTTON_IMAGE::ADD},
                                  {L"Pin View", MENU_COMMAND::PIN, BUTTON_IMAGE::PIN},
                                  {L"Lock View", MENU_COMMAND::LOCK, BUTTON_IMAGE::LOCK},
                                  {L"Remove View", MENU_COMMAND::REMOVE, BUTTON_IMAGE::REMOVE}};

// Between two buttons, in pixels at every display factor.
constexpr int kButtonGap = 9;

}  // namespace

WidgetMenu* WidgetMenu::Create(ImageWidgetPlugin* plugin) {
  WidgetMenu* menu = new (std::nothrow) WidgetMenu(plugin);
  if (menu) menu->Build();
  return menu;
}

WidgetMenu::WidgetMenu(ImageWidgetPlugin* plugin)
    : plugin_(plugin), window_(nullptr), view_(nullptr), animator_(nullptr), shown_(false) {
  if (plugin_) plugin_->AddRef();
}

void WidgetMenu::Build() {
  window_ = Hlv1CreateWindow(nullptr, Point{0, 0}, Size{0, 0}, L"Menu Window", &g_module);
  view_ = Hlv1CreateView(Rect{0, 0, 0, 0}, L"Menu View", -1, nullptr, &g_module);
  animator_ = Hlv1CreateAnimator(this, &g_module);
  if (!window_) return;
  int y = 0;
  for (const ButtonRow& row : kButtons) {
    if (!view_ || !plugin_) break;
    const Bitmap& normal = plugin_->GetImage(row.image, false);
    const Bitmap& hover = plugin_->GetImage(row.image, true);
    const Size size = normal.GetSize();
    ImageButton* button = ImageButton::CreateInstance(view_, Rect{0, y, size.width, size.height}, row.name, row.id,
                                                      &g_module);
    if (!button) continue;
    button->SetIcon(normal, hover, hover);
    button->Release();  // the menu view keeps the button
    // With images 40 pixels high the rows start at 0, 49, 98, 147 and 196, and the window becomes
    // 236 high. A button that could not be made takes no room.
    y += size.height + (row.id == MENU_COMMAND::REMOVE ? 0 : kButtonGap);
  }
  const int width = plugin_ ? plugin_->GetImage(BUTTON_IMAGE::REMOVE, false).GetSize().width : 0;
  window_->SetSize(Size{width, y});
  window_->SetContentView(view_, false);
  window_->SetMessageHandler(this);
}

WidgetMenu::~WidgetMenu() {
  // Goes first, as its steps borrow the window and the buttons.
  if (animator_) animator_->Destroy();
  if (view_) view_->Release();
  if (window_) window_->Release();
  if (plugin_) plugin_->Release();
}

HLVRESULT WidgetMenu::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)},
                      {HLV_ID_IAnimateListener, static_cast<IAnimateListener*>(this)},
                      {HLV_ID_IUnknown, static_cast<IMessageHandler*>(this)}});
}

void WidgetMenu::ShowMenu(const Point& position) {
  if (!window_ || !view_ || !animator_) return;
  animator_->ClearAnimate();
  for (unsigned k = 0; View* button = view_->GetView(k, 0); ++k) {
    Rect rect;
    button->GetRect(rect);
    // Lifts the button until its lower edge meets the view's top: at y 49 and height 40 the offset
    // is -89.
    const float hidden = -static_cast<float>(rect.y + rect.height);
    button->SetTranslateY(hidden);
    // k = 0 waits 500 and k = 4 waits 100, so higher indexes land first. k is unsigned: past 5 the
    // delay would wrap to a huge value.
    auto* slide = new (std::nothrow) SlideAnimate(*button, hidden, 0.0f, 200, 500 - 100 * k);
    if (slide) animator_->AddAnimate(slide, false);
  }
  if (auto* fade = new (std::nothrow) AlphaAnimate(*window_, 0, 255, 600, 0)) animator_->AddAnimate(fade, false);
  window_->SetPosition(position);
  window_->SetAlpha(0);
  window_->Show(true);
  // Focused, so that a click anywhere else takes the menu away.
  window_->Focus();
  shown_ = true;
  animator_->Start();
  Hlv1Sound(0, SOUND::MessagePopup);
}

void WidgetMenu::HideMenu() {
  if (!window_) return;
  // Without an animator no stop would arrive to hide the window, so it is hidden here at once.
  if (!animator_) {
    shown_ = false;
    window_->Show(false);
    return;
  }
  // Cleared while shown_ is still true: a stop reported from within this call would leave the
  // window up for the fade.
  animator_->ClearAnimate();
  shown_ = false;
  if (auto* fade = new (std::nothrow) AlphaAnimate(*window_, 255, 0, 200, 0)) animator_->AddAnimate(fade, false);
  animator_->Start();
}

void WidgetMenu::Destroy() {
  // Here and below, each member is nulled before its object is let go, so a call arriving
  // meanwhile meets null, and the destructor does not let go of it twice.
  if (Animator* animator = animator_) {
    animator_ = nullptr;
    animator->Destroy();
  }
  if (View* view = view_) {
    view_ = nullptr;
    view->Release();
  }
  if (Window* window = window_) {
    window_ = nullptr;
    window->Destroy();
  }
  if (ImageWidgetPlugin* plugin = plugin_) {
    plugin_ = nullptr;
    plugin->Release();
  }
  Release();
}

HLVRESULT WidgetMenu::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  if (!window_) return E_FAIL;
  Hold<IMessageHandler> self(this);
  if (message == msg::kKillFocus && shown_) HideMenu();
  // Tested again, because window_ is null if the menu was taken down while HideMenu ran.
  return window_ ? window_->HandleMessage(message, w, l) : E_FAIL;
}

void WidgetMenu::OnAnimatorStop(bool) {
  if (!shown_ && window_) window_->Show(false);
}

}  // namespace ImageWidget
