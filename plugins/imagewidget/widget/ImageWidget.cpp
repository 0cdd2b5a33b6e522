/*
 * Shows a still picture or an animated GIF in a window of its own and handles its mouse, menu,
 * file drops and settings. Pictures are read by a queued PictureLoad; its done event comes back
 * through HandleEvent to TakePicture, which accepts just the load held in pending_, fills the
 * canvas and sizes the window. HandleMessage takes the window's messages and runs the resize by
 * the corner handle, while HandleEvent takes the view's events and runs hovering, dragging, clicks
 * and menu commands. The window appears once Show has been called and the first load has ended, in
 * either order.
 */
#include "plugins/imagewidget/widget/ImageWidget.h"

#include <cmath>
#include <cstdlib>

#include <wx/translation.h>
#include <wx/window.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "helvar/DataObject.h"
#include "helvar/Identifiers.h"
#include "helvar/Resources.h"
#include "helvar/api/DragDrop.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "helvar/dialogs/Prompts.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/CommandEvent.h"
#include "helvar/ui/DragDrop.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "plugins/imagewidget/menu/LockWindow.h"
#include "plugins/imagewidget/menu/WidgetMenu.h"
#include "plugins/imagewidget/module/Messages.h"
#include "plugins/imagewidget/plugin/ImageWidgetPlugin.h"
#include "plugins/imagewidget/widget/GifAnimation.h"
#include "plugins/imagewidget/widget/PictureScaling.h"
#include "plugins/imagewidget/widget/WidgetGeometry.h"
#include "ui/view/Hold.h"

