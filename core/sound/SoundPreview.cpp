#include "SoundPreview.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "WavePlayer.h"
#include "core/crash/CrashReporter.h"
#include "helvar/Log.h"

namespace Helvar {

namespace {

// How long closing the page waits for a read in progress.
constexpr std::chrono::seconds kEndWait{2};

}  // namespace

struct SoundPreview::Worker {
  std::mutex lock;
  std::condition_variable wake;
  // A deep copy: the text crosses threads.
  std::optional<std::wstring> next;
  bool quit = false;
  bool ended = false;
  std::thread thread;

  void Run(const std::string& device) {
    CrashReporter::PrepareThread();
    {
      WavePlayer player(SOUND::TYPE{}, L"Preview", L"");
      std::unique_lock<std::mutex> guard(lock);
      for (;;) {
        wake.wait(guard, [this] { return quit || next; });
        if (quit) break;
        const wxString path(*next);
        next.reset();
        guard.unlock();
        bool warned = false;  // each preview that finds no device says so
        if (player.Load(path)) player.Play(device, warned);
        guard.lock();
      }
    }  // the player ends its sound here
    std::lock_guard<std::mutex> guard(lock);
    ended = true;
    wake.notify_all();
  }
};

SoundPreview::SoundPreview(std::string device) : worker_(std::make_shared<Worker>()) {
  // The thread shares the worker, so nothing it uses goes away if it is
  // ever left behind.
  worker_->thread = std::thread([worker = worker_, device = std::move(device)] { worker->Run(device); });
}

SoundPreview::~SoundPreview() {
  std::unique_lock<std::mutex> guard(worker_->lock);
  worker_->quit = true;
  worker_->wake.notify_all();
  if (worker_->wake.wait_for(guard, kEndWait, [this] { return worker_->ended; })) {
    guard.unlock();
    worker_->thread.join();
  } else {
    guard.unlock();
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Sound preview does not end; left to end alone.");
    worker_->thread.detach();
  }
}

void SoundPreview::Play(const wxString& path) {
  std::lock_guard<std::mutex> guard(worker_->lock);
  worker_->next = path.ToStdWstring();
  worker_->wake.notify_all();
}

}  // namespace Helvar
