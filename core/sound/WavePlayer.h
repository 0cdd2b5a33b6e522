#pragma once
// One interface sound: its WAVE data in memory and, while it sounds, the
// small thread that feeds it to the sound device.
#include <memory>
#include <optional>
#include <string>

#include <wx/string.h>

#include "WaveFile.h"
#include "helvar/SoundManager.h"

namespace Helvar {

class WavePlayer {
 public:
  WavePlayer(SOUND::TYPE type, const wchar_t* name, const wchar_t* file) : type_(type), name_(name), file_(file) {}
  ~WavePlayer();
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;

  SOUND::TYPE GetType() const { return type_; }
  const wxString& GetName() const { return name_; }
  const wxString& GetFile() const { return file_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Stops the sound and replaces its data; on failure the old data stays.
  bool Load(const wxString& path);
  // The same with a sound already read (several slots may share one).
  bool Load(const std::optional<WaveSound>& sound);
  // Stops the sound and frees its data.
  void Unload();
  // Starts the sound from its first sample on `device`, stopping a playback
  // still running. False without data, while silenced, or when the device
  // does not open (`warned` keeps that warning to one line).
  bool Play(const std::string& device, bool& warned);
  // Joins a playback that has ended.
  void Reap();
  // Waits for a running playback to end by itself, then joins it.
  void Finish();

 private:
  struct Playback;
  bool IsPlaying() const;
  void Stop();

  const SOUND::TYPE type_;
  const wxString name_;
  const wxString file_;
  bool enabled_ = true;
  std::optional<WaveSound> sound_;
  std::shared_ptr<Playback> playback_;
};

}  // namespace Helvar
