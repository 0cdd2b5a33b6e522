/*
 * Sends requests through Utils::Execute and checks what the default action does with them.
 * StartCase rows must reach a recorder program, started or opened as the handler, which writes its
 * working folder and arguments to a file that the test then reads. RefusedCase rows must return
 * E_FAIL, leave no record and log a reason. No action listener or filter is registered here, so
 * the results are those of the default action.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/string.h>

#include "core/log/tests/StdoutCapture.h"
#include "helvar/Log.h"
#include "helvar/Utils.h"
#include "DesktopSandbox.h"
#include "helvar/IExecute.h"

using namespace Helvar;
using Helvar::test::DesktopSandbox;

namespace {

// Registered during static initialisation, so that the sandbox's SetUp runs before the first test;
// googletest takes ownership of the object. The test parameters are built before SetUp, when
// Root() is still empty.
[[maybe_unused]] auto* const kDesktop = ::testing::AddGlobalTestEnvironment(new DesktopSandbox);

std::wstring Wide(const std::string& text) { return wxString::FromUTF8(text).ToStdWstring(); }

// The texts are functions rather than strings because the table is built before the sandbox has a
// folder. The test body calls them, once the paths exist.
struct StartCase {
  const char* name;
  std::int32_t action;
  // The request's text and what the recorder must see (its working folder
  // first), both built inside the sandbox.
  std::string (*target)();
  // Yields the arguments alone: the test checks or drops the folder line before it compares.
  std::vector<std::string> (*expected)();
};

std::string Root() { return DesktopSandbox::Root(); }

std::vector<StartCase> StartCases() {
  return {
      {"text_file_opens_with_its_handler", ACTION::FILE,
       [] {
         // The file has to exist, because the FILE action refuses a missing path before it looks
         // for a handler.
         DesktopSandbox::Write(Root() + "/notes.txt", "hello\n");
         return Root() + "/notes.txt";
       },
       [] { return std::vector<std::string>{Root() + "/notes.txt"}; }},
      {"web_address_opens_with_its_handler", ACTION::URL, [] { return std::string("http://127.0.0.1:9/x"); },
       [] { return std::vector<std::string>{"http://127.0.0.1:9/x"}; }},
      {"folder_opens_with_its_handler", ACTION::FOLDER, [] { return Root() + "/records"; },
       [] { return std::vector<std::string>{Root() + "/records"}; }},
      {"program_starts_alone_in_its_folder", ACTION::PROGRAM,
       [] {
         // The blank and both kinds of quote show that the path travels as one argument and is not
         // split or unquoted on the way.
         const std::string folder = Root() + "/my 'odd\" folder";
         mkdir(folder.c_str(), 0700);
         // copy_file carries the permission bits over, so the copy is executable like the recorder
         // itself. Overwriting lets the case run again in the same folder.
         std::filesystem::copy_file(DesktopSandbox::Recorder(), folder + "/run me",
                                    std::filesystem::copy_options::overwrite_existing);
         return folder + "/run me";
       },
       [] { return std::vector<std::string>{}; }},
      {"program_that_is_a_document_opens_with_its_handler", ACTION::PROGRAM,
       [] {
         // Written as plain text without an execute bit, so the PROGRAM action has to fall through
         // to the default application, which receives the path as its argument.
         DesktopSandbox::Write(Root() + "/readme.txt", "text\n");
         return Root() + "/readme.txt";
       },
       [] { return std::vector<std::string>{Root() + "/readme.txt"}; }},
      {"desktop_entry_is_launched", ACTION::PROGRAM,
       [] {
         // The Exec line has an argument of its own and no placeholder for a file. A recorded
         // "from-entry" therefore proves that the entry's program ran, not that the entry was
         // opened as a document.
         DesktopSandbox::Write(Root() + "/entry.desktop", "[Desktop Entry]\nType=Application\nName=Entry\nExec=" +
                                                              DesktopSandbox::Recorder() + " from-entry\n");
         return Root() + "/entry.desktop";
       },
       [] { return std::vector<std::string>{"from-entry"}; }},
      {"command_line_keeps_quoted_arguments", ACTION::COMMAND,
       [] {
         // Quotes and backslashes are resolved, but nothing is expanded as a shell would: "c\"d"
         // arrives as c"d and \* as *, while $HOME and the backquotes arrive literally and the
         // semicolon ends no command.
         return "'" + DesktopSandbox::Recorder() + "' 'a b' \"c\\\"d\" 'x;y' '$HOME' `e` \\*";
       },
       [] { return std::vector<std::string>{"a b", "c\"d", "x;y", "$HOME", "`e`", "*"}; }},
  };
}

class StartTest : public ::testing::TestWithParam<StartCase> {};

// The order matters: target() creates the files, and NewRecord() sets HLV_RECORD, which the
// started program inherits, so both must come before Execute. S_OK only says that something was
// started, hence the wait for the record.
TEST_P(StartTest, ReachesTheRecorderIntact) {
  const StartCase& c = GetParam();
  const std::string target = c.target();
  const std::string record = DesktopSandbox::NewRecord();
  ASSERT_EQ(Utils::Execute(nullptr, Wide(target).c_str(), nullptr, nullptr, c.action, 0), S_OK);
  std::vector<std::string> lines = DesktopSandbox::WaitForRecord(record);
  ASSERT_FALSE(lines.empty()) << "nothing started for " << target;
  // Selected by the word "alone" in the case name, so renaming that case also drops this check.
  if (c.action == ACTION::PROGRAM && std::string(c.name).find("alone") != std::string::npos) {
    EXPECT_EQ(lines.front(), target.substr(0, target.rfind('/')));  // its own folder
  }
  // Removes the folder line. A program started without arguments then leaves an empty list, which
  // is what its case expects.
  lines.erase(lines.begin());
  EXPECT_EQ(lines, c.expected());
}

INSTANTIATE_TEST_SUITE_P(Starts, StartTest, ::testing::ValuesIn(StartCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks a command by its effect instead of through the recorder. The quotes keep the marker's
// path one argument.
TEST(DefaultActionTest, CommandLineCreatesTheMarker) {
  const std::string marker = Root() + "/marker";
  const std::wstring command = Wide("touch '" + marker + "'");
  ASSERT_EQ(Utils::Execute(nullptr, command.c_str(), nullptr, nullptr, ACTION::COMMAND, 0), S_OK);
  // touch runs on its own; give it time to create the file.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Stops as soon as the file appears or after 20 seconds; the expectation below decides which of
  // the two it was.
  while (access(marker.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(access(marker.c_str(), F_OK), 0);
}

struct RefusedCase {
  const char* name;
  std::int32_t action;
  const wchar_t* text;
  // Null where the text comes from the launch helpers or contains a path; the test then only asks
  // that the reason is not blank.
  const char* reason = nullptr;  // the whole reason, where the case fixes it
};

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// The capture must exist before Execute, or the warning would be missed. With a patience of zero
// seconds the record is looked for without a real wait.
TEST_P(RefusedTest, FailsWithoutStartingAnythingAndWarnsWhy) {
  const std::string record = DesktopSandbox::NewRecord();
  Log::GetInstance().SetLogLevel(LOG::WARNING);
  StdoutCapture capture;
  EXPECT_EQ(Utils::Execute(nullptr, GetParam().text, nullptr, nullptr, GetParam().action, 0), E_FAIL);
  const std::string log = capture.Text();
  EXPECT_TRUE(DesktopSandbox::WaitForRecord(record, std::chrono::seconds(0)).empty());
  // The warning overlay says only that it failed; the log says why.
  const std::string head = "[W] <Helvar> : Execute (" + std::to_string(GetParam().action) + ") failed: ";
  const std::size_t at = log.find(head);
  ASSERT_NE(at, std::string::npos) << log;
  const std::size_t end = log.find('\n', at);
  // Cuts out what follows the head on its line: "Execute (7) failed: unknown action" yields
  // "unknown action". Without a line break, end is npos and the rest of the log is taken.
  const std::string reason = log.substr(at + head.size(), end == std::string::npos ? end : end - at - head.size());
  EXPECT_NE(reason.find_first_not_of(" \t\r"), std::string::npos) << "an empty reason: " << log;
  if (GetParam().reason) {
    EXPECT_EQ(reason, GetParam().reason);
  }
}

// A null text is treated as an empty one, while two blanks are not empty and get as far as the
// command-line splitting. The unknown actions name /bin/true, so that only the action can be the
// cause of the failure.
INSTANTIATE_TEST_SUITE_P(
    Refused, RefusedTest,
    ::testing::Values(RefusedCase{"missing_program", ACTION::COMMAND, L"hlv-no-such-program --flag"},
                      RefusedCase{"unbalanced_quote", ACTION::COMMAND, L"echo 'open"},
                      RefusedCase{"empty_command", ACTION::COMMAND, L"", "no command given"},
                      RefusedCase{"blank_command", ACTION::COMMAND, L"  "},
                      RefusedCase{"empty_url", ACTION::URL, L"", "no address given"},
                      RefusedCase{"empty_program", ACTION::PROGRAM, L"", "no path given"},
                      RefusedCase{"empty_file", ACTION::FILE, L"", "no path given"},
                      RefusedCase{"empty_folder", ACTION::FOLDER, L"", "no path given"},
                      RefusedCase{"program_in_missing_folder", ACTION::PROGRAM, L"/nonexistent/hlv/folder/app"},
                      RefusedCase{"missing_document", ACTION::FILE, L"/nonexistent/hlv/notes.txt"},
                      RefusedCase{"missing_folder", ACTION::FOLDER, L"/nonexistent/hlv/folder"},
                      RefusedCase{"null_text", ACTION::FILE, nullptr, "no path given"},
                      RefusedCase{"unknown_action", 7, L"/bin/true", "unknown action"},
                      RefusedCase{"negative_action", -1, L"/bin/true", "unknown action"}),
    [](const auto& info) { return std::string(info.param.name); });

// NONE returns before the text is looked at. S_FALSE is a success code, distinct from the S_OK of
// a real start.
TEST(DefaultActionTest, NoActionIsFalse) {
  EXPECT_EQ(Utils::Execute(nullptr, L"/bin/true", nullptr, nullptr, ACTION::NONE, 0), S_FALSE);
}

}  // namespace