namespace ImageWidget {

using namespace Helvar;
using namespace Helvar::UI;

namespace {

// One widget at a time drags or resizes: the mouse is captured meanwhile.
// The press's point in the widget stays under the pointer through a drag.
Point g_pressPoint{0, 0};
// Set by BeginDrag and cleared at the button's release, where it tells the end of a drag from a
// click.
bool g_dragging = false;
// The last factor Resize accepted. EndResize turns it into a size and sets it back to 1, so a
// press on the handle without a move counts as factor 1.
Vector3T<float> g_scale{1.0f, 1.0f, 1.0f};

// The drop effect for a link: the widget stores the path of the dropped file, not its content.
constexpr std::uint32_t kLinkEffect = 4;
constexpr int kOk = 5100;
constexpr HLVRESULT E_UNEXPECTED = static_cast<HLVRESULT>(0x8000000Au);

// Whether a pointer at `point` is still within the press's box, where a
// press is a click and not yet a drag.
bool NearPress(const Point& point) {
  // Halved as an integer: with a dragBox of 4 a move of 2 pixels to any side is still a click, and
  // one of 3 is a drag.
  const int half = GetMetrics().dragBox / 2;
  return std::abs(point.x - g_pressPoint.x) <= half && std::abs(point.y - g_pressPoint.y) <= half;
}

// The client point a mouse message carries.
Point MessagePoint(LPARAM l) {
  // Both halves are signed. While the mouse is captured the pointer may be left of or above the
  // window: a low word of 0xFFFF must read as -1, not as 65535.
  const auto bits = static_cast<std::uintptr_t>(l);
  return Point{static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>((bits >> 16) & 0xFFFF)};
}

}  // namespace

// Gives null when memory runs out. Build is kept out of the constructor because it hands the
// widget to its window and view as their handler. A widget without a window is still returned, as
// Build then ends early.
ImageWidget* ImageWidget::Create(const wxString& id, ImageWidgetPlugin* plugin) {
  ImageWidget* widget = new (std::nothrow) ImageWidget(id, plugin);
  if (widget) widget->Build();
  return widget;
}

ImageWidget::ImageWidget(const wxString& id, ImageWidgetPlugin* plugin)
    : id_(id), plugin_(plugin), menu_(nullptr), lockWindow_(nullptr), dropHelper_(nullptr), window_(nullptr),
      view_(nullptr), canvas_(nullptr), hover_(OUTSIDE), resizing_(false), pressPoint_{0, 0}, diagonal_(0),
      heightShare_(0), widthShare_(0) {
  // Balanced by the Release in the destructor.
  if (plugin_) plugin_->AddRef();
}

void ImageWidget::Build() {
  window_ = Hlv1CreateWindow(nullptr, Point{0, 0}, Size{0, 0}, L"Image Widget Window", &g_module);
  view_ = Hlv1CreateView(Rect{0, 0, 0, 0}, L"Image Widget Content View", -1, nullptr, &g_module);
  canvas_ = Hlv1CreateCanvas(Size{0, 0}, &g_module);
  PrivateGetDropTargetHelper(&dropHelper_);

  const Metrics& metrics = GetMetrics();
  // These values stand when the plug-in has no settings, and each one also serves as the fallback
  // for a key that is not stored.
  wxString path = kDefaultPicture;
  double ratio = 1.0;
  Point position{metrics.defaultX, metrics.defaultY};
  bool pin = false;
  bool lock = false;
  if (plugin_) {
    if (IConfig* config = plugin_->GetConfig()) {
      path = config->GetString(id_, "Path", path);
      ratio = config->GetDouble(id_, "Ratio", ratio);
      position.x = config->GetLong(id_, "X", position.x);
      position.y = config->GetLong(id_, "Y", position.y);
      pin = config->GetBool(id_, "Pin", pin);
      lock = config->GetBool(id_, "Lock", lock);
    }
  }
  if (!window_) return;
  if (view_) view_->SetEventHandler(static_cast<IEventHandler*>(this));
  window_->SetContentView(view_, false);
  window_->SetPosition(position);
  window_->SetOrderZ(pin ? kPinnedOrder : kDesktopOrder);
  window_->SetDropTarget(this);
  window_->SetMessageHandler(this);
  // The purpose matters on failure: a kStart load that finds no picture falls back to the default
  // one in TakePicture.
  if (canvas_) RequestPicture(path, ratio, PictureLoad::Purpose::kStart);
  // Not saved, as the value has just come from the settings.
  SetLock(lock, false);
}

ImageWidget::~ImageWidget() {
  // The player borrows the window, the canvas and the animation, so it stops before any of them
  // goes.
  player_.Halt();
  if (pending_) pending_->Release();
  DropMenu();
  DropLockWindow();
  if (canvas_) canvas_->Release();
  if (view_) view_->Release();
  if (window_) window_->Release();
  if (dropHelper_) dropHelper_->Release();
  if (plugin_) plugin_->Release();
}

HLVRESULT ImageWidget::QueryInterface(const UID& iid, void** out) {
  // IUnknown can be reached through more than one base. Answering it through IMessageHandler each
  // time gives callers a single pointer by which to tell whether two interfaces belong to the same
  // object.
  return AnswerQuery(iid, out,
                     {{HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)},
                      {HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)},
                      {HLV_ID_IDropTarget, static_cast<IDropTarget*>(this)},
                      {HLV_ID_IUnknown, static_cast<IMessageHandler*>(this)}});
}

// Starts a load and makes it the one that is wanted. The result arrives later in TakePicture, or
// before this returns when the task cannot be queued.
void ImageWidget::RequestPicture(const wxString& path, double ratio, PictureLoad::Purpose purpose) {
  if (!window_ || path.empty()) return;
  PictureLoad* load = PictureLoad::Create(path, ratio, ScreenSize(), purpose);
  if (!load) return;
  // pending_ owns a reference to its load. The replaced load may still finish, but its done event
  // no longer matches pending_ and is ignored.
  if (pending_) pending_->Release();
  pending_ = load;
  if (Succeeded(Hlv1QueueTask(load, static_cast<IEventHandler*>(this), nullptr, 0, &g_module))) return;
  // Without the task manager (a plug-in object without its host) the
  // picture is read here.
  load->Run(nullptr);
  TakePicture(*load);
}

