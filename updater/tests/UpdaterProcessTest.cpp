// `Updater -check N` as the core starts it: a real process from a temporary
// program folder, talking HTTPS to loopback servers that answer from a
// scenario table and log every request path.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "api/network/tests/HttpServers.h"
#include "core/execute/tests/DesktopSandbox.h"
#include "updater/tests/UpdaterTestSupport.h"

namespace Helvar {
namespace Updater {
namespace test {
namespace {

using Helvar::test::DesktopSandbox;
using std::chrono::seconds;

// WaitForWindow searches for this as the pattern ^title$, so it has to be the whole caption, in
// the English that the LANG=C set by Serve selects.
const std::string TITLE = "New Version Available";

// Splits at newlines and keeps only what a newline ends: "a\nb\n" gives "a" and "b", while "a\nb"
// gives just "a". An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The status stays at 200, so the program has to judge the answer by its content.
Answer Html(const std::string& body, const char* type) {
  Answer answer;
  answer.body = body;
  answer.contentType = type;
  return answer;
}
Answer Status(int status) {
  Answer answer;
  answer.status = status;
  answer.body = "<html><body>Not Found</body></html>";
  return answer;
}
// The body goes into the table as plain text beside the gzip flag, so compressing it is left to
// the server.
Answer Gzipped(const std::string& body) {
  Answer answer = Body(body);
  answer.gzip = true;
  return answer;
}
// The table carries the body once with a count, which keeps it small even when the answer runs to
// many megabytes.
Answer Repeated(const std::string& body, long times) {
  Answer answer = Body(body);
  answer.repeat = times;
  return answer;
}
// 64L << 20 asks for 67108864 zero bytes, 64 times the 1 MiB at which the program is expected to
// give up. They pack so well that a limit on the compressed size alone would not notice them.
Answer GzipBomb() {
  Answer answer;
  answer.gzipZeros = 64L << 20;
  return answer;
}
Answer Stall() {
  Answer answer;
  answer.stall = true;
  return answer;
}
Answer Redirect(const char* location) {
  Answer answer;
  answer.status = 302;
  answer.location = location;
  return answer;
}

// Each test gets its own folder and servers. A test calls Serve first, because that sets the
// environment a later UpdaterRun hands to the program, and then judges the run by its requests,
// windows and standard error.
class UpdaterProcess : public ::testing::Test {
 protected:
  void Serve(const std::map<std::string, Answer>& routes, const std::string& base = std::string()) {
    servers_.Serve(routes, base);
  }

  std::vector<std::string> Requests() { return Lines(HttpServers::PathLog()); }

