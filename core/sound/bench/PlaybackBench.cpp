// The Sounds page's preview, from the click to the first bytes the device
// takes: a player loads the wave file and starts it on "default", here a
// recorder writing to a file; beside it, in the same run, aplay playing the
// same file to the same recorder until its first bytes land. And the time a
// sound's start keeps the caller (the UI thread: the launcher's pop-up sound
// at every show) beside the start and join of an empty thread, the least
// any start of a playback thread costs.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/sound/WavePlayer.h"
#include "core/sound/tests/RecorderHome.h"
#include "helvar/Log.h"

extern char** environ;

namespace {

using Helvar::test::RecorderHome;

// A tenth of a second of 16-bit stereo at 44.1 kHz, made once.
const std::string& WaveFile() {
  static const std::string path = [] {
    RecorderHome::Make(false);
    const std::string file = RecorderHome::Folder() + "/program/Sounds/preview.wav";
    using namespace Helvar::test;
    WriteFile(file, Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", Pattern(17640))));
    Helvar::Log::GetInstance().SetLogLevel(Helvar::LOG::ERROR);
    return file;
  }();
  return path;
}

bool Recorded() {
  struct stat info {};
  return stat(RecorderHome::Recording().c_str(), &info) == 0 && info.st_size > 0;
}

// Waits (spinning) for the recorder's first bytes; false after 5 s.
bool UntilRecorded() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Recorded())
    if (std::chrono::steady_clock::now() > deadline) return false;
  return true;
}

void BM_PreviewToFirstBytes(benchmark::State& state) {
  const wxString file = wxString::FromUTF8(WaveFile());
  Helvar::WavePlayer player(Helvar::SOUND::TYPE{}, L"Preview", L"");
  bool warned = false;
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(RecorderHome::Recording().c_str());
    state.ResumeTiming();
    if (!player.Load(file) || !player.Play("default", warned) || !UntilRecorded())
      return state.SkipWithError("the preview did not play");
    state.PauseTiming();
    player.Finish();
    state.ResumeTiming();
  }
}

void BM_AplayToFirstBytesReference(benchmark::State& state) {
  const std::string file = WaveFile();
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(RecorderHome::Recording().c_str());
    state.ResumeTiming();
    pid_t child = 0;
    char* argv[] = {const_cast<char*>("aplay"), const_cast<char*>("-q"), const_cast<char*>(file.c_str()), nullptr};
    if (posix_spawnp(&child, "aplay", nullptr, nullptr, argv, environ) != 0 || !UntilRecorded())
      return state.SkipWithError("aplay did not play");
    state.PauseTiming();
    int status = 0;
    waitpid(child, &status, 0);
    state.ResumeTiming();
  }
}

void BM_PlayCall(benchmark::State& state) {
  const wxString file = wxString::FromUTF8(WaveFile());
  Helvar::WavePlayer player(Helvar::SOUND::TYPE{}, L"Preview", L"");
  bool warned = false;
  if (!player.Load(file)) return state.SkipWithError("the wave file did not load");
  for (auto _ : state) {
    if (!player.Play("default", warned)) return state.SkipWithError("the sound did not start");
    state.PauseTiming();
    player.Finish();
    state.ResumeTiming();
  }
}

void BM_ThreadStartReference(benchmark::State& state) {
  for (auto _ : state) {
    std::thread thread([] {});
    state.PauseTiming();
    thread.join();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_PreviewToFirstBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AplayToFirstBytesReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayCall)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ThreadStartReference)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RecorderHome::Remove();
  return 0;
}
