/*
 * Tests the HTTP client, the XML download and the escaping against the loopback servers. One set
 * of servers is started for the whole HttpTest suite, while each transfer uses a client object of
 * its own, so options and response codes do not carry over. The loading test looks at the
 * process's memory map and therefore has to run before anything else touches libcurl.
 */
#include <gtest/gtest.h>
#include <wx/strconv.h>
#include <wx/xml/xml.h>

#include <fstream>
#include <memory>
#include <string>

#include "api/network/tests/HttpServers.h"
#include "helvar/api/CurlHttp.h"

using Helvar::Network::cUrlEasy;
using Helvar::Network::cUrlHTTP;
using Helvar::Network::DownloadXmlDocument;

namespace {

// Looks for the library among the files mapped into this process. The pattern has no end anchor,
// so a versioned name such as libcurl.so.4 matches too.
bool LibcurlMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("/libcurl.so") != std::string::npos) return true;
  return false;
}

// A program that makes no request maps neither libcurl nor the libraries
// behind it; the first handle loads it and works. First in this file: a
// run of the whole binary in one process would find it loaded later.
TEST(CurlLoadingTest, TheFirstHandleLoadsLibcurl) {
  ASSERT_FALSE(LibcurlMapped());
  // Asking for a message text is already enough to load the library: the mapping is checked before
  // a handle exists.
  EXPECT_STREQ("Unknown error", cUrlEasy::GetErrorMessage(200));
  EXPECT_TRUE(LibcurlMapped());
  cUrlEasy handle;
  EXPECT_TRUE(handle.IsOk());
  EXPECT_EQ(CURLE_OK, cUrlEasy::Initial());
  // Setting the URL starts no transfer, so nothing has to listen on port 1.
  EXPECT_EQ(CURLE_OK, handle.SetOption(CURLOPT_URL, "http://127.0.0.1:1/"));
}

class HttpTest : public testing::Test {
 protected:
  // Starting the Python processes once per suite saves time, but the path log then gathers the
  // requests of several tests; search it for a path rather than compare it whole.
  static void SetUpTestSuite() { HttpServers::Start(); }
  static void TearDownTestSuite() { HttpServers::Stop(); }

  static std::string Url(const std::string& path) { return HttpServers::Base(HttpServers::PLAIN) + path; }
};

// One row of the table: the request, its redirect limit and the expected outcome. With a limit of
// 0 the 302 itself is the successful answer; /redirect/5 just fits a limit of 5, and /redirect/6
// fails with the last 302 as its response.
struct Fetch {
  const char* path;
  long redirects;
  CURLcode code;
  std::int32_t response;
  // Whether a successful transfer hands out a stream; an empty body gives a null pointer instead.
  bool stream;
  std::string bytes;
};

TEST_F(HttpTest, FetchesTable) {
  const Fetch cases[] = {
      {"/xml", 5, CURLE_OK, 200, true, SERVED_XML},
      {"/gzip", 5, CURLE_OK, 200, true, SERVED_XML},
      {"/one", 5, CURLE_OK, 200, true, "x"},
      {"/empty", 5, CURLE_OK, 200, false, ""},
      {"/missing", 5, CURLE_OK, 404, true, "<html><body><h1>404 Not Found</h1></body></html>\n"},
      {"/redirect/1", 0, CURLE_OK, 302, false, ""},
      {"/redirect/5", 5, CURLE_OK, 200, true, SERVED_XML},
      {"/redirect/6", 5, CURLE_TOO_MANY_REDIRECTS, 302, false, ""},
      // Redirects lead to web addresses only.
      {"/to-file", 5, CURLE_UNSUPPORTED_PROTOCOL, 302, false, ""},
      {"/to-ftp", 5, CURLE_UNSUPPORTED_PROTOCOL, 302, false, ""},
      {"/badgzip", 5, CURLE_BAD_CONTENT_ENCODING, 200, false, ""},
  };
  for (const Fetch& fetch : cases) {
    SCOPED_TRACE(fetch.path + std::string(" limit ") + std::to_string(fetch.redirects));
    cUrlHTTP http;
    ASSERT_TRUE(http.IsOk());
    http.EnableRedirect(fetch.redirects);
    // A non-null value that is compared but never dereferenced. It shows both that a failure
    // leaves the argument alone and that an empty body sets it to null.
    wxInputStream* marker = reinterpret_cast<wxInputStream*>(&http);
    wxInputStream* stream = marker;
    EXPECT_EQ(fetch.code, http.GetInputStream(Url(fetch.path).c_str(), stream));
    EXPECT_EQ(fetch.response, http.GetResponse());
    if (fetch.code != CURLE_OK) {
      EXPECT_EQ(marker, stream) << "a failed transfer leaves the stream argument alone";
      continue;
    }
    // The caller owns the stream it was given.
    std::unique_ptr<wxInputStream> owned(stream);
    ASSERT_EQ(fetch.stream, stream != nullptr);
    if (stream) {
      EXPECT_EQ(fetch.bytes, ReadAll(*stream));
    }
  }
}

