#include "helvar/ui/PicturesAhead.h"

#include <atomic>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

#include "core/utils/ToolkitBeforeThreads.h"
#include "platform/memory/FreeMemory.h"
#include "platform/threads/ThreadPriority.h"

namespace Helvar {
namespace UI {

namespace {

enum class State { kWaiting, kReading, kRead, kGone };

struct Picture {
  wxString path;
  PicturesAhead::Decode decode;
  std::atomic<State> state{State::kWaiting};
  // Written by the reader before it sets kRead; then whoever moves the
  // state on from kRead owns it; the reader frees it when the state left
  // kReading meanwhile.
  PictureRead read;
};

// Shared by the UI thread, until it drops the pictures, and the reader,
// until it ends: whichever lets go last frees them.
struct Shelf {
  std::vector<std::unique_ptr<Picture>> pictures;
  std::atomic<bool> dropped{false};
};

std::shared_ptr<Shelf>& Current() {
  static std::shared_ptr<Shelf> shelf;
  return shelf;
}

// The reader of the last Start, until it has been waited for.
std::future<void>& Reader() {
  static std::future<void> reader;
  return reader;
}

// Takes a picture off the shelf whatever its state: what it was. One not
// begun is left unread, and one in the reader's hands is freed by the
// reader once it is done.
State GiveUp(Picture& picture) { return picture.state.exchange(State::kGone); }

void ReadAll(std::shared_ptr<Shelf> shelf) {
  hlv::platform::LowerCurrentThreadPriority();
  for (const auto& picture : shelf->pictures) {
    if (shelf->dropped) break;
    State waiting = State::kWaiting;
    if (!picture->state.compare_exchange_strong(waiting, State::kReading)) continue;
    picture->read = picture->decode();
    State reading = State::kReading;
    // Asked for (the asker read it itself) or dropped while it was being
    // read: nobody will take this copy.
    if (!picture->state.compare_exchange_strong(reading, State::kRead)) picture->read = PictureRead();
  }
  shelf.reset();
  // The decoders' scratch buffers were freed in this thread's own heap,
  // which outlives the thread: their pages would stay with the process.
  hlv::platform::ReturnFreedMemory();
}

}  // namespace

void PicturesAhead::Start(std::vector<Reading> pictures) {
  Join();
  auto shelf = std::make_shared<Shelf>();
  for (auto& [path, decode] : pictures) {
    auto picture = std::make_unique<Picture>();
    picture->path = path;
    picture->decode = std::move(decode);
    shelf->pictures.push_back(std::move(picture));
  }
  // The reader decodes while the UI thread and the task pool decode too.
  PrepareToolkitForThreads();
  try {
    Reader() = std::async(std::launch::async, ReadAll, shelf);
  } catch (const std::system_error&) {
    // Without a thread every picture is read where it is shown.
    return;
  }
  Current() = std::move(shelf);
}

PictureRead PicturesAhead::Take(const wxString& path) {
  if (!Current()) return PictureRead();
  for (const auto& picture : Current()->pictures) {
    if (picture->path != path) continue;
    // Not begun or still being read, the asker reads it itself.
    if (GiveUp(*picture) != State::kRead) return PictureRead();
    return std::exchange(picture->read, PictureRead());
  }
  return PictureRead();
}

void PicturesAhead::Drop() {
  std::shared_ptr<Shelf> shelf = std::move(Current());
  if (!shelf) return;
  shelf->dropped = true;
  for (const auto& picture : shelf->pictures)
    if (GiveUp(*picture) == State::kRead) picture->read = PictureRead();
}

void PicturesAhead::Join() {
  Drop();
  if (!Reader().valid()) return;
  Reader().wait();
  Reader() = std::future<void>();
}

}  // namespace UI
}  // namespace Helvar
