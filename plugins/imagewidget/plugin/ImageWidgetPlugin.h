#pragma once
// The module's plug-in object: it reads the widget list from the plug-in's
// configuration, makes and shows the widgets, adds and removes them for
// their menus, and owns the pictures of the menu buttons and the resize
// handle. UI thread only.
#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

#include "helvar/IConfig.h"
#include "helvar/IPlugin.h"
#include "helvar/ui/Bitmap.h"

namespace ImageWidget {

class ImageWidget;

// The pictures of the plug-in's buttons, each with a normal and a hover
// image; an image that did not load stays empty.
namespace BUTTON_IMAGE {
enum ID { SEARCH = 0, ADD, PIN, LOCK, REMOVE, SIZE, COUNT };
}

class ImageWidgetPlugin : public Helvar::IPlugin {
 public:
  static Helvar::OBJECT_INFO STATIC_OBJECT_INFO;

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  HLVRESULT Start() override;
  HLVRESULT Ready() override;
  HLVRESULT Terminate() override;
  // The plug-in has no settings dialog: E_NOTIMPL.
  HLVRESULT Config(Helvar::UI::IWindow* parent, std::int32_t flags, std::intptr_t reserved) override;
  virtual ~ImageWidgetPlugin();

  // The menu's Add: a widget under the lowest free number, with default
  // settings, saved in the list and shown.
  void AddWidget();
  // The menu's Remove: the last widget is never removed (the user is
  // asked to disable the plug-in instead).
  void RemoveWidget(ImageWidget* widget);
  void SaveWidgetList();

  // Null without a configuration (then nothing is saved). Owned by the
  // plug-in until Terminate.
  Helvar::IConfig* GetConfig() const { return config_.get(); }
  // Read from its file the first time it is asked for: the buttons and the
  // resize handle are drawn only once the user points at a widget, long
  // after the start.
  const Helvar::UI::Bitmap& GetImage(BUTTON_IMAGE::ID id, bool hover) const;
  // Borrowed, in list order.
  const std::vector<ImageWidget*>& GetWidgets() const { return widgets_; }

 protected:
  ImageWidgetPlugin() = default;

 private:
  // Appends a new widget of `id`; false when it could not be made.
  bool AppendWidget(const wxString& id);
  static void ShowWidget(ImageWidget& widget);
  void ShowWidgets();
  void DestroyWidgets();

  std::unique_ptr<Helvar::IConfig> config_;
  // Holds the show that Ready leaves to the event loop; going with the
  // plug-in, it takes the show along.
  wxEvtHandler showLater_;
  // Between the ready signal and the show; Terminate calls the show off.
  bool showPending_ = false;
  std::vector<ImageWidget*> widgets_;  // one reference each
  mutable Helvar::UI::Bitmap images_[BUTTON_IMAGE::COUNT][2];
  mutable bool read_[BUTTON_IMAGE::COUNT][2] = {};
};

// The lowest number, as decimal text, that no id in `ids` equals.
wxString FirstFreeId(const std::vector<wxString>& ids);

}  // namespace ImageWidget
