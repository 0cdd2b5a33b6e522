/*
 * Checks the exact text that FormatFrameLine and FormatCallStackReport make from hand-filled
 * frames, modules and environment. Two tests look at single frame lines: the wording when details
 * are missing, and the length limit. The last one puts such lines into a whole report and compares
 * it character by character, so a changed space or line end fails it.
 */
#include "platform/crash/helper/CallStackReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace hlv::platform::crash;
using ::testing::EndsWith;

namespace {

TEST(CallStackReportTest, FrameLines) {
  FrameInfo withSource;
  withSource.pc = 0x401000;
  withSource.function = "Ns::Fn(int)";
  withSource.sourceFile = "/src/a.cpp";
  withSource.line = 42;
  withSource.moduleName = "app";
  FrameInfo noSource = withSource;
  // The line number 42 stays set: an empty file name alone must switch the line to the form with
  // address and module.
  noSource.sourceFile.clear();
  FrameInfo nothing;
  nothing.pc = 0xdeadbeef;
  struct Case {
    FrameInfo frame;
    const char* line;
  } cases[] = {
      {withSource, "/src/a.cpp (42): Ns::Fn(int)\r\n"},
      {noSource, "0000000000401000 (app): <source not available>: Ns::Fn(int)\r\n"},
      {nothing, "00000000DEADBEEF (<module not resolved>): <source not available>: <function not resolved>\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFrameLine(c.frame), c.line);
}

TEST(CallStackReportTest, OverlongLineIsCutButStillEndsItsLine) {
  FrameInfo frame;
  frame.sourceFile = "/src/a.cpp";
  frame.line = 1;
  frame.function = std::string(5000, 'x');
  const std::string line = FormatFrameLine(frame);
  // Uncut, the line would have 5018 characters: 16 for "/src/a.cpp (1): ", 5000 for the name and 2
  // for the line end. The limit of 1023 includes the line end.
  EXPECT_EQ(line.size(), 1023u);
  EXPECT_THAT(line, EndsWith("xx\r\n"));
}

TEST(CallStackReportTest, ReportSectionsInOrder) {
  ReportEnvironment environment;
  environment.searchPath = ":.debug";
  environment.options = 7;
  environment.userName = "user";
  environment.osMajor = 6;
  environment.osMinor = 1;
  environment.osBuild = 2;
  environment.osDescription = "Debian";
  ModuleInfo module;
  module.path = "/opt/app";
  module.name = "app";
  module.base = 0x400000;
  module.size = 4096;
  module.symbolType = "DWARF";
  module.symbolFile = "/opt/app";
  FrameInfo frame;
  frame.pc = 0x400010;
  frame.moduleName = "app";
  ThreadStack crashed{10, {frame}};
  ThreadStack other{11, {frame}};
  // The crashed thread is passed apart from the others: its stack comes first, under a heading
  // without its number 10, while thread 11 is named.
  const std::string report = FormatCallStackReport(environment, {module}, &module, crashed, {other});
  EXPECT_EQ(report,
            "Environment: Symbol-SearchPath: ':.debug', Options: 7, UserName: 'user', "
            "OS-Version: 6.1.2 (Debian) 0x0-0x0\r\n"
            "Loaded Modules:\r\n"
            "/opt/app:app (0000000000400000), size: 4096 (result: 0), SymType: 'DWARF', PDB: '/opt/app'\r\n"
            "Fault Module:\r\n/opt/app\r\n"
            "Call Stack:\r\n"
            "0000000000400010 (app): <source not available>: <function not resolved>\r\n"
            "Call Stack (thread 11):\r\n"
            "0000000000400010 (app): <source not available>: <function not resolved>\r\n");
  // Without a fault module the heading goes too, rather than standing over an empty line.
  EXPECT_EQ(FormatCallStackReport(environment, {module}, nullptr, crashed, {}).find("Fault Module:"), std::string::npos);
}

}  // namespace
