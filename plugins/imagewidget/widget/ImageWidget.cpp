#include "plugins/imagewidget/widget/ImageWidget.h"

#include <cmath>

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
#include "plugins/imagewidget/widget/PicturePath.h"
#include "plugins/imagewidget/widget/PictureScaling.h"
#include "plugins/imagewidget/widget/WidgetGeometry.h"
#include "ui/view/Hold.h"

namespace ImageWidget {

using namespace Helvar;
using namespace Helvar::UI;

namespace {

// One widget at a time drags or resizes: the mouse is captured meanwhile.
Rect g_dragBox{0, 0, 0, 0};
bool g_dragging = false;
Vector3T<float> g_scale{1.0f, 1.0f, 1.0f};

constexpr std::uint32_t kLinkEffect = 4;
constexpr int kOk = 5100;
constexpr HLVRESULT E_UNEXPECTED = static_cast<HLVRESULT>(0x8000000Au);

bool Inside(const Rect& box, const Point& point) {
  return point.x >= box.x && point.x < box.x + box.width && point.y >= box.y && point.y < box.y + box.height;
}

Size SizeOf(const wxImage& image) { return Size{image.GetWidth(), image.GetHeight()}; }

}  // namespace

ImageWidget* ImageWidget::Create(const wxString& id, ImageWidgetPlugin* plugin) {
  ImageWidget* widget = new (std::nothrow) ImageWidget(id, plugin);
  if (widget) widget->Build();
  return widget;
}

ImageWidget::ImageWidget(const wxString& id, ImageWidgetPlugin* plugin)
    : id_(id), plugin_(plugin), menu_(nullptr), lockWindow_(nullptr), dropHelper_(nullptr), window_(nullptr),
      view_(nullptr), canvas_(nullptr), hover_(OUTSIDE), resizing_(false), pressPoint_{0, 0}, diagonal_(0),
      heightShare_(0), widthShare_(0) {
  if (plugin_) plugin_->AddRef();
}

void ImageWidget::Build() {
  window_ = Hlv1CreateWindow(nullptr, Point{0, 0}, Size{0, 0}, L"Image Widget Window", &g_module);
  view_ = Hlv1CreateView(Rect{0, 0, 0, 0}, L"Image Widget Content View", -1, nullptr, &g_module);
  canvas_ = Hlv1CreateCanvas(Size{0, 0}, &g_module);
  PrivateGetDropTargetHelper(&dropHelper_);

  const Metrics& metrics = GetMetrics();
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
  if (canvas_ && !LoadImage(path, ratio)) LoadImage(kDefaultPicture, 1.0);
  SetLock(lock, false);
}

ImageWidget::~ImageWidget() {
  player_.Halt();
  DropMenu();
  DropLockWindow();
  if (canvas_) canvas_->Release();
  if (view_) view_->Release();
  if (window_) window_->Release();
  if (dropHelper_) dropHelper_->Release();
  if (plugin_) plugin_->Release();
}

HLVRESULT ImageWidget::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IMessageHandler, static_cast<IMessageHandler*>(this)},
                      {HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)},
                      {HLV_ID_IDropTarget, static_cast<IDropTarget*>(this)},
                      {HLV_ID_IUnknown, static_cast<IMessageHandler*>(this)}});
}

bool ImageWidget::LoadImage(const wxString& path, double ratio) {
  if (!window_ || path.empty()) return false;
  if (path.Right(4).Upper() == ".GIF") return LoadAnimation(path);
  return LoadStill(path, ratio);
}

bool ImageWidget::LoadAnimation(const wxString& path) {
  auto animation = std::make_unique<GifAnimation>();
  if (!animation->Load(ResolvePicturePath(path))) return false;
  player_.Halt();
  animation_ = std::move(animation);
  const Size size = animation_->GetSize();
  pictureSize_ = size;
  picturePath_.clear();
  canvas_->SetSize(size);
  window_->SetSize(size);
  MoveOnScreen();
  player_.Play(window_, canvas_, animation_.get());
  return true;
}

