/*
 * Tests the SMTP client against a Python server that writes each message's envelope and data into
 * a scratch folder, numbered from 1. A test starts its own SmtpServer, sends through a client and
 * then compares the recorded files with what it sent. The recorder is itself checked with Python's
 * smtplib, so that a difference in the other tests points to the client.
 */
#include <gtest/gtest.h>

#include <memory>

#include "api/network/tests/ServerProcess.h"
#include "helvar/api/CurlMail.h"

using namespace Helvar::Network;

namespace {

// aiosmtpd recording each message into a scratch folder.
class SmtpServer {
 public:
  enum Mode { PLAIN, STARTTLS, IMPLICIT };

  // The certificates must exist before the process starts, as their paths are on its command line
  // in plain mode too. The process constructor waits for the port line, so Port can be used right
  // after this.
  explicit SmtpServer(Mode mode) {
    MakeCertificates(folder_.path());
    std::vector<std::string> argv{"/usr/bin/python3", ServerScript("smtp_server.py"), "--out", folder_.path(),
                                  "--cert", folder_.path() + "/server.crt", "--key", folder_.path() + "/server.key"};
    if (mode == STARTTLS) argv.push_back("--starttls");
    if (mode == IMPLICIT) argv.push_back("--implicit");
    process_ = std::make_unique<ServerProcess>(argv, true);
  }

  unsigned short Port() const { return static_cast<unsigned short>(process_->port()); }
  std::string CAFile() const { return folder_.path() + "/ca.crt"; }
  // The sender and recipients of message `number`, one a line; "" when none came.
  std::string Envelope(int number) const { return ReadFile(Base(number) + ".envelope"); }
  std::string Data(int number) const { return ReadFile(Base(number) + ".data"); }
  // Data gives "" both for an empty message and for none; this tells them apart.
  bool Received(int number) const { return FileExists(Base(number) + ".data"); }

 private:
  std::string Base(int number) const { return folder_.path() + "/" + std::to_string(number); }

