#include <cstdlib>

#include "helvar/Resources.h"
#include "platform/DisplayScale.h"

double HLV_FACTOR_SCALE = 1.0;
wxWindow* g_modal_reference = nullptr;

namespace {
// Runs when the library loads, before any module reads the factor.
struct FactorScaleInit {
  FactorScaleInit() { HLV_FACTOR_SCALE = hlv::platform::ReadDisplayScaleFactor(); }
} factorScaleInit;
}  // namespace