bool ImageWidget::LoadStill(const wxString& path, double ratio) {
  wxImage picture;
  if (Failed(PrivateLoadImage(path, picture, &g_module)) || !picture.IsOk()) return false;
  // A side no picture of ours can hold would leave an empty window.
  if (picture.GetWidth() > kMaxShownSide || picture.GetHeight() > kMaxShownSide) {
    HlvLogMessage(LOG::WARNING, PrivateGetCoreLogTag(), L"Picture '%ls' not shown: it is %d x %d pixels.",
                  path.wc_str(), picture.GetWidth(), picture.GetHeight());
    return false;
  }
  player_.Halt();
  animation_.reset();
  pictureSize_ = SizeOf(picture);
  picturePath_ = path;
  ratio = UsableRatio(ratio, pictureSize_, GetMetrics().minimumSide);
  ShowPicture(picture, Size{std::max(ShownSide(pictureSize_.width, ratio), 1),
                            std::max(ShownSide(pictureSize_.height, ratio), 1)});
  MoveOnScreen();
  return true;
}

void ImageWidget::ShowPicture(const wxImage& picture, const Size& size) {
  canvas_->SetBitmap(Bitmap(ScaledPicture(picture, size)));
  window_->SetSize(size);
  window_->Invalidate();
}

wxImage ImageWidget::FullPicture() const {
  if (picturePath_.empty()) return wxImage(pictureSize_.width, pictureSize_.height);
  wxImage picture;
  if (Succeeded(PrivateLoadImage(picturePath_, picture, &g_module)) && picture.IsOk() &&
      SizeOf(picture) == pictureSize_)
    return picture;
  // The file changed or went away since it was shown: what the widget
  // shows is all there is of it now.
  return canvas_->GetBitmap().ToImage();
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

bool ImageWidget::SetImagePath(const wxString& path) {
  if (!canvas_ || !LoadImage(path, 1.0)) return false;
  if (plugin_ && plugin_->GetConfig()) {
    IConfig* config = plugin_->GetConfig();
    config->SetString(id_, "Path", path);
    config->SetDouble(id_, "Ratio", 1.0);
    config->Save();
  }
  return true;
}

void ImageWidget::SaveSetting(const wxString& key, const wxString& value) {
  IConfig* config = plugin_ ? plugin_->GetConfig() : nullptr;
  if (!config) return;
  config->SetString(id_, key, value);
  config->Save();
}

bool ImageWidget::SetLock(bool lock, bool save) {
  if (save) SaveSetting("Lock", lock ? "1" : "0");
  if (!window_ || !plugin_) return false;
  if (lock && !lockWindow_) lockWindow_ = LockWindow::Create(this, plugin_->GetImage(BUTTON_IMAGE::LOCK, true));
  if (!lock) DropLockWindow();
  if (lockWindow_) lockWindow_->ShowAt(*window_);
  window_->Transparent(lock);
  return true;
}

void ImageWidget::Show() {
  if (!window_) return;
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
    window_ = nullptr;
    resizing_ = false;
    window->Destroy();
  }
  DropMenu();
  DropLockWindow();
  Release();
}

