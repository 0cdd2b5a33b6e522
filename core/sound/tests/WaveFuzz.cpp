// libFuzzer target: a WAVE file of arbitrary bytes is either refused with a
// reason ("[W]" line, then "Failed to load sound file.") or loaded with whole
// frames of samples that are bytes of the file itself.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/sound/WaveFile.h"
#include "helvar/Log.h"

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

// Standard output, where the logger writes, is a file read after each input.
std::string TakeLog() {
  std::string text;
  char buffer[4096];
  lseek(STDOUT_FILENO, 0, SEEK_SET);
  for (ssize_t got; (got = read(STDOUT_FILENO, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  if (ftruncate(STDOUT_FILENO, 0) != 0) std::abort();
  lseek(STDOUT_FILENO, 0, SEEK_SET);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/hlv-wave-fuzz-XXXXXX" : "/tmp/hlv-wave-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  Folder() = pattern;
  const int log = open((Folder() + "/log").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  dup2(log, STDOUT_FILENO);
  close(log);
  Helvar::Log::GetInstance().SetLogLevel(Helvar::LOG::WARNING);
  std::atexit([] { std::system(("rm -rf '" + Folder() + "'").c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + "/in.wav";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::optional<Helvar::WaveSound> sound = Helvar::LoadWaveFile(wxString::FromUTF8(path));
  const std::string log = TakeLog();
  if (!sound) {
    const std::string last = "[E] <Helvar> : Failed to load sound file.\n";
    if (log.rfind("[W] <Helvar> : ", 0) != 0 || log.size() < last.size() ||
        log.compare(log.size() - last.size(), last.size(), last) != 0)
      std::abort();
    return 0;
  }
  if (!log.empty() || sound->format.channels == 0 || sound->format.rate == 0) std::abort();
  const std::vector<std::uint8_t>& samples = *sound->samples;
  const std::size_t frame = hlv::platform::audio::SampleBytes(sound->format.sample) * sound->format.channels;
  if (samples.size() % frame != 0 || samples.size() > size) std::abort();
  if (!samples.empty() && !memmem(data, size, samples.data(), samples.size())) std::abort();
  return 0;
}
