#pragma once
// The icon shop's list icons of one folder, decoded on a thread of their
// own so that the shop shows its first rows at once and answers while a
// large folder loads.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>

namespace Helvar::item {

// An icon set's name and its list icon. The picture is handed from the
// loader's thread to the UI thread whole, never shared between them.
struct ListIcon {
  wxString name;
  std::unique_ptr<wxImage> icon;
};

class IconListLoader {
 public:
  // Called on the loader's thread when decoded icons wait to be taken and
  // none waited before, and once more when the last file is done: the
  // receiver posts a call to the UI thread that takes them.
  using Notify = std::function<void()>;

  // Starts decoding `files` (names of icon sets' normal pictures in
  // `folder`), greyed when `disabled`; files that do not load are left out.
  IconListLoader(const wxString& folder, const wxArrayString& files, bool disabled, Notify notify);
  // Stops after the picture being decoded; nothing is notified after it.
  // A decoder that does not come back within a bounded wait is logged and
  // left to end alone: it no longer touches the loader.
  ~IconListLoader();
  IconListLoader(const IconListLoader&) = delete;
  IconListLoader& operator=(const IconListLoader&) = delete;

  enum class Taken {
    kMore,      // more icons wait: take them on a later turn
    kWaiting,   // none waits now; the loader notifies when the next does
    kFinished,  // every file is done and every icon taken
  };
  // UI thread: up to `most` waiting icons, in the folder's order, appended
  // to `icons`.
  Taken Take(std::deque<ListIcon>& icons, std::size_t most);

  // Any thread: how many files have been decoded (or left out) so far.
  std::size_t Decoded() const { return shared_->decoded; }

  // Tests: `hook` is called on a loader's thread with the path of each file
  // before it is decoded, so that a test can hold the decoder at a file of
  // its choice. Null removes it.
  using BeforeEachFile = void (*)(const wxString& path);
  static void SetBeforeEachFile(BeforeEachFile hook);

 private:
  // What the loader's thread uses: it shares it, so nothing it touches goes
  // away if it is ever left behind.
  struct Shared {
    explicit Shared(Notify notify) : notify(std::move(notify)) {}
    void Run(const wxString& folder, const wxArrayString& files, bool disabled);
    // Queues `icon` (none when the last file is done) and notifies when the
    // UI thread has no call for it yet, unless the loader stopped.
    void Hand(ListIcon* icon, bool last);

    std::mutex mutex;
    std::condition_variable changed;
    Notify notify;                 // guarded by mutex, as all below; emptied by a stop
    std::deque<ListIcon> waiting;
    bool notified = false;         // a call to take them is on its way
    bool finished = false;
    bool stop = false;
    bool ended = false;            // the thread no longer decodes
    std::atomic<std::size_t> decoded{0};
    std::thread thread;
  };

  std::shared_ptr<Shared> shared_;
};

}  // namespace Helvar::item