void ImageWidget::DropMenu() {
  if (WidgetMenu* menu = menu_) {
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
      const Color background = target->GetBackgroundColor();
      target->SetBackgroundColor(Color(0xFFFFFFFFu));
      target->Draw(event.rect, 51);
      target->SetBackgroundColor(background);
      if (!animation_) {
        const Rect box = HandleBox();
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
  return view_->View::HandleEvent(event);
}

void ImageWidget::OnMouseMove(const MouseEvent& event) {
  Size size{0, 0};
  view_->GetSize(size);
  const int side = GetMetrics().minimumSide;
  const Point point = event.GetPoint();
  const HOVER hover =
      !animation_ && point.x > size.width - side && point.y > size.height - side ? HANDLE : PICTURE;
  if (hover != hover_) {
    hover_ = hover;
    view_->Invalidate(HandleBox());
    window_->SetCursor(hover_ == HANDLE ? CURSOR::SIZENWSE : CURSOR::DEFAULT);
  } else if ((event.flags & mk::kLButton) != 0 && !g_dragging && !Inside(g_dragBox, point)) {
    window_->StartDrag();
    g_dragging = true;
  }
}

void ImageWidget::OnClick() {
  if (!menu_) {
    menu_ = WidgetMenu::Create(plugin_);
    // Bound once: the menu lives as long as the widget.
    if (menu_ && menu_->GetView()) menu_->GetView()->BindEvent(static_cast<IEventHandler*>(this), EVENT::COMMAND);
  }
  if (!menu_ || !menu_->GetWindow() || menu_->GetWindow()->IsShown()) return;
  Rect rect;
  window_->GetRect(rect);
  Size menuSize{0, 0};
  menu_->GetWindow()->GetSize(menuSize);
  menu_->ShowMenu(MenuPosition(rect, menuSize.width, GetMetrics().menuGap, IsOnDisplay));
}

void ImageWidget::TogglePin() {
  if (!window_) return;
  const int order = window_->GetOrderZ() < 0 ? kPinnedOrder : kDesktopOrder;
  window_->SetOrderZ(order);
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
    case msg::kLButtonDown: {
      const Point point = static_cast<MouseEvent&>(event).GetPoint();
      const int box = GetMetrics().dragBox;
      g_dragBox = Rect{point.x - box / 2, point.y - box / 2, box, box};
      break;
    }
    case msg::kLButtonUp:
      if (g_dragging) {
        g_dragging = false;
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
      return S_OK;
    default:
      break;
  }
  return view_ ? view_->View::HandleEvent(event) : S_OK;
}

void ImageWidget::BeginResize() {
  Size size{0, 0};
  view_->GetSize(size);
  const wxPoint mouse = wxGetMousePosition();
  pressPoint_ = Point{mouse.x, mouse.y};
  diagonal_ = std::sqrt(static_cast<double>(size.width * size.width + size.height * size.height));
  heightShare_ = diagonal_ > 0 ? size.height / diagonal_ : 0;
  widthShare_ = diagonal_ > 0 ? size.width / diagonal_ : 0;
  window_->CaptureMouse();
  resizing_ = true;
}

void ImageWidget::Resize() {
  if (diagonal_ <= 0) return;
  const wxPoint mouse = wxGetMousePosition();
  const float dx = static_cast<float>(mouse.x - pressPoint_.x);
  const float dy = static_cast<float>(mouse.y - pressPoint_.y);
  const float factor = 1.0f + 2.0f * (dx * static_cast<float>(widthShare_) + dy * static_cast<float>(heightShare_)) /
                                  static_cast<float>(diagonal_);
  Size size;
  window_->GetSize(size);
  const int minimum = GetMetrics().minimumSide;
  const double width = std::trunc(size.width * static_cast<double>(factor));
  const double height = std::trunc(size.height * static_cast<double>(factor));
  // Too small stops shrinking; too large to hold in a picture stops growing.
  if (width <= minimum || height <= minimum || width > kMaxShownSide || height > kMaxShownSide) return;
  g_scale = Vector3T<float>{factor, factor, 1.0f};
  window_->SetScale(g_scale);
}

void ImageWidget::EndResize() {
  resizing_ = false;
  window_->ReleaseMouse();
  if (!canvas_) return;
  Rect rect;
  window_->GetRect(rect);
  int width = static_cast<int>(std::trunc(rect.width * static_cast<double>(g_scale.x)));
  g_scale = Vector3T<float>{1.0f, 1.0f, 1.0f};
  window_->SetScale(g_scale);
  if (pictureSize_.width < 1 || width < 1) return;
  // The height follows from the saved ratio, so that a restart shows the
  // same size.
  const double ratio = static_cast<double>(width) / pictureSize_.width;
  width = std::max(ShownSide(pictureSize_.width, ratio), 1);
  const int height = std::max(ShownSide(pictureSize_.height, ratio), 1);
  rect.x += (rect.width - width) / 2;
  rect.y += (rect.height - height) / 2;
  window_->SetPosition(Point{rect.x, rect.y});
  ShowPicture(FullPicture(), Size{width, height});
  if (IConfig* config = plugin_ ? plugin_->GetConfig() : nullptr) {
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
        BeginResize();
        Hlv1Sound(0, SOUND::ButtonClick);
      } else {
        Hlv1Sound(0, SOUND::PanelPopup);
      }
      break;
    case msg::kMouseMove:
      if (resizing_) {
        Resize();
        return S_OK;
      }
      break;
    case msg::kLButtonUp:
    case msg::kKillFocus:
      if (resizing_) EndResize();
      break;
    default:
      break;
  }
  return window_ ? window_->HandleMessage(message, w, l) : E_FAIL;
}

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
  if (effect && (*effect & kLinkEffect) != 0 && PictureOfDrop(data, path)) SetImagePath(path);
  if (effect) *effect = kLinkEffect;
  if (dropHelper_) dropHelper_->Drop(data, &point, kLinkEffect);
  return S_OK;
}

}  // namespace ImageWidget
