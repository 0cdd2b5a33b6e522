// Screen captures and their comparison with stored reference pictures,
// judged by ImageMagick.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "XSession.h"

namespace fs = std::filesystem;

namespace hlv::platform::testing {

namespace {

std::string EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string PictureSize(const std::string& png) { return ProgramOutput({"identify", "-format", "%wx%h", png}); }

}  // namespace

std::string TestOutputPath(const std::string& name) {
  const fs::path folder = fs::path(EnvironmentPath("HLV_PROGRAM_DIR")) / ".." / "test-output";
  fs::create_directories(folder);
  return (folder / name).lexically_normal().string();
}

bool CaptureScreen(const std::string& png, int x, int y, int width, int height) {
  const std::string geometry =
      std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
  return RunProgram({"import", "-window", "root", "-crop", geometry, "+repage", png}) == 0;
}

bool CaptureSettledScreen(const std::string& png, double seconds) {
  const std::string earlier = png + ".earlier.png";
  const bool settled = PollUntil(
      [&] {
        if (RunProgram({"import", "-window", "root", earlier}) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (RunProgram({"import", "-window", "root", png}) != 0) return false;
        return DifferingPixels(earlier, png, "0%") == 0;
      },
      [] {}, seconds);
  std::error_code ignored;
  fs::remove(earlier, ignored);
  return settled;
}

long DifferingPixels(const std::string& a, const std::string& b, const std::string& fuzz) {
  // compare prints the count on its error stream and exits 1 when pictures differ.
  const std::string out =
      ProgramOutput({"sh", "-c", "compare -metric AE -fuzz \"$1\" \"$2\" \"$3\" null: 2>&1", "sh", fuzz, a, b});
  try {
    std::size_t used = 0;
    const double count = std::stod(out, &used);
    return used > 0 ? static_cast<long>(count) : -1;
  } catch (...) {
    return -1;
  }
}

::testing::AssertionResult MatchesReference(const std::string& capture, const std::string& referenceInSource,
                                            const std::string& fuzz, double share) {
  const fs::path reference = fs::path(EnvironmentPath("HLV_SOURCE_DIR")) / referenceInSource;
  const std::string name = reference.stem().string();
  const std::string kept = TestOutputPath(name + ".png");
  std::error_code error;
  if (fs::absolute(capture, error) != fs::absolute(kept, error))
    fs::copy_file(capture, kept, fs::copy_options::overwrite_existing, error);
  if (!fs::exists(reference))
    return ::testing::AssertionFailure() << "no reference " << reference.string() << "; the capture is " << kept;
  const std::string size = PictureSize(reference.string());
  if (size != PictureSize(kept))
    return ::testing::AssertionFailure() << "the capture " << kept << " is " << PictureSize(kept)
                                         << ", the reference " << size;
  const std::size_t x = size.find('x');
  const double pixels = std::stod(size.substr(0, x)) * std::stod(size.substr(x + 1));
  const long differing = DifferingPixels(reference.string(), kept, fuzz);
  if (differing >= 0 && differing <= share * pixels) return ::testing::AssertionSuccess();
  const std::string difference = TestOutputPath(name + "-diff.png");
  RunProgram({"compare", "-fuzz", fuzz, reference.string(), kept, difference});
  return ::testing::AssertionFailure() << differing << " of " << static_cast<long>(pixels)
                                       << " pixels differ beyond " << fuzz << " from " << reference.string()
                                       << "; capture " << kept << ", difference " << difference;
}

}  // namespace hlv::platform::testing
