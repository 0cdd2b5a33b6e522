#include "plugins/imagewidget/plugin/ImageWidgetPlugin.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/translation.h>

#include "helvar/Identifiers.h"
#include "helvar/api/FormatTranslation.h"
#include "helvar/api/HostServices.h"
#include "plugins/imagewidget/module/PluginModule.h"
#include "plugins/imagewidget/widget/ImageWidget.h"

namespace ImageWidget {

using namespace Helvar;

namespace {

constexpr std::int32_t kYesNoQuestion = 33802;
constexpr std::int32_t kYes = 5103;

struct ImageFiles {
  const wchar_t* normal;
  const wchar_t* hover;
};

// In BUTTON_IMAGE order.
constexpr ImageFiles kImageFiles[BUTTON_IMAGE::COUNT] = {
    {L"Images\\search_normal.png", L"Images\\search_hover.png"},
    {L"Images\\add_normal.png", L"Images\\add_hover.png"},
    {L"Images\\pin_normal.png", L"Images\\pin_hover.png"},
    {L"Images\\lock_normal.png", L"Images\\lock_hover.png"},
    {L"Images\\remove_normal.png", L"Images\\remove_hover.png"},
    {L"Images\\size_normal.png", L"Images\\size_hover.png"},
};

}  // namespace

// The class id is copied from the resource library when the module loads.
OBJECT_INFO ImageWidgetPlugin::STATIC_OBJECT_INFO = {
    kRequiredSdk, HLV_ID_CPlugin, kPluginId, {1, 2, 0, 0}, L"Image Widget", L"Image Widget for ZAQ Utils", nullptr};

wxString FirstFreeId(const std::vector<wxString>& ids) {
  for (unsigned long n = 1;; ++n) {
    const wxString id = wxString::Format("%lu", n);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) return id;
  }
}

ImageWidgetPlugin::~ImageWidgetPlugin() { DestroyWidgets(); }

HLVRESULT ImageWidgetPlugin::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IPlugin, static_cast<IPlugin*>(this)}, {HLV_ID_IUnknown, static_cast<IPlugin*>(this)}});
}

const UI::Bitmap& ImageWidgetPlugin::GetImage(BUTTON_IMAGE::ID id, bool hover) const {
  const int state = hover ? 1 : 0;
  if (!read_[id][state]) {
    // A file that does not load leaves the picture empty, and is not tried
    // again.
    read_[id][state] = true;
    UI::Image image;
    if (Succeeded(PrivateLoadImage(hover ? kImageFiles[id].hover : kImageFiles[id].normal, image, &g_module)) &&
        image.IsOk())
      images_[id][state] = UI::Bitmap(image);
  }
  return images_[id][state];
}

HLVRESULT ImageWidgetPlugin::Start() {
  if (CompareVersion(STATIC_OBJECT_INFO.sdk, PrivateVerCodeAPI()) > 0) return HLV_E_INCOMPATIBLE;
  config_.reset(PrivateLoadConfig(nullptr, &g_module));
  if (config_) {
    wxArrayString ids;
    config_->Get("General", "WidgetList", ids);
    for (const wxString& id : ids) AppendWidget(id);
  }
  // The list is written only once the user changes it.
  if (widgets_.empty()) AppendWidget("1");
  return S_OK;
}

bool ImageWidgetPlugin::AppendWidget(const wxString& id) {
  ImageWidget* widget = ImageWidget::Create(id, this);
  if (!widget) return false;
  widgets_.push_back(widget);
  return true;
}

void ImageWidgetPlugin::ShowWidget(ImageWidget& widget) { widget.Show(); }

HLVRESULT ImageWidgetPlugin::Ready() {
  // The ready signal comes while the program starts, before it answers as
  // ready: the first window a process maps pays the toolkit's first
  // questions to the display, several milliseconds that would hold the
  // start up. The widgets appear on the event loop's next turn instead,
  // which nobody can tell apart. Without an application there is no loop.
  if (!wxTheApp) {
    ShowWidgets();
  } else if (!showPending_) {
    showPending_ = true;
    showLater_.CallAfter([this] {
      // Stopped since: the widgets of a new start wait for its own signal.
      if (!showPending_) return;
      showPending_ = false;
      ShowWidgets();
    });
  }
  return S_OK;
}

void ImageWidgetPlugin::ShowWidgets() {
  for (ImageWidget* widget : widgets_) ShowWidget(*widget);
}

void ImageWidgetPlugin::DestroyWidgets() {
  std::vector<ImageWidget*> widgets;
  widgets.swap(widgets_);
  for (ImageWidget* widget : widgets) widget->Destroy();
}

HLVRESULT ImageWidgetPlugin::Terminate() {
  showPending_ = false;
  // Widgets first: one in the middle of a resize could otherwise still
  // write to the configuration.
  DestroyWidgets();
  config_.reset();
  return S_OK;
}

HLVRESULT ImageWidgetPlugin::Config(UI::IWindow*, std::int32_t, std::intptr_t) { return E_NOTIMPL; }

void ImageWidgetPlugin::AddWidget() {
  if (!config_) return;
  std::vector<wxString> ids;
  for (ImageWidget* widget : widgets_) ids.push_back(widget->GetId());
  const wxString id = FirstFreeId(ids);
  // An earlier widget of this id left its settings behind.
  config_->Clear(id);
  if (!AppendWidget(id)) return;
  SaveWidgetList();
  ShowWidget(*widgets_.back());
}

void ImageWidgetPlugin::RemoveWidget(ImageWidget* widget) {
  if (widgets_.size() < 2) {
    const wxString text = wxString::Format(FormatTranslation(wxTRANSLATE("Remove [ %s ] ?\n(Please disable responding plug-in manually)"), "ImageWidget"),
                                           wxGetTranslation("Image Widget", "ImageWidget"));
    if (PrivateMessageBox(widget ? widget->GetWindow() : nullptr, text.wc_str(), L"Alert", kYesNoQuestion) == kYes)
      PrivateShowPreference(PREF_PANEL::PLUGINS);
    return;
  }
  if (!config_ || !widget) return;
  const auto found = std::find(widgets_.begin(), widgets_.end(), widget);
  if (found == widgets_.end()) return;
  widgets_.erase(found);
  widget->Destroy();
  SaveWidgetList();
}

void ImageWidgetPlugin::SaveWidgetList() {
  if (!config_) return;
  wxArrayString ids;
  for (ImageWidget* widget : widgets_) ids.push_back(widget->GetId());
  config_->Set("General", "WidgetList", ids);
  config_->Save();
}

}  // namespace ImageWidget
