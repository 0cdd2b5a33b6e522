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
  // Written by the reader before it sets kRead, then the UI thread's.
  PictureRead read;
};

struct Shelf {
  std::vector<std::unique_ptr<Picture>> pictures;
  std::future<void> reader;
};

std::unique_ptr<Shelf>& Current() {
  static std::unique_ptr<Shelf> shelf;
  return shelf;
}

void ReadAll(Shelf& shelf) {
  hlv::platform::LowerCurrentThreadPriority();
  for (const auto& picture : shelf.pictures) {
    State waiting = State::kWaiting;
    if (!picture->state.compare_exchange_strong(waiting, State::kReading)) continue;
    picture->read = picture->decode();
    picture->state.store(State::kRead, std::memory_order_release);
  }
  // The decoders' scratch buffers were freed in this thread's own heap,
  // which outlives the thread: their pages would stay with the process.
  hlv::platform::ReturnFreedMemory();
}

}  // namespace

void PicturesAhead::Start(std::vector<Reading> pictures) {
  Drop();
  auto shelf = std::make_unique<Shelf>();
  for (auto& [path, decode] : pictures) {
    auto picture = std::make_unique<Picture>();
    picture->path = path;
    picture->decode = std::move(decode);
    shelf->pictures.push_back(std::move(picture));
  }
  // The reader decodes while the UI thread and the task pool decode too.
  PrepareToolkitForThreads();
  try {
    shelf->reader = std::async(std::launch::async, [reading = shelf.get()] { ReadAll(*reading); });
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
    State waiting = State::kWaiting;
    // Not begun: the reader leaves it to the asker.
    if (picture->state.compare_exchange_strong(waiting, State::kGone)) return PictureRead();
    if (picture->state.load(std::memory_order_acquire) != State::kRead) return PictureRead();
    picture->state = State::kGone;
    return std::exchange(picture->read, PictureRead());
  }
  return PictureRead();
}

void PicturesAhead::Drop() {
  std::unique_ptr<Shelf> shelf = std::move(Current());
  if (!shelf) return;
  for (const auto& picture : shelf->pictures) {
    State waiting = State::kWaiting;
    picture->state.compare_exchange_strong(waiting, State::kGone);
  }
  if (shelf->reader.valid()) shelf->reader.wait();
}

}  // namespace UI
}  // namespace Helvar
