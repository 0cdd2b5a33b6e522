#include <wx/translation.h>
#include <wx/utils.h>

#include "helvar/api/FormatTranslation.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "helvar/api/ItemBase.h"
#include "helvar/api/ItemFormat.h"
#include "helvar/api/MenuBase.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::uint32_t kNoAction = 0xFFFFFFFF;
constexpr std::uint32_t kConfirm = 0x1;
constexpr std::uint32_t kKeepLauncher = 0x2;
// Yes and No buttons, a question icon, on top.
constexpr std::int32_t kQuestionStyle = 33802;
constexpr HLVRESULT kAnswerYes = 5103;
constexpr std::int32_t kDismissEventType = 1281;

// Queued to the menu; the queue destroys it once delivered, and only then
// does the launcher hide, after the input that ran the action.
class DismissEvent final : public Event {
 public:
  DismissEvent() : Event(kDismissEventType, 40) {}
  ~DismissEvent() override { PrivateShowLauncher(false); }
};

}  // namespace

std::uint32_t MenuBase::GetItemActionEffect(ItemBase* item) {
  if (!item || item->GetType() != ITEM_TYPE::ACTION || item->GetAction() == 0) return kNoAction;
  std::uint32_t effect = item->GetExtra() & kConfirm;
  if ((item->GetExtra() & kKeepLauncher) != 0 || wxGetKeyState(WXK_CONTROL)) effect |= kKeepLauncher;
  return effect;
}

HLVRESULT MenuBase::ExecuteItemAction(ItemBase* item, std::uint32_t effect) {
  if (!item || item->GetAction() == 0 || effect == kNoAction) return E_FAIL;
  // The question runs a nested loop in which anything may let go of us.
  Hold<IMessageHandler> self(this);
  Hold<IEventHandler> held(item);
  if ((effect & kConfirm) != 0) {
    const wxString text = wxString::Format(FormatTranslation(wxTRANSLATE("Execute item [ %s ] ?")), item->GetName());
    item->Freeze(true);
    const HLVRESULT answer = PrivateMessageBox(window_, text.wc_str(), L"Alert", kQuestionStyle);
    item->Freeze(false);
    if (answer != kAnswerYes) return 1;
  }
  // The action handlers receive the menu's window under the opaque name.
  const HLVRESULT result = Hlv1Execute(reinterpret_cast<IWindow*>(window_), item->GetCommand().wc_str(), nullptr,
                                       nullptr, item->GetAction(), 0, &HLV_MODULE);
  if (Failed(result)) {
    PrivateWarning(window_, nullptr);
  } else if ((effect & kKeepLauncher) == 0 && result != 1) {
    DismissLauncher();
  }
  return result;
}

void MenuBase::DismissLauncher() {
  Hlv1QueueEvent(static_cast<IEventHandler*>(this), new DismissEvent, &HLV_MODULE);
}

}  // namespace UI
}  // namespace Helvar
