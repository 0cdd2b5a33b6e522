// libFuzzer target: a picture file of arbitrary bytes through
// LoadScaledImage. Nothing may crash or leak, no input may take more memory
// than a picture may, and a picture that loads fits the size asked for.
#include <sanitizer/allocator_interface.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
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

// The bytes allocated and not yet freed, and their most since the input began.
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void OnAllocation(const volatile void*, std::size_t size) {
  const std::int64_t live = g_live += static_cast<std::int64_t>(size);
  for (std::int64_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
  }
}
void OnRelease(const volatile void* pointer) {
  g_live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

// The budget bounds what the pixels take; the decoders' tables, streams and
// the small result come on top.
constexpr std::int64_t kAllowedGrowth = Helvar::UI::kWholeDecodeBudget + (std::int64_t{8} << 20);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);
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
  const std::int64_t before = g_live;
  g_peak = before;
  wxImage image;
  if (Helvar::UI::LoadScaledImage(image, wxString::FromUTF8(Path()), Helvar::UI::Size{64, 64}) &&
      (!image.IsOk() || image.GetWidth() > 64 || image.GetHeight() > 64))
    std::abort();
  if (g_peak - before > kAllowedGrowth) {
    std::fprintf(stderr, "The input took %lld bytes at its peak.\n", static_cast<long long>(g_peak - before));
    std::abort();
  }
  return 0;
}