HLVRESULT ImageWidget::TakePicture(TaskEvent& done) {
  // RequestPicture queues PictureLoad objects with this handler, which is what the cast relies on.
  PictureLoad* load = static_cast<PictureLoad*>(done.GetTask());
  // A later request replaced this one: its picture is no longer wanted.
  if (load != pending_) return S_OK;
  TakePicture(*load);
  return S_OK;
}

// Tries the animation first, then the still picture, and after a failure goes by the purpose of
// the load. Both the queued and the direct way of loading end here.
void ImageWidget::TakePicture(PictureLoad& load) {
  // The Release below may give up the last other reference, and the load is read until the end of
  // this method.
  Hold<PictureLoad> held(&load);
  if (pending_ == &load) {
    pending_ = nullptr;
    load.Release();
  }
  // A resize under way asks again when it ends.
  if (resizing_) return;
  if (std::unique_ptr<GifAnimation> animation = load.TakeAnimation()) {
    ShowAnimation(std::move(animation));
  } else if (load.Loaded()) {
    ShowStill(load.GetStill(), load.GetFullSize(), load.GetPath());
  } else if (load.GetPurpose() != PictureLoad::Purpose::kStart) {
    // A new picture or a resized one that could not be read leaves the widget and its settings as
    // they are.
    return;
  } else if (load.GetPath() != kDefaultPicture) {
    // This cannot go round in circles: if the default picture fails too, its path equals
    // kDefaultPicture and the branch is not taken again.
    RequestPicture(kDefaultPicture, 1.0, PictureLoad::Purpose::kStart);
    return;
  }
  // Without even the default picture the window shows as it is: nothing
  // more will come to wait for.
  if (load.GetPurpose() == PictureLoad::Purpose::kNewPicture) SavePicture(load.GetPath());
  ShowWindow();
}

void ImageWidget::ShowAnimation(std::unique_ptr<GifAnimation> animation) {
  // The player still points to the old animation, which the next line frees.
  player_.Halt();
  animation_ = std::move(animation);
  pictureSize_ = animation_->GetSize();
  // An empty path tells EndResize that there is no file to read again at another size.
  picturePath_.clear();
  window_->SetSize(pictureSize_);
  MoveOnScreen();
  // Last, once the canvas's window has its size and place. Frame 0 is painted now even if the
  // window is not shown yet; Show then starts the wait for it again.
  player_.Play(window_, canvas_, animation_.get());
}

void ImageWidget::ShowStill(const Bitmap& picture, const Size& fullSize, const wxString& path) {
  player_.Halt();
  animation_.reset();
  // The full size of the picture, not the size shown, since the stored ratio is measured against
  // it: a picture 1000 wide shown at 500 has the ratio 0.5.
  pictureSize_ = fullSize;
  picturePath_ = path;
  ShowPicture(picture);
  MoveOnScreen();
}

// Leaves pictureSize_ and picturePath_ alone, so that EndResize can use it for a scaled stand-by
// of the same picture.
void ImageWidget::ShowPicture(const Bitmap& picture) {
  canvas_->SetBitmap(picture);
  window_->SetSize(picture.GetSize());
  window_->Invalidate();
}

void ImageWidget::ShowWindow() {
  // Together with showWanted_ this lets the load and the call to Show come in either order:
  // whichever is second makes the window visible.
  hasPicture_ = true;
  if (showWanted_) Show();
}

Size ImageWidget::ScreenSize() const {
  // Looked up by the window's place, so that the limit for loads and resizes follows the widget
  // from one display to another. Without a window the origin is used.
  Point position{0, 0};
  if (window_) window_->GetPosition(position);
  return ScreenSizeAt(position);
}

// A widget whose stored place lies off every display (a monitor since
// unplugged) comes back where new widgets appear; the place is saved only
// when the user moves it.
void ImageWidget::MoveOnScreen() {
  Rect rect;
  window_->GetRect(rect);
  if (IsOffScreen(rect, IsOnDisplay))
    window_->SetPosition(Point{GetMetrics().defaultX, GetMetrics().defaultY});
}

