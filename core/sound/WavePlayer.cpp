/*
 * Plays one loaded sound at a time, each playback on a thread of its own. Play opens the device on
 * the caller's thread, then hands the open stream to a new thread, which feeds it the samples and
 * marks the shared Playback done. Stop, Finish and Reap look at that mark under the lock before
 * they join, so a join never waits for a sound to play out.
 */
#include "WavePlayer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/crash/CrashReporter.h"
#include "helvar/Log.h"

namespace Helvar {

namespace {

// How long a stopping playback may take before it is left to end alone.
constexpr std::chrono::seconds kStopWait{2};

}  // namespace

// The thread is handed stop without holding the lock, hence the atomic; done is read and written
// only under the lock. The thread must be joined or detached before the last reference goes, as
// destroying a joinable std::thread ends the program.
struct WavePlayer::Playback {
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  std::thread thread;
};

WavePlayer::~WavePlayer() { Stop(); }

bool WavePlayer::IsPlaying() const {
  if (!playback_) return false;
  std::lock_guard<std::mutex> guard(playback_->lock);
  return !playback_->done;
}

void WavePlayer::Reap() {
  if (playback_ && !IsPlaying()) {
    playback_->thread.join();
    playback_.reset();
  }
}

void WavePlayer::Finish() {
  if (!playback_) return;
  {
    std::unique_lock<std::mutex> guard(playback_->lock);
    playback_->ended.wait(guard, [this] { return playback_->done; });
  }
  Reap();
}

void WavePlayer::Stop() {
  if (!playback_) return;
  playback_->stop = true;
  std::unique_lock<std::mutex> guard(playback_->lock);
  if (playback_->ended.wait_for(guard, kStopWait, [this] { return playback_->done; })) {
    guard.unlock();
    playback_->thread.join();
  } else {
    guard.unlock();
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Sound %s does not stop; left to end alone.",
                               name_.wc_str());
    playback_->thread.detach();
  }
  playback_.reset();
}

bool WavePlayer::Load(const wxString& path) { return Load(LoadWaveFile(path)); }

bool WavePlayer::Load(const std::optional<WaveSound>& sound) {
  // Comes before the check, so even a failed load ends the sound, though its old data stays.
  Stop();
  if (!sound) return false;
  sound_ = sound;
  return true;
}

void WavePlayer::Unload() {
  Stop();
  sound_.reset();
}

bool WavePlayer::Play(const std::string& device, bool& warned) {
  if (!sound_ || !enabled_) return false;
  Stop();
  std::string error;
  std::unique_ptr<hlv::platform::audio::PcmStream> stream =
      hlv::platform::audio::PcmStream::Open(device, sound_->format, error);
  if (!stream) {
    if (!warned) Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"%hs", error.c_str());
    warned = true;
    return false;
  }
  // Lets a device that fails again later be reported once more.
  warned = false;
  auto playback = std::make_shared<Playback>();
  // The thread owns the stream and shares the samples and its state, so
  // nothing it uses goes away if it is ever left behind.
  playback->thread = std::thread([self = playback, stream = std::move(stream), samples = sound_->samples]() mutable {
    CrashReporter::PrepareThread();
    std::string failure;
    if (!stream->Play(samples->data(), samples->size(), self->stop, failure))
      Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"%hs", failure.c_str());
    // Destroyed before done is set, so whoever sees done knows the stream is gone.
    stream.reset();
    std::lock_guard<std::mutex> guard(self->lock);
    self->done = true;
    self->ended.notify_all();
  });
  playback_ = std::move(playback);
  return true;
}

}  // namespace Helvar