  ProgramFolder folder_;
  // Declared after folder_ because its table path is built from the folder's. Destruction runs the
  // other way round, so the servers stop before the folder holding their table is removed.
  ScenarioServers servers_{folder_};
};

TEST_F(UpdaterProcess, EqualVersionMakesOneRequestAndShowsNothing) {
  Serve({{LIST, Body(CoreList(CORE_VERSION))}});
  UpdaterRun run(folder_, 0);
  // The wait has to succeed before the next checks mean anything: Signalled() stays false until
  // Wait has collected the exit status, and the last line of standard error is final only once the
  // program has ended.
  ASSERT_TRUE(run.Wait(seconds(35))) << run.ErrorText();
  EXPECT_FALSE(run.Signalled());
  EXPECT_EQ(run.Outcome(), "no update") << run.ErrorText();
  // Comparing the whole log also proves that no details request followed and that the list is
  // asked for without a query.
  EXPECT_EQ(Requests(), std::vector<std::string>{LIST});
}

TEST_F(UpdaterProcess, NewerRevisionShowsTheDialogAndVisitOpensTheUrl) {
  // Only the fourth field differs, 44201 against the installed 44200, so a comparison that stopped
  // at three fields would find no update.
  Serve({{LIST, Body(CoreList("0.3.2.44201"))},
         {CHECK, Body(Details("Core 0.3.2.44201", "https://example.invalid/download?a=1&amp;b=2", "Fixes."))}});
  // Taken before the program starts, so that whatever the click opens lands in this record.
  const std::string record = DesktopSandbox::NewRecord();
  UpdaterRun run(folder_, 0);
  const std::string window = WaitForWindow(TITLE, seconds(30));
  ASSERT_FALSE(window.empty()) << run.ErrorText();
  // The version sent is the installed 0.3.2.44200, not the offered 0.3.2.44201. The route is keyed
  // by the bare path and still answers the request with its query.
  EXPECT_EQ(Requests(), (std::vector<std::string>{LIST, CHECK + "?version=" + CORE_VERSION + "&locale=en_US"}));
  ClickVisit(window);
  ASSERT_TRUE(run.Wait(seconds(30))) << run.ErrorText();
  EXPECT_FALSE(run.Signalled());
  const std::vector<std::string> opened = DesktopSandbox::WaitForRecord(record);
  ASSERT_EQ(opened.size(), 2u) << run.ErrorText();
  // The document holds &amp; as XML requires, and the address must arrive decoded exactly once,
  // with a plain & between its parameters.
  EXPECT_EQ(opened[1], "https://example.invalid/download?a=1&b=2");
}

TEST_F(UpdaterProcess, DetailsNestedTooDeepPassTheUpdateOverWithTheirLine) {
  std::string note;
  // 300000 tags of 3 bytes make 900000 bytes, which is under 1 MiB, so it is the depth and not the
  // size that gets refused. The tags are never closed, so the depth has to be noticed while
  // reading, before the missing end tags matter.
  for (int i = 0; i < 300000; ++i) note += "<a>";
  Serve({{LIST, Body(CoreList("0.3.2.44201"))}, {CHECK, Body(Details("Core 0.3.2.44201", "https://example.invalid/", note))}});
  UpdaterRun run(folder_, 0);
  ASSERT_TRUE(run.Wait(seconds(35))) << run.ErrorText();
  EXPECT_FALSE(run.Signalled());
  EXPECT_EQ(run.Outcome(), "no update") << run.ErrorText();
  EXPECT_NE(run.ErrorText().find("details: XML nested too deep, core passed over"), std::string::npos)
      << run.ErrorText().substr(0, 2000);
}

TEST_F(UpdaterProcess, NewerInstalledPluginIsAskedForWithItsId) {
  folder_.AddPlugin("good", HLV_FIXTURE_GOOD);
  folder_.AddPlugin("noinfo", HLV_FIXTURE_NOINFO);
  folder_.AddBrokenPlugin("broken", "not a module");
  // The core's version equals the installed one, so the plug-in is the only candidate and the log
  // must show a single details request.
  Serve({{LIST, Body(CoreList(CORE_VERSION, "<plugin id=\"" + std::string(GOOD_ID) + "\" version=\"1.2.3.5\"/>"))},
         {CHECK, Body(Details("Good 1.2.3.5", "https://example.invalid/good", "Better."))}});
  UpdaterRun run(folder_, 2);
  const std::string window = WaitForWindow(TITLE, seconds(30));
  ASSERT_FALSE(window.empty()) << run.ErrorText();
  // The id names the plug-in, but the version parameter is still the core's.
  EXPECT_EQ(Requests(), (std::vector<std::string>{
                            LIST, CHECK + "?id=" + GOOD_ID + "&version=" + CORE_VERSION + "&locale=en_US"}));
  // The loader's own words for the module that does not load.
  EXPECT_NE(run.ErrorText().find("/broken/addon64.so: "), std::string::npos) << run.ErrorText();
}

TEST_F(UpdaterProcess, ReportNewIgnoresInstalledAndAsksForTheOthers) {
  folder_.AddPlugin("good", HLV_FIXTURE_GOOD);
  const std::string other = "0B0E0000-1111-2222-3333-444455556666";
  Serve({{LIST, Body(CoreList(CORE_VERSION, "<plugin id=\"" + std::string(GOOD_ID) +
                                                 "\" version=\"9.0.0.0\"/><plugin id=\"" + other +
                                                 "\" version=\"1.0.0.0\"/>"))},
         {CHECK, Body(Details("Other", "https://example.invalid/other", "New."))}});
  UpdaterRun run(folder_, 4);
  // Nobody clicks here: the dialog is still open when the test ends, and the destructor of
  // UpdaterRun kills the program.
  ASSERT_FALSE(WaitForWindow(TITLE, seconds(30)).empty()) << run.ErrorText();
  EXPECT_EQ(Requests(), (std::vector<std::string>{
                            LIST, CHECK + "?id=" + other + "&version=" + CORE_VERSION + "&locale=en_US"}));
}

TEST_F(UpdaterProcess, GzipListIsInflatedAndRead) {
  // The 404 for the details keeps a dialog from opening, so the run ends by itself.
  Serve({{LIST, Gzipped(CoreList("0.4.0.0"))}, {CHECK, Status(404)}});
  UpdaterRun run(folder_, 0);
  ASSERT_TRUE(run.Wait(seconds(35))) << run.ErrorText();
  EXPECT_EQ(run.Outcome(), "no update");
  EXPECT_NE(run.ErrorText().find("details: HTTP 404, core passed over"), std::string::npos) << run.ErrorText();
  EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(UpdaterProcess, IdIsPercentEncodedInTheDetailsRequest) {
  // XML decoding turns the id into "a&b c". In the query the ampersand must become %26, or it
  // would start a new parameter, and the space becomes %20.
  Serve({{LIST, Body(CoreList(CORE_VERSION, "<plugin id=\"a&amp;b c\" version=\"1.0.0.0\"/>"))},
         {CHECK, Status(404)}});
  UpdaterRun run(folder_, 4);
  ASSERT_TRUE(run.Wait(seconds(35))) << run.ErrorText();
  EXPECT_EQ(run.Outcome(), "no update");
  EXPECT_EQ(Requests(),
            (std::vector<std::string>{LIST, CHECK + "?id=a%26b%20c&version=" + CORE_VERSION + "&locale=en_US"}));
}

TEST_F(UpdaterProcess, VisitOpensNothingButWebAddresses) {
  for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)"}) {
    // In the second round the servers are already running, so this only rewrites their table.
    Serve({{LIST, Body(CoreList("0.4.0.0"))}, {CHECK, Body(Details("Core", url, "Notes."))}});
    const std::string record = DesktopSandbox::NewRecord();
    UpdaterRun run(folder_, 0);
    const std::string window = WaitForWindow(TITLE, seconds(30));
    ASSERT_FALSE(window.empty()) << run.ErrorText();
    ClickVisit(window);
    // The program must be gone before the next round, since WaitForWindow goes by the title alone
    // and could otherwise find this round's dialog again.
    ASSERT_TRUE(run.Wait(seconds(30))) << run.ErrorText();
    EXPECT_EQ(run.Outcome(), "not opened, not a web address: " + url) << url;
    EXPECT_TRUE(DesktopSandbox::WaitForRecord(record, seconds(0)).empty()) << url;
  }
}

// Every bad answer ends the run with its line, without a dialog and not by a
// signal.
struct BadAnswer {
  // Becomes part of the test's name, so it must be unique and made of letters and digits only.
  const char* name;
  int check;
  Answer list;
  // Compared with the entire last line of standard error, whereas the note may match anywhere in
  // the text.
  const char* outcome;
  const char* note;  // a line before the outcome, or null
  // The base address: "" the signed server, "refused" a free port,
  // "self"/"other" the servers with the wrong certificates, else as given.
  const char* base;
};

// UpdaterProcess already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UpdaterBadAnswer : public UpdaterProcess, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(UpdaterBadAnswer, EndsWithItsLine) {
  const BadAnswer& bad = GetParam();
  folder_.AddPlugin("good", HLV_FIXTURE_GOOD);
  const std::string base = bad.base;
  std::string address;
  // A port just found free has no listener, so connecting to it is refused.
  if (base == "refused") address = "https://127.0.0.1:" + std::to_string(ServerProcess::FreePort()) + BASE_PATH;
  // Serve sets HLV_UPDATE_BASE_URL on each call, so the overrides below have to come after it.
  Serve({{LIST, bad.list}}, address);
  if (base == "self") setenv("HLV_UPDATE_BASE_URL", (HttpServers::Base(HttpServers::SELF_SIGNED) + BASE_PATH).c_str(), 1);
  if (base == "other") setenv("HLV_UPDATE_BASE_URL", (HttpServers::Base(HttpServers::OTHER_HOST) + BASE_PATH).c_str(), 1);
  // rfind with position 0 tests only the start of the text. "https:" does not match, as its fifth
  // character is an s.
  if (base.rfind("http:", 0) == 0) setenv("HLV_UPDATE_BASE_URL", bad.base, 1);

