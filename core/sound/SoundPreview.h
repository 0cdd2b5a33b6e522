#pragma once
// The settings dialogs' preview of a sound file: the file is read and played
// on a thread of the preview's own, so the page never waits for a slow disk,
// a network share or a pipe that nobody writes to.
#include <memory>
#include <string>

#include <wx/string.h>

namespace Helvar {

class SoundPreview {
 public:
  explicit SoundPreview(std::string device = "default");
  // Ends the sound. A read that does not end within a few seconds is left
  // to end alone.
  ~SoundPreview();
  SoundPreview(const SoundPreview&) = delete;
  SoundPreview& operator=(const SoundPreview&) = delete;

  // Reads the wave file at `path` and plays it, ending the sound before;
  // a file still waiting to be read is replaced by the newer one.
  void Play(const wxString& path);

 private:
  struct Worker;
  std::shared_ptr<Worker> worker_;
};

}  // namespace Helvar
