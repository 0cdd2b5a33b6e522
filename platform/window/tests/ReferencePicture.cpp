// Screen captures and their comparison with stored reference pictures,
// judged by ImageMagick.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include <wx/window.h>

#include "XSession.h"

namespace fs = std::filesystem;

namespace hlv::platform::testing {

namespace {

std::string EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string PictureSize(const std::string& png) { return ProgramOutput({"identify", "-format", "%wx%h", png}); }

// The pixels of a picture of `size` ("WxH"); 0 for none.
double PixelCount(const std::string& size) {
  // "120x80" gives 9600. Text without an x, as when identify could not read the picture, or
  // without numbers gives 0, which callers take as no usable picture.
  const std::size_t x = size.find('x');
  if (x == std::string::npos) return 0;
  try {
    return std::stod(size.substr(0, x)) * std::stod(size.substr(x + 1));
  } catch (...) {
    return 0;
  }
}

// Whether a count of DifferingPixels is at most `share` of `pixels`; its
// failure (pictures of other sizes, say) is a mismatch.
bool FewEnough(long differing, double share, double pixels) { return differing >= 0 && differing <= share * pixels; }

}  // namespace

// The folder is made on demand. Normalizing is done on the text alone:
// "/b/bin/../test-output/a.png" becomes "/b/test-output/a.png".
std::string TestOutputPath(const std::string& name) {
  const fs::path folder = fs::path(EnvironmentPath("HLV_PROGRAM_DIR")) / ".." / "test-output";
  fs::create_directories(folder);
  return (folder / name).lexically_normal().string();
}

bool CaptureScreen(const std::string& png, int x, int y, int width, int height) {
  const std::string geometry =
      std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
  // The geometry reads like "120x80+70+50". Without +repage the file would keep the crop's offset
  // on the root window as its page, and not stand for itself as a picture of the area.
  return RunProgram({"import", "-window", "root", "-crop", geometry, "+repage", png}) == 0;
}

// Settled means that two captures of the whole screen, at least 100 ms apart, are identical. The
// later one stays in `png`; after a timeout that file may show a screen still changing.
bool CaptureSettledScreen(const std::string& png, double seconds) {
  const std::string earlier = png + ".earlier.png";
  const bool settled = PollUntil(
      [&] {
        if (RunProgram({"import", "-window", "root", earlier}) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (RunProgram({"import", "-window", "root", png}) != 0) return false;
        // A comparison that failed gives -1, which is not 0 either, so the screen then counts as
        // unsettled and is looked at again.
        return DifferingPixels(earlier, png, "0%") == 0;
      },
      [] {}, seconds);
  std::error_code ignored;
  // The error code overload keeps a file that cannot be removed from throwing out of a finished
  // capture.
  fs::remove(earlier, ignored);
  return settled;
}

long DifferingPixels(const std::string& a, const std::string& b, const std::string& fuzz) {
  // compare prints the count on its error stream and exits 1 when pictures differ.
  const std::string out =
      ProgramOutput({"sh", "-c", "compare -metric AE -fuzz \"$1\" \"$2\" \"$3\" null: 2>&1", "sh", fuzz, a, b});
  try {
    std::size_t used = 0;
    // Read as a double because large counts can be printed with an exponent: 1.2e+06 gives
    // 1200000. Text that does not start with a number, such as an error message, throws and ends
    // as -1.
    const double count = std::stod(out, &used);
    return used > 0 ? static_cast<long>(count) : -1;
  } catch (...) {
    return -1;
  }
}

namespace {

// Compares `kept` (a capture in test-output) with `reference`; a mismatch
// leaves a difference image beside the capture.
::testing::AssertionResult Compare(const std::string& kept, const fs::path& reference, const std::string& fuzz,
                                   double share) {
  if (!fs::exists(reference))
    return ::testing::AssertionFailure() << "no reference " << reference.string() << "; the capture is " << kept;
  const std::string size = PictureSize(reference.string());
  // Sizes are compared first, so that a wrong size is reported as such and not as a failed pixel
  // count.
  if (size != PictureSize(kept))
    return ::testing::AssertionFailure() << "the capture " << kept << " is " << PictureSize(kept)
                                         << ", the reference " << size;
  // The allowance grows with the picture: a share of 0.01 of 120x80 lets 96 of the 9600 pixels
  // differ beyond the fuzz.
  const double pixels = PixelCount(size);
  const long differing = DifferingPixels(reference.string(), kept, fuzz);
  if (FewEnough(differing, share, pixels)) return ::testing::AssertionSuccess();
  const std::string difference = TestOutputPath(reference.stem().string() + "-diff.png");
  // The exit status is not looked at: compare exits with 1 for pictures that differ, which is the
  // expected case here.
  RunProgram({"compare", "-fuzz", fuzz, reference.string(), kept, difference});
  return ::testing::AssertionFailure() << differing << " of " << static_cast<long>(pixels)
                                       << " pixels differ beyond " << fuzz << " from " << reference.string()
                                       << "; capture " << kept << ", difference " << difference;
}

fs::path SourcePath(const std::string& inSource) { return fs::path(EnvironmentPath("HLV_SOURCE_DIR")) / inSource; }

}  // namespace

::testing::AssertionResult MatchesReference(const std::string& capture, const std::string& referenceInSource,
                                            const std::string& fuzz, double share) {
  // The kept capture takes the reference's file name, not the capture's, so the two can be matched
  // up by name in the output folder.
  const fs::path reference = SourcePath(referenceInSource);
  const std::string kept = TestOutputPath(reference.stem().string() + ".png");
  std::error_code error;
  // A capture taken straight to its place in the output folder is not copied, since copying a file
  // onto itself is an error.
  if (fs::absolute(capture, error) != fs::absolute(kept, error))
    fs::copy_file(capture, kept, fs::copy_options::overwrite_existing, error);
  return Compare(kept, reference, fuzz, share);
}

ScreenBox WindowArea(const wxWindow& window) {
  const wxRect rect = window.GetScreenRect();
  return {rect.x, rect.y, rect.width, rect.height};
}

// Client coordinates start inside the window's borders, so the origin is converted to the screen
// and paired with the client size; WindowArea takes the whole window instead.
ScreenBox ClientArea(const wxWindow& window) {
  const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
  const wxSize size = window.GetClientSize();
  return {origin.x, origin.y, size.x, size.y};
}

void PauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

::testing::AssertionResult ScreenMatchesReference(const std::function<ScreenBox()>& area,
                                                  const std::string& referenceInSource, const std::string& fuzz,
                                                  double share, const std::function<void()>& between, double seconds) {
  const fs::path reference = SourcePath(referenceInSource);
  const std::string kept = TestOutputPath(reference.stem().string() + ".png");
  // Each look is a capture and a comparison, two programs that a busy
  // machine may take seconds each to run: the reference's size is read once.
  const double pixels = PixelCount(PictureSize(reference.string()));
  bool captured = false;
  const bool matched = PollUntil(
      [&] {
        // The area is asked for at each look, so a window that moves or changes its size while it
        // settles is still captured where it is.
        const ScreenBox box = area();
        // Each look overwrites the same file, so what remains after a timeout is the last screen
        // seen.
        captured = CaptureScreen(kept, box.x, box.y, box.width, box.height);
        return captured && pixels > 0 && FewEnough(DifferingPixels(reference.string(), kept, fuzz), share, pixels);
      },
      // Without a reference one look, kept for the developer, is enough.
      between, pixels > 0 ? seconds : 0);
  if (matched) return ::testing::AssertionSuccess();
  if (!captured) return ::testing::AssertionFailure() << "the screen could not be captured into " << kept;
  // The last capture is compared once more for the details the loop drops: a missing reference,
  // another size, or the number of differing pixels with a difference image.
  return Compare(kept, reference, fuzz, share);
}

}  // namespace hlv::platform::testing