// The path is not stored here but in TakePicture once the load has succeeded, so a file that
// cannot be read does not replace the stored one.
void ImageWidget::SetImagePath(const wxString& path) {
  if (canvas_) RequestPicture(path, 1.0, PictureLoad::Purpose::kNewPicture);
}

void ImageWidget::SavePicture(const wxString& path) {
  if (plugin_ && plugin_->GetConfig()) {
    IConfig* config = plugin_->GetConfig();
    config->SetString(id_, "Path", path);
    // The ratio stored for the previous picture would otherwise scale this one at the next start.
    config->SetDouble(id_, "Ratio", 1.0);
    config->Save();
  }
}

void ImageWidget::SaveSetting(const wxString& key, const wxString& value) {
  IConfig* config = plugin_ ? plugin_->GetConfig() : nullptr;
  if (!config) return;
  config->SetString(id_, key, value);
  config->Save();
}

bool ImageWidget::SetLock(bool lock, bool save) {
  // Comes before the check below, so the choice is stored even when there is no window to lock.
  if (save) SaveSetting("Lock", lock ? "1" : "0");
  if (!window_ || !plugin_) return false;
  // An existing lock window is used again, so locking twice does not make a second one.
  if (lock && !lockWindow_) lockWindow_ = LockWindow::Create(this, plugin_->GetImage(BUTTON_IMAGE::LOCK, true));
  if (!lock) DropLockWindow();
  if (lockWindow_) lockWindow_->ShowAt(*window_);
  window_->Transparent(lock);
  return true;
}

void ImageWidget::Show() {
  // Remembered even when there is nothing to show yet; ShowWindow calls Show again when the first
  // load ends.
  showWanted_ = true;
  if (!window_ || !hasPicture_) return;
  if (animation_)
    player_.Resume();
  else
    player_.Pause();
  window_->Show(true);
}

void ImageWidget::Destroy() {
  player_.Halt();
  // Nothing reaches the widget once its window is gone: a focus loss in
  // the middle of a resize saves nothing.
  if (Window* window = window_) {
    // Cleared before the window is destroyed: HandleMessage and HandleEvent return at once on a
    // null window_, should the destruction call back into them.
    window_ = nullptr;
    resizing_ = false;
    window->Destroy();
  }
  DropMenu();
  DropLockWindow();
  // May free the widget, so nothing may follow. The two handlers hold a reference of their own for
  // the case that this runs inside them.
  Release();
}

void ImageWidget::DropMenu() {
  if (WidgetMenu* menu = menu_) {
    // Cleared first, so that a call coming back in during Destroy finds no menu to destroy twice.
    // DropLockWindow keeps the same order.
    menu_ = nullptr;
    menu->Destroy();
  }
}

void ImageWidget::DropLockWindow() {
  if (LockWindow* lock = lockWindow_) {
    lockWindow_ = nullptr;
    lock->Destroy();
  }
}

// The square in the lower right corner that starts a resize. With a minimumSide of 24, a view of
// 200 x 100 has it at 176, 76. In a view smaller than that the origin is negative, which Paint's
// clipping allows for.
Rect ImageWidget::HandleBox() const {
  Size size{0, 0};
  if (view_) view_->GetSize(size);
  const int side = GetMetrics().minimumSide;
  return Rect{size.width - side, size.height - side, side, side};
}

