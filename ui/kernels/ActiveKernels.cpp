/*
 * Picks the widest kernel set on the first call and keeps it: AVX2, then SSE2, then scalar.
 */
#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {

const KernelSet* Avx2KernelsIfSupported() {
#if defined(__x86_64__) || defined(__i386__)
  // Being compiled in is not enough: AVX2 instructions fault on a processor lacking them.
  if (__builtin_cpu_supports("avx2")) return Avx2Kernels();
#endif
  return nullptr;
}

const KernelSet& ActiveKernels() {
  static const KernelSet& active = Avx2KernelsIfSupported() ? *Avx2KernelsIfSupported()
                                   : Sse2Kernels()           ? *Sse2Kernels()
                                                             : ScalarKernels();
  return active;
}

}  // namespace UI
}  // namespace Helvar