TEST_F(HttpTest, DownloadXmlDocumentLoadsOnly200) {
  wxXmlDocument document;
  EXPECT_EQ(200, DownloadXmlDocument(Url("/redirect/2"), document, false));
  ASSERT_TRUE(document.IsOk());
  EXPECT_EQ("updates", document.GetRoot()->GetName());

  wxXmlDocument missing;
  EXPECT_EQ(404, DownloadXmlDocument(Url("/missing"), missing, false));
  EXPECT_FALSE(missing.IsOk());

  wxXmlDocument empty;
  // The server answers 200 here as well, but without a document to parse the result is 0, the same
  // value as for a failed transfer.
  EXPECT_EQ(0, DownloadXmlDocument(Url("/empty"), empty, false));
  EXPECT_FALSE(empty.IsOk());
}

TEST_F(HttpTest, DownloadXmlDocumentRefusesRedirectOutOfHttp) {
  wxXmlDocument document;
  EXPECT_EQ(0, DownloadXmlDocument(Url("/to-file"), document, false));
  EXPECT_FALSE(document.IsOk());
}

TEST_F(HttpTest, NonAsciiAndBlanksGoOutPercentEncoded) {
  wxXmlDocument document;
  EXPECT_EQ(200, DownloadXmlDocument(wxString::FromUTF8(Url("/xml/caf\xC3\xA9 menu")), document, false));
  // The two UTF-8 bytes of the accented letter become %C3%A9 and the blank %20, while the slashes
  // stay. The line end in the pattern makes sure that the path stops there.
  EXPECT_NE(std::string::npos, HttpServers::PathLog().find("/xml/caf%C3%A9%20menu\n")) << HttpServers::PathLog();
}

TEST_F(HttpTest, SlowBodyPastTimeoutFails28) {
  cUrlHTTP http;
  http.SetTransferTimeout(300);
  wxInputStream* stream = nullptr;
  EXPECT_EQ(CURLE_OPERATION_TIMEDOUT, http.GetInputStream(Url("/slow").c_str(), stream));
  EXPECT_EQ(nullptr, stream);
  EXPECT_STREQ("Timeout was reached", cUrlEasy::GetErrorMessage(CURLE_OPERATION_TIMEDOUT));
  EXPECT_STREQ("Unknown error", cUrlEasy::GetErrorMessage(200));
}

TEST_F(HttpTest, BodyOverTheCapFails63) {
  const char* routes[] = {"/endless", "/bytes/2000000", "/gzbytes/2000000"};
  for (const char* route : routes) {
    SCOPED_TRACE(route);
    cUrlHTTP http;
    // 1 << 20 is 1048576, so both 2000000-byte routes are over it. The gzip route reads back as
    // 2000000 bytes further down, and that is the size to keep in mind when changing the cap.
    http.SetMaxBodySize(1 << 20);
    wxInputStream* stream = nullptr;
    EXPECT_EQ(CURLE_FILESIZE_EXCEEDED, http.GetInputStream(Url(route).c_str(), stream));
    EXPECT_EQ(nullptr, stream);
  }
  cUrlHTTP http;
  http.SetMaxBodySize(2000000);
  wxInputStream* stream = nullptr;
  EXPECT_EQ(CURLE_OK, http.GetInputStream(Url("/gzbytes/2000000").c_str(), stream));
  std::unique_ptr<wxInputStream> owned(stream);
  ASSERT_NE(nullptr, stream);
  EXPECT_EQ(2000000u, ReadAll(*stream).size()) << "a body of exactly the cap passes";
}

// Punctuation that a URL could carry unescaped, such as "-" or "~", is escaped as well, so the
// expected strings are stricter than usual percent-encoding.
TEST(HttpEscapeTest, EscapesEveryByteButLettersAndDigits) {
  struct Case {
    wxString text;
    const char* escaped;
  } cases[] = {
      {"a b", "a%20b"},
      {"-", "%2D"},
      {"~._", "%7E%2E%5F"},
      {"Az09", "Az09"},
      {wxString::FromUTF8("\xC3\xA9"), "%C3%A9"},
      {"", ""},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(item.escaped, cUrlHTTP::Escape(item.text, wxConvUTF8)) << item.text;
  }
  // The converter decides which bytes are escaped: the same letter is C3 A9 in UTF-8 but the
  // single byte E9 in Latin-1. The first character below has no Latin-1 form, and the result is
  // then empty rather than partial.
  wxCSConv latin1("ISO-8859-1");
  EXPECT_EQ("", cUrlHTTP::Escape(wxString::FromUTF8("\xE6\x97\xA5"), latin1)) << "a failed conversion";
  EXPECT_EQ("%E9", cUrlHTTP::Escape(wxString::FromUTF8("\xC3\xA9"), latin1));
}

}  // namespace
