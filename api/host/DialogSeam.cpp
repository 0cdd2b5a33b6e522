#include "host/DialogSeam.h"

#include "helvar/Log.h"
#include "helvar/dialogs/PreferenceFrame.h"

namespace Helvar {

namespace {

// Says once per dialog that it cannot be shown yet.
void Unavailable(bool& said, const wchar_t* dialog) {
  if (said) return;
  said = true;
  Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"The %ls is not available; answered as cancelled.", dialog);
}

class DefaultDialogs final : public DialogSeam {
 public:
  bool ShowPreference(wxWindow* parent, PREF_PANEL::ID panel) override {
    // The frame owns itself from here on.
    return (new PreferenceFrame(parent, panel))->Show(true);
  }
  bool EditItem(wxWindow*, const IconShopConfig&, ItemSettings&) override {
    Unavailable(item_, L"launcher-item settings dialog");
    return false;
  }
  bool PickData(wxWindow*, DataInfo&) override {
    Unavailable(picker_, L"data picker");
    return false;
  }
  void ShowPluginInfo(wxWindow*, Plugin*) override { Unavailable(info_, L"plug-in information dialog"); }
  wxWindow* CreateActionOptionPanel(wxWindow*, bool) override {
    Unavailable(panel_, L"action options panel");
    return nullptr;
  }

 private:
  bool item_ = false;
  bool picker_ = false;
  bool info_ = false;
  bool panel_ = false;
};

DefaultDialogs g_default;
DialogSeam* g_seam = &g_default;

}  // namespace

DialogSeam& CurrentDialogs() { return *g_seam; }

void SetDialogSeam(DialogSeam* seam) { g_seam = seam ? seam : &g_default; }

}  // namespace Helvar