HLVRESULT ImageWidget::Paint(PaintEvent& event) {
  Canvas* target = event.GetCanvas();
  if (canvas_ && target) {
    target->Fill(canvas_->GetBitmap(), Point{0, 0}, event.rect, event.alpha);
    if (hover_ != OUTSIDE) {
      // The background colour is borrowed to lay white over the hovered picture, then put back for
      // whatever paints on this canvas next.
      const Color background = target->GetBackgroundColor();
      target->SetBackgroundColor(Color(0xFFFFFFFFu));
      target->Draw(event.rect, 51);
      target->SetBackgroundColor(background);
      // An animation cannot be resized, so it shows no handle; OnMouseMove leaves it out in the
      // same way.
      if (!animation_) {
        const Rect box = HandleBox();
        // Only the part of the handle inside the area being painted is drawn. For a box at 176, 76
        // with side 24 and an area 190 wide and 100 high from the origin, right is 190 and the
        // part taken from the image is 14 x 24.
        const int left = std::max(box.x, event.rect.x);
        const int top = std::max(box.y, event.rect.y);
        const int right = std::min(box.x + box.width, event.rect.x + event.rect.width);
        const int bottom = std::min(box.y + box.height, event.rect.y + event.rect.height);
        if (right > left && bottom > top && plugin_) {
          const Bitmap& image = plugin_->GetImage(BUTTON_IMAGE::SIZE, hover_ == HANDLE);
          target->Draw(image, Point{box.x, box.y}, Rect{left - box.x, top - box.y, right - left, bottom - top},
                       event.alpha);
        }
      }
    }
  }
  event.erase = false;
  // The qualified name runs View's own handling directly, past any override.
  return view_->View::HandleEvent(event);
}

void ImageWidget::OnMouseMove(const MouseEvent& event) {
  Size size{0, 0};
  view_->GetSize(size);
  const int side = GetMetrics().minimumSide;
  const Point point = event.GetPoint();
  // The edge itself does not count: in a view of 200 x 100 with side 24 the point 177, 77 is on
  // the handle and 176, 76 is not. This agrees with HandleBox but for that one row and column.
  const HOVER hover =
      !animation_ && point.x > size.width - side && point.y > size.height - side ? HANDLE : PICTURE;
  if (hover != hover_) {
    hover_ = hover;
    // Between picture and handle only the handle's image changes. Entering and leaving change the
    // whole picture, and HandleEvent repaints all of it for them.
    view_->Invalidate(HandleBox());
    window_->SetCursor(hover_ == HANDLE ? CURSOR::SIZENWSE : CURSOR::DEFAULT);
  } else if ((event.flags & mk::kLButton) != 0 && !g_dragging && !NearPress(point)) {
    BeginDrag();
  }
}

void ImageWidget::BeginDrag() {
  // The pointer has left the press's box by now, and may be further still
  // when the program is busy: the window first goes where the pressed point
  // is under the pointer, then follows it from there, so that no move
  // before the drag began is lost.
  const wxPoint mouse = wxGetMousePosition();
  // For a press at 10, 20 in the widget and a pointer now at 500, 300 on the screen, the window
  // goes to 490, 280.
  window_->SetPosition(Point{mouse.x - g_pressPoint.x, mouse.y - g_pressPoint.y});
  window_->StartDrag();
  g_dragging = true;
}

void ImageWidget::OnClick() {
  if (!menu_) {
    menu_ = WidgetMenu::Create(plugin_);
    // Bound once: the menu lives as long as the widget.
    if (menu_ && menu_->GetView()) menu_->GetView()->BindEvent(static_cast<IEventHandler*>(this), EVENT::COMMAND);
  }
  // A click while the menu is open leaves it where it is.
  if (!menu_ || !menu_->GetWindow() || menu_->GetWindow()->IsShown()) return;
  Rect rect;
  window_->GetRect(rect);
  Size menuSize{0, 0};
  menu_->GetWindow()->GetSize(menuSize);
  menu_->ShowMenu(MenuPosition(rect, menuSize.width, GetMetrics().menuGap, IsOnDisplay));
}

void ImageWidget::TogglePin() {
  if (!window_) return;
  // A negative order means the widget is not pinned, so it becomes pinned, and the other way
  // round.
  const int order = window_->GetOrderZ() < 0 ? kPinnedOrder : kDesktopOrder;
  window_->SetOrderZ(order);
  // The lock window is placed anew because the widget under it has just changed its order.
  if (lockWindow_) lockWindow_->ShowAt(*window_);
  SaveSetting("Pin", order > 0 ? "1" : "0");
}

