/*
 * Tests the POP3 listing parsers on fixed strings and the POP3 client against real servers. The
 * Pop3Test cases talk to a dovecot of their own filled with MESSAGES, with Python's poplib as a
 * second opinion on the ids. The edge cases use a scripted server that cuts its answers or stays
 * silent, and the argument test needs no server at all. Results are passed through caller-owned
 * vectors and strings, so many tests fill these beforehand to see whether they are replaced,
 * extended or left alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "api/network/Pop3Listing.h"
#include "api/network/tests/DovecotServer.h"
#include "helvar/api/CurlMail.h"

using namespace Helvar::Network;

namespace {

// Position plus one is the message number. The second body starts with a dot, which POP3 doubles
// on the wire, and the third has three body lines so that a shortened retrieval can be told from a
// full one.
const std::vector<std::string> MESSAGES = {
    "Subject: one\r\n\r\nbody one\r\n",
    "Subject: two\r\n\r\n.dot line\r\nsecond\r\n",
    "Subject: three\r\n\r\nl1\r\nl2\r\nl3\r\n",
};

class Pop3Test : public testing::Test {
 protected:
  // A fresh maildir and server for each test, so a deletion in one cannot change the numbers
  // another sees.
  void SetUp() override {
    server_ = std::make_unique<DovecotServer>(MESSAGES);
    ASSERT_TRUE(server_->Running()) << server_->LogText();
  }

  // A client logged in as alice on the plain listener.
  std::unique_ptr<cUrlPOP3> Client(const char* password = "secret") {
    auto pop3 = std::make_unique<cUrlPOP3>();
    pop3->SetServer("127.0.0.1", static_cast<unsigned short>(server_->PlainPort()), SECURE::NONE);
    // The account is not checked here; a wrong password shows up as CURLE_LOGIN_DENIED from the
    // first request.
    pop3->SetAccount("alice", password);
    pop3->SetTransferTimeout(10000);
    return pop3;
  }

  // What Python's poplib sees: "number id" a line.
  std::string PythonIds() {
    // RunPython wraps the script in single quotes for the shell, so the Python code may use double
    // quotes only.
    return RunPython(
        "import poplib, sys\n"
        "box = poplib.POP3(\"127.0.0.1\", int(sys.argv[1]))\n"
        "box.user(\"alice\"); box.pass_(\"secret\")\n"
        "for line in box.uidl()[1]: print(line.decode())\n"
        "box.quit()\n",
        {std::to_string(server_->PlainPort())});
  }

  std::unique_ptr<DovecotServer> server_;
};

// A size of 0 ends the list, so the 300 after it is dropped too. A last line without its line end
// counts as malformed: "2 300" at the end of the text is left out.
TEST(Pop3ListingTest, SizeListStopsAtZeroOrAMalformedLine) {
  struct Case {
    const char* answer;
    std::vector<unsigned> sizes;
  } cases[] = {
      {"1 120\r\n2 0\r\n3 300\r\n", {120}},
      {"1 120\r\n2 300\r\n", {120, 300}},
      {"1 120\r\n2 300", {120}},
      {"1\r\n2 300\r\n", {}},
      {"1 x\r\n2 300\r\n", {}},
      {"", {}},
  };
  for (const Case& item : cases) EXPECT_EQ(item.sizes, ParseSizeList(item.answer)) << item.answer;
}

// Each id keeps the number from its own line, as a listing need not start at 1. Like the size
// list, it stops at the first malformed line and keeps what came before: "2 def" after "broken" is
// lost.
TEST(Pop3ListingTest, IdListKeepsNumbersAndDropsLineEnds) {
  struct Case {
    const char* answer;
    std::vector<std::pair<unsigned, std::string>> ids;
  } cases[] = {
      {"1 abc\r\n2 def\r\n", {{1, "abc"}, {2, "def"}}},
      {"2 def\r\n3 ghi\r\n", {{2, "def"}, {3, "ghi"}}},
      {"1 abc\r\nbroken\r\n2 def\r\n", {{1, "abc"}}},
      {"1 abc\r\n2 def", {{1, "abc"}}},
  };
  for (const Case& item : cases) {
    std::vector<std::pair<unsigned, std::string>> got;
    for (const MailId& id : ParseIdList(item.answer)) got.emplace_back(id.number, id.id);
    EXPECT_EQ(item.ids, got) << item.answer;
  }
}

TEST_F(Pop3Test, ListsSizesAndIdsAsPoplibSeesThem) {
  auto pop3 = Client();
  // The 7 must be gone afterwards: a successful listing replaces the vector instead of appending
  // to it.
  std::vector<unsigned> sizes{7};
  ASSERT_EQ(CURLE_OK, pop3->ListMailSize(sizes));
  std::vector<unsigned> expected;
  for (const std::string& message : MESSAGES) expected.push_back(static_cast<unsigned>(message.size()));
  EXPECT_EQ(expected, sizes);

  std::vector<std::string> ids{"stale"};
  ASSERT_EQ(CURLE_OK, pop3->ListMailID(ids));
  std::ostringstream lines;
  // Nothing has been deleted, so index plus one is the message number and the text can be compared
  // with poplib's lines directly.
  for (std::size_t i = 0; i < ids.size(); ++i) lines << i + 1 << ' ' << ids[i] << '\n';
  EXPECT_EQ(3u, ids.size());
  EXPECT_EQ(PythonIds(), lines.str());
}

TEST_F(Pop3Test, RetrievesByNumber) {
  auto pop3 = Client();
  // Retrieval appends to the string, unlike the listings, which replace their vector.
  std::string text = "kept:";
  ASSERT_EQ(CURLE_OK, pop3->RetrieveMail(text, 2));
  EXPECT_EQ("kept:" + MESSAGES[1], text) << "the stuffed dot is removed again";
  std::string head;
  // Message 3 with one body line: the headers, the blank line and "l1".
  ASSERT_EQ(CURLE_OK, pop3->TopMail(head, 3, 1));
  EXPECT_EQ("Subject: three\r\n\r\nl1\r\n", head);
}

TEST_F(Pop3Test, ByIdUsesTheNumberOnTheListingLineAfterDele) {
  auto pop3 = Client();
  std::vector<std::string> ids;
  ASSERT_EQ(CURLE_OK, pop3->ListMailID(ids));
  ASSERT_EQ(3u, ids.size());

  // DELE has a one-line answer, hence the no-body option; otherwise libcurl would wait for a
  // multi-line answer. The server drops the message for good only when the session ends, so the
  // lookups below must go through this same client.
  pop3->SetOption(CURLOPT_CUSTOMREQUEST, "DELE 1");
  pop3->SetOption(CURLOPT_NOBODY, 1L);
  ASSERT_EQ(CURLE_OK, pop3->Perform());

  std::string text;
  // After the deletion the listing holds numbers 2 and 3, so this id stands on the second line but
  // still belongs to message 3. Counting lines would fetch the wrong message.
  ASSERT_EQ(CURLE_OK, pop3->RetrieveMail(text, ids[2].c_str()));
  EXPECT_EQ(MESSAGES[2], text);
  std::string head;
  ASSERT_EQ(CURLE_OK, pop3->TopMail(head, ids[1].c_str(), 0));
  EXPECT_EQ("Subject: two\r\n\r\n", head);

  std::string untouched = "as it was";
  // An id that is not in the listing is no error: the result is CURLE_OK and the string stays as
  // it was. Callers have to look at the text to notice.
  EXPECT_EQ(CURLE_OK, pop3->RetrieveMail(untouched, ids[0].c_str())) << "the deleted message's id is gone";
  EXPECT_EQ(CURLE_OK, pop3->TopMail(untouched, "no-such-id", 1));
  EXPECT_EQ("as it was", untouched);
}

TEST_F(Pop3Test, FailuresKeepTheCallersVectors) {
  std::vector<unsigned> sizes{1, 2};
  EXPECT_EQ(CURLE_LOGIN_DENIED, Client("wrong")->ListMailSize(sizes));
  EXPECT_EQ((std::vector<unsigned>{1, 2}), sizes);
  EXPECT_EQ(CURLE_LOGIN_DENIED, Client("wrong")->TestServer());
  EXPECT_EQ(CURLE_OK, Client()->TestServer());

  cUrlPOP3 down;
  // Nothing listens on this port, so the connection is refused at once and no time-out is
  // involved.
  down.SetServer("127.0.0.1", static_cast<unsigned short>(ServerProcess::FreePort()), SECURE::NONE);
  std::vector<std::string> ids{"kept"};
  EXPECT_EQ(CURLE_COULDNT_CONNECT, down.ListMailID(ids));
  EXPECT_EQ(std::vector<std::string>{"kept"}, ids);
}

// A server of our own that cuts its answers off, or never greets.
TEST(Pop3EdgeTest, CutAnswersAreErrorsAndASilentServerTimesOut) {
  struct Row {
    const char* mode;
    cUrl::Code list, retrieve;
  } rows[] = {{"whole", CURLE_OK, CURLE_OK}, {"cut", CURLE_PARTIAL_FILE, CURLE_PARTIAL_FILE}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    ServerProcess server({"/usr/bin/python3", ServerScript("pop3_cut_server.py"), row.mode}, true);
    ASSERT_NE(server.port(), 0);
    cUrlPOP3 pop3;
    pop3.SetServer("127.0.0.1", static_cast<unsigned short>(server.port()), SECURE::NONE);
    pop3.SetAccount("alice", "secret");
    pop3.SetTransferTimeout(10000);
    std::vector<unsigned> sizes{7};
    EXPECT_EQ(row.list, pop3.ListMailSize(sizes));
    // The whole answer replaces the 7 with two sizes, the second of which happens to be 7 again;
    // the cut answer leaves the vector with its single element, without the sizes that did arrive.
    const std::vector<unsigned> expected = row.list == CURLE_OK ? std::vector<unsigned>{41, 7} : std::vector<unsigned>{7};
    EXPECT_EQ(expected, sizes);
    std::string text;
    EXPECT_EQ(row.retrieve, pop3.RetrieveMail(text, 1));
    if (row.retrieve == CURLE_OK) {
      EXPECT_EQ("Subject: cut\r\n\r\nfirst line\r\nsecond line\r\n", text);
    }
  }
  // The default connect time-out ends the wait for a greeting that never comes.
  ServerProcess mute({"/usr/bin/python3", ServerScript("pop3_cut_server.py"), "mute"}, true);
  ASSERT_NE(mute.port(), 0);
  cUrlPOP3 pop3;
  pop3.SetServer("127.0.0.1", static_cast<unsigned short>(mute.port()), SECURE::NONE);
  EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, pop3.TestServer());
}

TEST_F(Pop3Test, Pop3sAndStlsVerifyTheServer) {
  // SSL speaks TLS from the first byte on the secure port, while TLS starts in plain text on the
  // other port and upgrades with STLS. Without the test CA both have to fail.
  struct Case {
    int port;
    SECURE::TYPE type;
    bool trust;
    CURLcode code;
  } cases[] = {
      {server_->SecurePort(), SECURE::SSL, true, CURLE_OK},
      {server_->PlainPort(), SECURE::TLS, true, CURLE_OK},
      {server_->SecurePort(), SECURE::SSL, false, CURLE_PEER_FAILED_VERIFICATION},
      {server_->PlainPort(), SECURE::TLS, false, CURLE_PEER_FAILED_VERIFICATION},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(std::to_string(item.type) + (item.trust ? " trusted" : " untrusted"));
    cUrlPOP3 pop3;
    pop3.SetServer("127.0.0.1", static_cast<unsigned short>(item.port), item.type);
    pop3.SetAccount("alice", "secret");
    if (item.trust) pop3.SetCAFile(server_->CAFile().c_str());
    std::vector<unsigned> sizes;
    EXPECT_EQ(item.code, pop3.ListMailSize(sizes));
    EXPECT_EQ(item.code == CURLE_OK ? 3u : 0u, sizes.size());
  }
}

// A line break would end the POP3 command and begin another, such as the DELE here. A bare line
// feed is refused like a full CRLF, in the password as well as in the name.
TEST(Pop3ArgumentTest, LineBreaksInServerOrAccountAreRefused) {
  cUrlPOP3 pop3;
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, pop3.SetServer("127.0.0.1\r\nQUIT", 110, SECURE::NONE));
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, pop3.SetAccount("alice\r\nDELE 1", "secret"));
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, pop3.SetAccount("alice", "secret\nDELE 1"));
}

}  // namespace
