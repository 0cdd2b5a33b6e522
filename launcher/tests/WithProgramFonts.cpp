// Every test of the binary draws with the program's fonts.
#include "launcher/tests/ThemeTestSupport.h"

namespace {

[[maybe_unused]] auto* const kFonts = ::testing::AddGlobalTestEnvironment(new zaq::test::ProgramFonts);

}  // namespace