  // Declared before process_, so it is destroyed after it: the server has ended by the time its
  // folder is removed.
  ScratchFolder folder_;
  std::unique_ptr<ServerProcess> process_;
};

class SmtpTest : public testing::Test {
 protected:
  // Everything but the recipients is set here, including trust in the test CA, which has no effect
  // on plain connections. A test that wants an untrusted server has to take the CA file away
  // again.
  static std::unique_ptr<cUrlSMTP> Client(const SmtpServer& server, SECURE::TYPE type = SECURE::NONE) {
    auto smtp = std::make_unique<cUrlSMTP>();
    smtp->SetServer("127.0.0.1", server.Port(), type);
    smtp->SetCAFile(server.CAFile().c_str());
    smtp->SetTransferTimeout(10000);
    smtp->SetFrom("<sender@example.invalid>");
    return smtp;
  }
};

// SMTP doubles a dot at the start of a line and the receiver removes it. Lines with one and with
// two dots show that this happens exactly once each way.
const std::string MESSAGE =
    "From: sender@example.invalid\r\nTo: one@example.invalid\r\nSubject: dots\r\n\r\n"
    ".a line that starts with a dot\r\n..and one with two\r\nlast line\r\n";

TEST_F(SmtpTest, ServerRecordsWhatSmtplibSends) {
  SmtpServer server(SmtpServer::PLAIN);
  RunPython(
      "import smtplib, sys\n"
      "with smtplib.SMTP(\"127.0.0.1\", int(sys.argv[1])) as client:\n"
      "    client.sendmail(\"a@example.invalid\", [\"b@example.invalid\"], sys.argv[2].encode())\n",
      {std::to_string(server.Port()), "Subject: x\r\n\r\n.dot\r\n"});
  EXPECT_EQ("a@example.invalid\nb@example.invalid\n", server.Envelope(1));
  EXPECT_EQ("Subject: x\r\n\r\n.dot\r\n", server.Data(1));
}

TEST_F(SmtpTest, PostsTheBytesAsTheyAre) {
  SmtpServer server(SmtpServer::PLAIN);
  auto smtp = Client(server);
  smtp->AddRecipient("<one@example.invalid>");
  smtp->AddRecipient("<two@example.invalid>");
  ASSERT_EQ(CURLE_OK, smtp->PostMail(MESSAGE.data(), static_cast<std::uint32_t>(MESSAGE.size())));
  // The addresses go in with angle brackets and are recorded without them, the sender first and
  // the recipients in the order they were added.
  EXPECT_EQ("sender@example.invalid\none@example.invalid\ntwo@example.invalid\n", server.Envelope(1));
  EXPECT_EQ(MESSAGE, server.Data(1));

  // Sender and recipients stay set after a post, so the second call needs no new setup and is
  // recorded as message 2.
  ASSERT_EQ(CURLE_OK, smtp->PostMail("", 0)) << "the connection is reused for a second, empty message";
  EXPECT_TRUE(server.Received(2));
  EXPECT_EQ("", server.Data(2));
}

TEST_F(SmtpTest, SetRecipientLeavesOne) {
  SmtpServer server(SmtpServer::PLAIN);
  auto smtp = Client(server);
  for (const char* address : {"<a@example.invalid>", "<b@example.invalid>", "<c@example.invalid>"}) {
    ASSERT_EQ(CURLE_OK, smtp->AddRecipient(address));
  }
  // Replaces the whole list: none of the three earlier addresses may appear in the envelope.
  ASSERT_EQ(CURLE_OK, smtp->SetRecipient("<only@example.invalid>"));
  ASSERT_EQ(CURLE_OK, smtp->PostMail(MESSAGE.data(), static_cast<std::uint32_t>(MESSAGE.size())));
  EXPECT_EQ("sender@example.invalid\nonly@example.invalid\n", server.Envelope(1));
}

TEST_F(SmtpTest, TestServerThenPostMailDelivers) {
  SmtpServer server(SmtpServer::PLAIN);
  auto smtp = Client(server);
  smtp->SetRecipient("<one@example.invalid>");
  // Checks the server with a sender address, here without brackets, but delivers nothing. The
  // message posted next is therefore number 1, and it must still go out whole on the same client
  // after the check.
  EXPECT_EQ(CURLE_OK, smtp->TestServer("sender@example.invalid"));
  EXPECT_FALSE(server.Received(1));
  ASSERT_EQ(CURLE_OK, smtp->PostMail(MESSAGE.data(), static_cast<std::uint32_t>(MESSAGE.size())));
  EXPECT_EQ(MESSAGE, server.Data(1));
}

TEST_F(SmtpTest, LineBreaksInAddressesAreRefusedAndNothingIsSent) {
  SmtpServer server(SmtpServer::PLAIN);
  // Built by hand because Client would already set a valid sender.
  cUrlSMTP smtp;
  smtp.SetServer("127.0.0.1", server.Port(), SECURE::NONE);
  // The text after the line break would reach the server as a command of its own. The calls below
  // cover CRLF, a lone line feed and a lone carriage return.
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, smtp.SetFrom("<a@example.invalid>\r\nRCPT TO:<evil@example.invalid>"));
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, smtp.AddRecipient("<b@example.invalid>\nDATA"));
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, smtp.SetRecipient("<b@example.invalid>\r"));
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, smtp.TestServer("a@example.invalid>\r\nRSET"));
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, smtp.SetAccount("user\r\nQUIT", "secret"));
  // The refused addresses were not stored, not even the part before the line break, so posting
  // fails for want of a recipient.
  EXPECT_EQ(CURLE_BAD_FUNCTION_ARGUMENT, smtp.PostMail(MESSAGE.data(), static_cast<std::uint32_t>(MESSAGE.size())))
      << "no recipient was taken";
  EXPECT_FALSE(server.Received(1));
}

// TLS goes with a server that upgrades after STARTTLS, SSL with one that speaks TLS from the first
// byte. Each kind is tried with and without the test CA.
TEST_F(SmtpTest, StartTlsAndSmtpsVerifyTheServer) {
  struct Case {
    SmtpServer::Mode mode;
    SECURE::TYPE type;
    bool trust;
    CURLcode code;
  } cases[] = {
      {SmtpServer::STARTTLS, SECURE::TLS, true, CURLE_OK},
      {SmtpServer::IMPLICIT, SECURE::SSL, true, CURLE_OK},
      {SmtpServer::STARTTLS, SECURE::TLS, false, CURLE_PEER_FAILED_VERIFICATION},
      {SmtpServer::IMPLICIT, SECURE::SSL, false, CURLE_PEER_FAILED_VERIFICATION},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(std::to_string(item.type) + (item.trust ? " trusted" : " untrusted"));
    // A new server for each row, so the message looked for is number 1 every time.
    SmtpServer server(item.mode);
    auto smtp = Client(server, item.type);
    // Undoes the CA file that Client has set, which leaves the test certificate without a known
    // issuer.
    if (!item.trust) smtp->SetCAFile(nullptr);
    smtp->SetRecipient("<one@example.invalid>");
    EXPECT_EQ(item.code, smtp->PostMail(MESSAGE.data(), static_cast<std::uint32_t>(MESSAGE.size())));
    // A failed verification must stop the client before the message is handed over, not merely
    // report an error afterwards.
    EXPECT_EQ(item.code == CURLE_OK, server.Received(1));
    if (item.code == CURLE_OK) {
      EXPECT_EQ(MESSAGE, server.Data(1));
    }
  }
}

}  // namespace
