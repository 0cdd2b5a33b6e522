/*
 * Loads a sound and opens its device on a worker thread, which then waits for a decision. Play and
 * the destructor pass that decision through Order under the mutex and join the thread, so the
 * worker does not outlive the object.
 */
#include "shell/boot/BootKickoff.h"

#include <system_error>

#include "core/sound/WaveFile.h"
#include "helvar/Log.h"

namespace Helvar {

namespace {

using hlv::platform::audio::PcmStream;

void Warn(const std::string& error) { Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"%hs", error.c_str()); }

}  // namespace

BootKickoff::BootKickoff(const wxString& path, std::string device, const std::atomic<bool>& stop)
    : path_(path), device_(std::move(device)), stop_(stop) {
  if (path_.empty()) return;
  try {
    // Started in the body, once the mutex, condition and decision are constructed.
    thread_ = std::thread([this] { Prepare(); });
  } catch (const std::system_error&) {
    // Play reads and opens it then, on its own thread.
  }
}

BootKickoff::~BootKickoff() {
  if (!thread_.joinable()) return;
  Order(kDrop);
  thread_.join();
}

void BootKickoff::Order(Decision decision) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    decision_ = decision;
  }
  decided_.notify_one();
}

// A sound that does not load or a device that does not open is skipped.
void BootKickoff::Prepare() {
  const std::optional<WaveSound> sound = LoadWaveFile(path_);
  std::string error;
  std::unique_ptr<PcmStream> stream = sound ? PcmStream::Open(device_, sound->format, error) : nullptr;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // An error from opening stays in error until the decision is made and is logged only for
    // kPlay.
    decided_.wait(lock, [this] { return decision_ != kUndecided; });
    if (decision_ == kDrop || !sound) return;
  }
  if (!stream || !stream->Play(sound->samples->data(), sound->samples->size(), stop_, error)) Warn(error);
}

void BootKickoff::Play(const std::function<void()>& meanwhile) {
  if (path_.empty()) return;
  if (!thread_.joinable()) {
    // Set before Prepare, whose wait would otherwise block this thread with nobody left to wake
    // it.
    decision_ = kPlay;
    return Prepare();
  }
  Order(kPlay);
  meanwhile();
  thread_.join();
}

}  // namespace Helvar
