#pragma once
// The Kickoff sound that opens the animation. Its file is read and its
// device opened on a thread of its own while the scene is being set up
// (opening a device takes a while of its own); it plays only once the scene
// stands, and not at all when the set-up fails.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <wx/string.h>

namespace Helvar {

class BootKickoff {
 public:
  // Prepares `path` for `device` (nothing for an empty path). `stop` cuts
  // the sound short; it must outlive this object.
  BootKickoff(const wxString& path, std::string device, const std::atomic<bool>& stop);
  // A sound never played is dropped unheard.
  ~BootKickoff();
  BootKickoff(const BootKickoff&) = delete;
  BootKickoff& operator=(const BootKickoff&) = delete;

  // Plays the sound to its end (or until `stop`) while the caller's
  // `meanwhile` runs; without a sound, neither. `meanwhile` does not run
  // when the sound has to be played on the calling thread.
  void Play(const std::function<void()>& meanwhile);

 private:
  enum Decision { kUndecided, kPlay, kDrop };
  void Prepare();
  void Order(Decision decision);

  const wxString path_;
  const std::string device_;
  const std::atomic<bool>& stop_;
  std::mutex mutex_;
  std::condition_variable decided_;
  Decision decision_ = kUndecided;
  std::thread thread_;
};

}  // namespace Helvar