  const auto start = std::chrono::steady_clock::now();
  UpdaterRun run(folder_, bad.check);
  ASSERT_TRUE(run.Wait(seconds(35))) << run.ErrorText();
  // A stalled answer never completes, so that case can pass only if the program's own timeout ends
  // it within this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(35));
  EXPECT_FALSE(run.Signalled());
  EXPECT_EQ(run.Outcome(), bad.outcome) << run.ErrorText();
  if (bad.note) {
    EXPECT_NE(run.ErrorText().find(bad.note), std::string::npos) << run.ErrorText();
  }
}

const std::string GOOD_NO_UID_LIST =
    CoreList(CORE_VERSION, "<plugin id=\"not-a-uid\" version=\"9.9.9.9\"/><plugin id=\"" + std::string(GOOD_ID) +
                               "\" version=\"1.2.3.4.5\"/>");

// The size cases lie on both sides of the 1 MiB limit. 20L << 20 >> 4 is 1310720 repeats of a
// 17-byte element, about 21 MiB, while 300000 times "<a>" is 900000 bytes and must fail by depth
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterBadAnswer,
    ::testing::Values(
        BadAnswer{"NotFound", 0, Status(404), "list: HTTP 404", nullptr, ""},
        BadAnswer{"ConnectionRefused", 0, Body(""), "list: connection refused", nullptr, "refused"},
        BadAnswer{"EmptyBody", 0, Body(""), "list: empty body", nullptr, ""},
        BadAnswer{"HtmlPage", 0,
                  Html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head>"
                       "<body><p>Sign in first<br></body></html>",
                       "text/html"),
                  "list: not XML", nullptr, ""},
        BadAnswer{"Json", 0, Html("{\"version\": \"0.4.0.0\"}", "application/json"), "list: not XML", nullptr, ""},
        BadAnswer{"VersionNotNumbers", 0, Body(CoreList("abc")), "no update", "core version \"abc\" is not readable",
                  ""},
        BadAnswer{"ElementWhereTextBelongs", 0,
                  Body("<updates><update>Core</update><version><b>0.4.0.0</b></version></updates>"), "no update",
                  "core version \"\" is not readable", ""},
        BadAnswer{"IdsAndVersionsThatDoNotRead", 2, Body(GOOD_NO_UID_LIST), "no update",
                  "\"1.2.3.4.5\" is not readable", ""},
        BadAnswer{"GzipBomb", 0, GzipBomb(), "list: larger than 1 MiB", nullptr, ""},
        BadAnswer{"TwentyMegabytes", 0, Repeated("<a>0123456789</a>", 20L << 20 >> 4), "list: larger than 1 MiB",
                  nullptr, ""},
        // Its tree, once read whole, overflowed the stack when it was freed.
        BadAnswer{"NestedThreeHundredThousandDeep", 0, Repeated("<a>", 300000), "list: XML nested too deep", nullptr,
                  ""},
        BadAnswer{"StallAfterHeaders", 0, Stall(), "list: timed out", nullptr, ""},
        BadAnswer{"RedirectToHttp", 0, Redirect("http://127.0.0.1:1/zaq-utils/updater/list.php"),
                  "list: not an https address", nullptr, ""},
        BadAnswer{"RedirectToFile", 0, Redirect("file:///etc/hostname"), "list: not an https address", nullptr, ""},
        BadAnswer{"CertificateFromAnotherAuthority", 0, Body(CoreList(CORE_VERSION)), "TLS: certificate not trusted",
                  nullptr, "self"},
        BadAnswer{"CertificateForAnotherHost", 0, Body(CoreList(CORE_VERSION)),
                  "TLS: certificate not for this host", nullptr, "other"},
        BadAnswer{"PlainHttpBase", 0, Body(CoreList(CORE_VERSION)),
                  "HLV_UPDATE_BASE_URL refused: not an https address", nullptr, "http://127.0.0.1:1/zaq-utils/"}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
}  // namespace Updater
}  // namespace Helvar

// The sandbox is registered before RUN_ALL_TESTS so that it is set up ahead of the first test.
// GoogleTest takes ownership of the environment object, so it is not deleted here.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new Helvar::test::DesktopSandbox);
  return RUN_ALL_TESTS();
}