void ImageWidget::ChoosePicture() {
  if (!window_) return;
  const wxString domain = "ImageWidget";
  FileQuestion question;
  // Each part of the filter is translated on its own, separators too.
  question.wildcard = wxGetTranslation("All supported files|*.PNG;*.JPG;*.BMP;*.ICO;*.GIF", domain) +
                      wxGetTranslation("|", domain) +
                      wxGetTranslation("Image files (*.PNG;*.JPG;*.BMP)|*.PNG;*.JPG;*.BMP", domain) +
                      wxGetTranslation("|", domain) + wxGetTranslation("Icon files (*.ICO)|*.ICO", domain) +
                      wxGetTranslation("|", domain) + wxGetTranslation("Animation files (*.GIF)|*.GIF", domain);
  question.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  wxString path;
  if (CurrentDialogPrompts().AskFile(window_->GetHandle(), question, path) == kOk) SetImagePath(path);
}

void ImageWidget::OnCommand(std::int32_t id) {
  if (plugin_) {
    switch (id) {
      case MENU_COMMAND::SEARCH:
        ChoosePicture();
        break;
      case MENU_COMMAND::ADD:
        plugin_->AddWidget();
        break;
      case MENU_COMMAND::PIN:
        TogglePin();
        break;
      case MENU_COMMAND::LOCK:
        SetLock(true, true);
        break;
      case MENU_COMMAND::REMOVE:
        // The widget may be destroyed in here, which clears menu_; hence the check before the menu
        // is hidden.
        plugin_->RemoveWidget(this);
        break;
      default:
        break;
    }
  }
  if (menu_) menu_->HideMenu();
}

HLVRESULT ImageWidget::HandleEvent(Event& event) {
  if (!window_ || !view_) return E_FAIL;
  // A command may remove the widget. This reference keeps the object alive until the handler has
  // returned.
  Hold<IEventHandler> self(this);
  switch (event.type) {
    case PAINT:
      return Paint(static_cast<PaintEvent&>(event));
    case msg::kMouseEntered:
    case msg::kMouseLeft:
      hover_ = event.type == static_cast<std::int32_t>(msg::kMouseEntered) ? PICTURE : OUTSIDE;
      view_->Invalidate();
      break;
    case msg::kMouseMove:
      OnMouseMove(static_cast<MouseEvent&>(event));
      break;
    case msg::kLButtonDown:
      // NearPress measures from this point, and BeginDrag keeps it under the pointer.
      g_pressPoint = static_cast<MouseEvent&>(event).GetPoint();
      break;
    case msg::kLButtonUp:
      if (g_dragging) {
        g_dragging = false;
        // The drag ends before the position is read, so that the place saved is the final one.
        window_->StopDrag();
        Point position;
        window_->GetPosition(position);
        if (IConfig* config = plugin_ ? plugin_->GetConfig() : nullptr) {
          config->SetLong(id_, "X", position.x);
          config->SetLong(id_, "Y", position.y);
          config->Save();
        }
      } else if (hover_ == PICTURE) {
        OnClick();
      }
      break;
    case Helvar::EVENT::COMMAND:
      OnCommand(static_cast<CommandEvent&>(event).id);
      // Commands come from the menu's view, bound in OnClick, and so are not passed on to the
      // widget's own view.
      return S_OK;
    case Helvar::EVENT::TASK_DONE:
      return TakePicture(static_cast<TaskEvent&>(event));
    default:
      break;
  }
  return view_ ? view_->View::HandleEvent(event) : S_OK;
}

