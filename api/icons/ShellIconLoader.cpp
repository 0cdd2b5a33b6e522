#include <algorithm>
#include <cmath>

#include <wx/image.h>

#include "helvar/Resources.h"
#include "helvar/TaskManager.h"
#include "helvar/api/IconLoader.h"
#include "helvar/dialogs/ScaledImage.h"
#include "platform/icons/DesktopIcons.h"

namespace Helvar {
namespace UI {

ShellIconLoader::ShellIconLoader(View* view, const Size& size, const wxString& path)
    : IconLoader(view), size_(size), path_(path) {}

ShellIconLoader::~ShellIconLoader() = default;

int ShellIconLoader::IconEdge() const { return static_cast<int>(std::trunc(HLV_FACTOR_SCALE * 24.0)); }

void ShellIconLoader::OnLoad(Bitmap (&icons)[4]) {
  if (!named_) {
    names_ = hlv::platform::QueryFileIconNames(path_.utf8_string());
    return;
  }
  const int edge = IconEdge();
  if (file_.empty() || edge < 1 || size_.width < 1 || size_.height < 1) return;
  wxImage icon;
  // A theme's scalable or oversized icon is decoded near the edge it is shown at.
  if (!LoadImageQuietly(icon, wxString::FromUTF8(file_), Size{edge, edge})) return;
  if (!icon.HasAlpha()) icon.InitAlpha();
  icon.Rescale(edge, edge, wxIMAGE_QUALITY_NEAREST);
  wxImage placed(size_.width, size_.height);
  placed.InitAlpha();
  std::fill_n(placed.GetAlpha(), static_cast<size_t>(size_.width) * size_.height, 0);
  placed.Paste(icon, (size_.width - edge) / 2, (size_.height - edge) / 2);
  const Bitmap bitmap(placed);
  icons[NORMAL] = icons[HOVER] = icons[PRESS] = bitmap;
}

HLVRESULT ShellIconLoader::HandleEvent(Event& event) {
  if (named_ || event.type != EVENT::TASK_DONE) return IconLoader::HandleEvent(event);
  const TaskEvent& done = static_cast<const TaskEvent&>(event);
  if (done.GetState() != TaskEvent::DONE || done.GetResult() != S_OK) return IconLoader::HandleEvent(event);
  named_ = true;
  // Without an icon file there is nothing to decode: loaded, with empty icons.
  if (!names_.empty()) file_ = hlv::platform::LookupThemeIconFile(names_, IconEdge());
  if (file_.empty()) return IconLoader::HandleEvent(event);
  // A refused queueing leaves the loader loading, as a first refusal would.
  QueueStep();
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
