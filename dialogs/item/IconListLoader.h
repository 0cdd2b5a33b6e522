#pragma once
// The icon shop's list icons of one folder, decoded on a thread of their
// own so that the shop shows its first rows at once and answers while a
// large folder loads.
#include <atomic>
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
  std::size_t Decoded() const { return decoded_; }

 private:
  void Run(const wxString& folder, const wxArrayString& files, bool disabled);
  // Queues `icon` (none when the last file is done) and notifies when the
  // UI thread has no call for it yet.
  void Hand(ListIcon* icon, bool last);

  Notify notify_;
  std::mutex mutex_;
  std::deque<ListIcon> waiting_;  // guarded by mutex_, as the two below
  bool notified_ = false;         // a call to take them is on its way
  bool finished_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> decoded_{0};
  std::thread thread_;
};

}  // namespace Helvar::item