void ImageWidget::BeginResize(const Point& press) {
  Size size{0, 0};
  view_->GetSize(size);
  // From the press itself: where the pointer is by the time a busy program
  // handles the press may be some way into the resize already.
  Point position{0, 0};
  window_->GetPosition(position);
  pressPoint_ = Point{position.x + press.x, position.y + press.y};
  // The shares are the direction of the diagonal as a unit vector: 300 x 400 gives a diagonal of
  // 500, a width share of 0.6 and a height share of 0.8.
  diagonal_ = std::sqrt(static_cast<double>(size.width * size.width + size.height * size.height));
  heightShare_ = diagonal_ > 0 ? size.height / diagonal_ : 0;
  widthShare_ = diagonal_ > 0 ? size.width / diagonal_ : 0;
  // With the mouse captured, moves and the release still arrive when the pointer is outside the
  // window.
  window_->CaptureMouse();
  resizing_ = true;
}

void ImageWidget::Resize() {
  // An empty view has no direction to resize along, and the division below would fail.
  if (diagonal_ <= 0) return;
  const wxPoint mouse = wxGetMousePosition();
  const float dx = static_cast<float>(mouse.x - pressPoint_.x);
  const float dy = static_cast<float>(mouse.y - pressPoint_.y);
  // The pointer's move is projected on the diagonal, and counted twice because the window grows
  // around its centre. From 300 x 400, a move of 30, 40 projects to 30 * 0.6 + 40 * 0.8 = 50, so
  // the factor is 1 + 2 * 50 / 500 = 1.2.
  const float factor = 1.0f + 2.0f * (dx * static_cast<float>(widthShare_) + dy * static_cast<float>(heightShare_)) /
                                  static_cast<float>(diagonal_);
  Size size;
  // The window keeps its real size during the resize and just its scale changes, so each factor
  // counts from the press and not from the previous move.
  window_->GetSize(size);
  const int minimum = GetMetrics().minimumSide;
  const double width = std::trunc(size.width * static_cast<double>(factor));
  const double height = std::trunc(size.height * static_cast<double>(factor));
  // Too small stops shrinking; larger than the screen stops growing.
  const Size screen = ScreenSize();
  // A pointer pulled far past the opposite corner gives a negative factor and is refused here too.
  // g_scale then keeps the last size that fitted.
  if (width <= minimum || height <= minimum || width > screen.width || height > screen.height) return;
  g_scale = Vector3T<float>{factor, factor, 1.0f};
  window_->SetScale(g_scale);
}

void ImageWidget::EndResize() {
  // Cleared before the mouse is released, so that a message arriving meanwhile cannot end the
  // resize a second time.
  resizing_ = false;
  window_->ReleaseMouse();
  if (!canvas_) return;
  Rect rect;
  window_->GetRect(rect);
  // Turns the scale into real pixels: 300 wide at 1.2 becomes 360. The scale must then go back to
  // 1, or the new size would be scaled once more.
  int width = static_cast<int>(std::trunc(rect.width * static_cast<double>(g_scale.x)));
  g_scale = Vector3T<float>{1.0f, 1.0f, 1.0f};
  window_->SetScale(g_scale);
  if (pictureSize_.width < 1 || width < 1) return;
  // The height follows from the saved ratio, so that a restart shows the
  // same size.
  const double ratio = static_cast<double>(width) / pictureSize_.width;
  width = std::max(ShownSide(pictureSize_.width, ratio), 1);
  const int height = std::max(ShownSide(pictureSize_.height, ratio), 1);
  // Half the difference on each side keeps the centre in place: growing from 300 to 360 moves the
  // left edge by (300 - 360) / 2 = -30.
  rect.x += (rect.width - width) / 2;
  rect.y += (rect.height - height) / 2;
  window_->SetPosition(Point{rect.x, rect.y});
  // What the widget shows, scaled at once; the file's picture at the new
  // size follows from the pool, unless the file went away meanwhile.
  ShowPicture(Bitmap(ScaledPicture(canvas_->GetBitmap().ToImage(), Size{width, height})));
  if (!picturePath_.empty()) RequestPicture(picturePath_, ratio, PictureLoad::Purpose::kResize);
  if (IConfig* config = plugin_ ? plugin_->GetConfig() : nullptr) {
    // The place is saved with the ratio, as growing around the centre has moved the corner.
    config->SetDouble(id_, "Ratio", ratio);
    config->SetLong(id_, "X", rect.x);
    config->SetLong(id_, "Y", rect.y);
    config->Save();
  }
}

