/*
 * Tests certificate checks in the HTTP client, using the loopback servers with a signed, a
 * self-signed and a wrong-host certificate. The first test sets the CA file on each handle; the
 * second goes through DownloadXmlDocument, which takes no handle and so depends on the
 * process-wide default CA file.
 */
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <memory>

#include "api/network/tests/HttpServers.h"
#include "helvar/api/CurlHttp.h"

using Helvar::Network::cUrlEasy;
using Helvar::Network::cUrlHTTP;

namespace {

class TlsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { HttpServers::Start(); }
  static void TearDownTestSuite() { HttpServers::Stop(); }
  // The default CA file outlives a test, so it is cleared here; otherwise the untrusted download
  // would depend on the order of the tests.
  void TearDown() override { cUrlEasy::SetDefaultCAFile(nullptr); }
};

TEST_F(TlsTest, VerifiesPeerAndHostByDefault) {
  struct Case {
    HttpServers::Kind server;
    bool verify;
    CURLcode code;
  } cases[] = {
      {HttpServers::SIGNED, true, CURLE_OK},
      {HttpServers::SELF_SIGNED, true, CURLE_PEER_FAILED_VERIFICATION},
      {HttpServers::OTHER_HOST, true, CURLE_PEER_FAILED_VERIFICATION},
      {HttpServers::SELF_SIGNED, false, CURLE_OK},
      {HttpServers::OTHER_HOST, false, CURLE_OK},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(std::to_string(item.server) + (item.verify ? " verified" : " unverified"));
    cUrlHTTP http;
    // Set in every row, so a refusal is due to the certificate itself and not to a missing CA.
    // Turning peer verification off also lets the wrong host name through.
    http.SetCAFile(HttpServers::CAFile().c_str());
    if (!item.verify) http.SetVerifyPeer(false);
    wxInputStream* stream = nullptr;
    EXPECT_EQ(item.code, http.GetInputStream((HttpServers::Base(item.server) + "/xml").c_str(), stream));
    std::unique_ptr<wxInputStream> owned(stream);
    if (item.code == CURLE_OK) {
      ASSERT_NE(nullptr, stream);
      EXPECT_EQ(SERVED_XML, ReadAll(*stream));
    }
  }
}

TEST_F(TlsTest, DownloadTrustsTheDefaultCAFileOnly) {
  // The redirect adds a second request, so the trust has to hold for that one as well.
  const std::string url = HttpServers::Base(HttpServers::SIGNED) + "/redirect/1";
  wxXmlDocument untrusted;
  EXPECT_EQ(0, Helvar::Network::DownloadXmlDocument(url, untrusted, false)) << "the system bundle lacks the test CA";

  cUrlEasy::SetDefaultCAFile(HttpServers::CAFile().c_str());
  wxXmlDocument trusted;
  EXPECT_EQ(200, Helvar::Network::DownloadXmlDocument(url, trusted, false));
  EXPECT_TRUE(trusted.IsOk());

  wxXmlDocument selfSigned;
  // The default CA file is still set here: trusting the test CA does not extend to a certificate
  // it did not sign.
  EXPECT_EQ(0, Helvar::Network::DownloadXmlDocument(HttpServers::Base(HttpServers::SELF_SIGNED) + "/xml", selfSigned,
                                                    false));
}

}  // namespace
