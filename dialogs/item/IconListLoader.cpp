/*
 * Decodes a folder's icons on a worker thread and queues them for the UI thread. Run decodes
 * without the lock, Hand queues and notifies under it, and Take empties the queue in batches. The
 * notified flag keeps it to one pending call until Take finds the queue empty.
 */
#include "IconListLoader.h"

#include <chrono>

#include "IconFiles.h"
#include "IconImages.h"
#include "helvar/Log.h"

namespace Helvar::item {

namespace {

// One picture decodes well within this, even on a busy machine; a decoder
// that takes longer is held by its file, and the UI thread never waits on it.
constexpr std::chrono::seconds kEndWait{2};

std::atomic<IconListLoader::BeforeEachFile> g_beforeEachFile{nullptr};

}  // namespace

void IconListLoader::SetBeforeEachFile(BeforeEachFile hook) { g_beforeEachFile = hook; }

IconListLoader::IconListLoader(const wxString& folder, const wxArrayString& files, bool disabled, Notify notify)
    : shared_(std::make_shared<Shared>(std::move(notify))) {
  // The thread holds its own reference to the shared state and copies of the arguments, so it can
  // outlive the loader.
  shared_->thread = std::thread([shared = shared_, folder, files, disabled] { shared->Run(folder, files, disabled); });
}

IconListLoader::~IconListLoader() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->stop = true;
  shared_->notify = nullptr;
  // Waiting releases the lock, which the worker needs to report its end.
  if (shared_->changed.wait_for(lock, kEndWait, [this] { return shared_->ended; })) {
    lock.unlock();
    shared_->thread.join();
  } else {
    lock.unlock();
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE,
                               L"Icon shop: a picture does not finish decoding; its reader is left to end alone.");
    shared_->thread.detach();
  }
}

IconListLoader::Taken IconListLoader::Take(std::deque<ListIcon>& icons, std::size_t most) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  std::deque<ListIcon>& waiting = shared_->waiting;
  for (; most > 0 && !waiting.empty(); --most) {
    icons.push_back(std::move(waiting.front()));
    waiting.pop_front();
  }
  // The flag stays set here, so no new notification comes and the caller must return unprompted.
  if (!waiting.empty()) return Taken::kMore;
  shared_->notified = false;
  return shared_->finished ? Taken::kFinished : Taken::kWaiting;
}

void IconListLoader::Shared::Hand(ListIcon* icon, bool last) {
  // The receiver is called under the lock, so that a stopping loader never
  // returns while it runs.
  std::lock_guard<std::mutex> lock(mutex);
  if (stop) return;
  if (icon) waiting.push_back(std::move(*icon));
  finished = last;
  if (notified) return;
  notified = true;
  // The mutex is not recursive, so the receiver must not call Take from here.
  notify();
}

void IconListLoader::Shared::Run(const wxString& folder, const wxArrayString& files, bool disabled) {
  for (const wxString& file : files) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stop) break;
    }
    const wxString path = folder + "/" + file;
    // Copied once, so clearing the hook meanwhile cannot leave a null call.
    if (const BeforeEachFile hook = g_beforeEachFile) hook(path);
    ListIcon icon{IconSetName(file), std::make_unique<wxImage>()};
    if (LoadListIcon(path, disabled, *icon.icon)) Hand(&icon, false);
    ++decoded;
  }
  Hand(nullptr, true);
  std::lock_guard<std::mutex> lock(mutex);
  ended = true;
  changed.notify_all();
}

}  // namespace Helvar::item