HLVRESULT ImageWidget::HandleMessage(UINT message, WPARAM w, LPARAM l) {
  if (!window_) return E_FAIL;
  Hold<IMessageHandler> self(this);
  switch (message) {
    case msg::kLButtonDown:
      if (hover_ == HANDLE && view_) {
        BeginResize(MessagePoint(l));
        Hlv1Sound(0, SOUND::ButtonClick);
      } else {
        Hlv1Sound(0, SOUND::PanelPopup);
      }
      break;
    case msg::kMouseMove:
      // The move stops here, so that it does not also reach OnMouseMove as a held button and begin
      // a drag.
      if (resizing_) {
        Resize();
        return S_OK;
      }
      break;
    // Losing the focus ends a resize just as letting go of the button does, and keeps the size
    // reached.
    case msg::kLButtonUp:
    case msg::kKillFocus:
      if (resizing_) EndResize();
      break;
    default:
      break;
  }
  // Read again, since Destroy clears window_ and may have run since the check at the top.
  return window_ ? window_->HandleMessage(message, w, l) : E_FAIL;
}

// Goes by the first file alone; others dropped with it are ignored. The last four characters are
// compared in lower case, so "A.PNG" is taken while "a.jpeg" yields "jpeg" and is not.
bool ImageWidget::PictureOfDrop(IDataObject* data, wxString& path) {
  wxArrayString files;
  if (!data || !UI::ReadFiles(data, files) || files.empty()) return false;
  const wxString ending = files[0].Lower().Right(4);
  if (ending != ".png" && ending != ".jpg" && ending != ".bmp" && ending != ".ico" && ending != ".gif") return false;
  path = files[0];
  return true;
}

HLVRESULT ImageWidget::DragEnter(IDataObject* data, std::uint32_t, Point point, std::uint32_t* effect) {
  if (!data || !effect) return E_INVALIDARG;
  if (g_modal_reference) return E_UNEXPECTED;
  // Another program's drag names its formats but gives its file list
  // only at the drop: then the name is checked there.
  wxArrayString files;
  const bool known = UI::ReadFiles(data, files);
  wxString path;
  // The source must allow a link and offer a file list. A name that can be read already must also
  // have a picture's ending.
  if ((*effect & kLinkEffect) == 0 || !UI::OffersFormat(data, CLIPFORMAT::HDROP) ||
      (known && !PictureOfDrop(data, path)))
    return E_FAIL;
  *effect = kLinkEffect;
  if (dropHelper_) dropHelper_->DragEnter(window_ ? window_->GetHandle() : nullptr, data, &point, *effect);
  return S_OK;
}

HLVRESULT ImageWidget::DragOver(std::uint32_t, Point point, std::uint32_t* effect) {
  if (!effect) return E_INVALIDARG;
  *effect = kLinkEffect;
  if (dropHelper_) dropHelper_->DragOver(&point, *effect);
  return S_OK;
}

HLVRESULT ImageWidget::DragLeave() {
  if (dropHelper_) dropHelper_->DragLeave();
  return S_OK;
}

HLVRESULT ImageWidget::Drop(IDataObject* data, std::uint32_t, Point point, std::uint32_t* effect) {
  wxString path;
  // The name is checked here in any case, as DragEnter may not have known it. SetImagePath
  // normally just queues the load, so the drop does not wait for the picture.
  if (effect && (*effect & kLinkEffect) != 0 && PictureOfDrop(data, path)) SetImagePath(path);
  if (effect) *effect = kLinkEffect;
  // The helper hears of the drop even when the file was refused, because it has followed the drag
  // since DragEnter.
  if (dropHelper_) dropHelper_->Drop(data, &point, kLinkEffect);
  return S_OK;
}

}  // namespace ImageWidget
