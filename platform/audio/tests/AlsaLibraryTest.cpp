// ALSA's library opens at the first sound. One that cannot serve makes that
// sound fail with the reason, and the process goes on. The loader reads its
// search path at start, so the case runs again as a child whose search path
// finds a library of that name without ALSA's functions.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/audio/PcmStream.h"

namespace hlv::platform::audio {
namespace {

const char* const kChildSwitch = "HLV_ALSA_TEST_CHILD";

TEST(AlsaLibraryTest, ALibraryWithoutTheFunctionsFailsTheOpenWithItsReason) {
  if (getenv(kChildSwitch)) {
    std::string error;
    for (int attempt = 0; attempt < 2; ++attempt) {
      error.clear();
      const bool opened = PcmStream::Open("default", {SampleFormat::S16_LE, 2, 44100}, error) != nullptr;
      std::printf("%s %s\n", opened ? "opened" : "failed", error.c_str());
    }
    return;
  }
  const std::string command = std::string("env ") + kChildSwitch + "=1 LD_LIBRARY_PATH=" HLV_EMPTY_ALSA_FOLDER
                              " /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_filter=AlsaLibraryTest.* --gtest_brief=1 2>&1";
  std::string said;
  FILE* child = popen(command.c_str(), "r");
  ASSERT_TRUE(child);
  std::array<char, 512> chunk;
  while (std::fgets(chunk.data(), chunk.size(), child)) said += chunk.data();
  EXPECT_EQ(WEXITSTATUS(pclose(child)), 0) << said;
  const std::string failed = "failed Cannot open sound device \"default\": libasound.so.2 lacks snd_strerror\n";
  EXPECT_NE(said.find(failed + failed), std::string::npos) << "the child said:\n" << said;
}

}  // namespace
}  // namespace hlv::platform::audio
