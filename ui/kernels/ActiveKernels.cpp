#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {

const KernelSet& ActiveKernels() {
  static const KernelSet& active = Sse2Kernels() ? *Sse2Kernels() : ScalarKernels();
  return active;
}

}  // namespace UI
}  // namespace Helvar
