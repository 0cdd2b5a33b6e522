// libFuzzer target: a picture file of arbitrary bytes through
// LoadScaledImage. Nothing may crash, leak or take gigabytes; a picture that
// loads fits the size asked for.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/log.h>

#include "helvar/Resources.h"
#include "helvar/dialogs/ScaledImage.h"

// The display factor the resource library would set when it loads.
extern "C" double HLV_FACTOR_SCALE = 1.0;

namespace {

std::string& Path() {
  static std::string path;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/hlv-image-fuzz-XXXXXX" : "/tmp/hlv-image-fuzz-XXXXXX";
  const int file = mkstemp(pattern.data());
  if (file < 0) std::abort();
  close(file);
  Path() = pattern;
  std::atexit([] { unlink(Path().c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static wxLogNull quiet;
  std::ofstream(Path(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  wxImage image;
  if (Helvar::UI::LoadScaledImage(image, wxString::FromUTF8(Path()), Helvar::UI::Size{64, 64}) &&
      (!image.IsOk() || image.GetWidth() > 64 || image.GetHeight() > 64))
    std::abort();
  return 0;
}
