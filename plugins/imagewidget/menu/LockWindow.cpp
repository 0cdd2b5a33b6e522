/*
 * Builds a small toolkit window filled by one image button and registers the object as its message
 * handler, so that releasing the left mouse button there unlocks the owner. Build runs once from
 * Create; ShowAt can then place the window beside the widget as often as needed. The owner is held
 * by a reference until the destructor, while the window goes in Destroy or, failing that, in the
 * destructor.
 */
#include "plugins/imagewidget/menu/LockWindow.h"

#include <new>

#include "helvar/Identifiers.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/ui/ImageButton.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "plugins/imagewidget/module/Messages.h"
#include "plugins/imagewidget/widget/ImageWidget.h"
#include "plugins/imagewidget/widget/WidgetGeometry.h"
#include "ui/view/Hold.h"

namespace ImageWidget {

using namespace Helvar;
using namespace Helvar::UI;

LockWindow* LockWindow::Create(ImageWidget* owner, const Bitmap& image) {
  LockWindow* lock = new (std::nothrow) LockWindow(owner);
  if (lock) lock->Build(image);
  return lock;
}

LockWindow::LockWindow(ImageWidget* owner) : owner_(owner), window_(nullptr) {
  if (owner_) owner_->AddRef();
}

void LockWindow::Build(const Bitmap& image) {
  window_ = Hlv1CreateWindow(nullptr, Point{0, 0}, Size{0, 0}, L"Lock Window", &g_module);
  // The object is still handed out without a window; ShowAt, Destroy and HandleMessage each test
  // for that.
  if (!window_) return;
  const Size size = image.GetSize();
  const Rect rect{0, 0, size.width, size.height};
  View* view = Hlv1CreateView(rect, L"Lock Content View", -1, nullptr, &g_module);
  if (view) {
    if (ImageButton* button = ImageButton::CreateInstance(view, rect, L"Lock View", -1, &g_module)) {
      button->SetIcon(image, image, image);
      button->Release();  // the view keeps the button
    }
    window_->SetContentView(view, false);
    view->Release();
  }
  window_->SetSize(size);
  window_->SetMessageHandler(this);
}

LockWindow::~LockWindow() {
  if (window_) window_->Release();
  if (owner_) owner_->Release();
}

HLVRESULT LockWindow::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)},
                      {HLV_ID_IUnknown, static_cast<IMessageHandler*>(this)}});
}

void LockWindow::ShowAt(Window& widget) {
  if (!window_) return;
  Rect rect;
  widget.GetRect(rect);
  Size size;
  window_->GetSize(size);
  window_->SetPosition(LockWindowPosition(rect, GetMetrics().minimumSide, size, IsOnDisplay));
  window_->SetOrderZ(widget.GetOrderZ() + 1);
  window_->Show(true);
}

void LockWindow::Destroy() {
  if (Window* window = window_) {
    // Cleared before the window goes, so a message arriving during its teardown gets E_FAIL
    // instead of reaching it, and the destructor does not release it again.
    window_ = nullptr;
    window->Destroy();
  }
  // The owner's reference goes with the object; the owner may be the
  // caller and must outlive this call.
  Release();
}

HLVRESULT LockWindow::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  if (!window_) return E_FAIL;
  // If unlocking the owner leads to Destroy, this reference keeps the object alive until the
  // return.
  Hold<IMessageHandler> self(this);
  if (message == msg::kLButtonUp && owner_) {
    owner_->SetLock(false, true);
    return S_OK;
  }
  return window_->HandleMessage(message, w, l);
}

}  // namespace ImageWidget
