#include "IconListLoader.h"

#include "IconFiles.h"
#include "IconImages.h"

namespace Helvar::item {

IconListLoader::IconListLoader(const wxString& folder, const wxArrayString& files, bool disabled, Notify notify)
    : notify_(std::move(notify)), thread_([this, folder, files, disabled] { Run(folder, files, disabled); }) {}

IconListLoader::~IconListLoader() {
  stop_ = true;
  thread_.join();
}

IconListLoader::Taken IconListLoader::Take(std::deque<ListIcon>& icons, std::size_t most) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (; most > 0 && !waiting_.empty(); --most) {
    icons.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
  }
  if (!waiting_.empty()) return Taken::kMore;
  notified_ = false;
  return finished_ ? Taken::kFinished : Taken::kWaiting;
}

void IconListLoader::Hand(ListIcon* icon, bool last) {
  bool notify = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (icon) waiting_.push_back(std::move(*icon));
    finished_ = last;
    notify = !notified_;
    notified_ = true;
  }
  if (notify) notify_();
}

void IconListLoader::Run(const wxString& folder, const wxArrayString& files, bool disabled) {
  for (const wxString& file : files) {
    if (stop_) return;
    ListIcon icon{IconSetName(file), std::make_unique<wxImage>()};
    if (LoadListIcon(folder + "/" + file, disabled, *icon.icon)) Hand(&icon, false);
    ++decoded_;
  }
  if (!stop_) Hand(nullptr, true);
}

}  // namespace Helvar::item
