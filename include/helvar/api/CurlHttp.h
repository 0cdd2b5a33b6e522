#pragma once
// HTTP transfers whose body is collected in memory, and the XML download the
// updater uses.
#include <cstddef>
#include <cstdint>

#include "helvar/api/CurlEasy.h"

class wxInputStream;
class wxMBConv;
class wxString;
class wxXmlDocument;

namespace Helvar {
namespace Network {

class HLV1API_EXPORT cUrlHTTP : public cUrlEasy {
 public:
  static constexpr std::size_t DEFAULT_MAX_BODY = std::size_t(64) << 20;

  cUrlHTTP();

  cUrl::Code SetReferer(const char* referer);
  cUrl::Code SetUserAgent(const char* agent);
  // 0 turns redirects off; otherwise follows at most `max` of them, to http
  // and https addresses only (as the request itself).
  cUrl::Code EnableRedirect(long max);
  // The last response code, 0 when none is known.
  std::int32_t GetResponse() const;
  // The most bytes a body may have, received and after inflating; a larger
  // one fails the transfer with CURLE_FILESIZE_EXCEEDED.
  void SetMaxBodySize(std::size_t bytes) { max_body_ = bytes; }

  // Fetches `url` (non-ASCII bytes and blanks are percent-encoded on the
  // way out). On 0, `stream` is the body, inflated when it is gzip (the
  // caller deletes it), or null for an empty body. On any other code the
  // stream argument is left as it was.
  cUrl::Code GetInputStream(const char* url, wxInputStream*& stream);

  // The write function for a wxOutputStream* as write data: a null stream
  // stops the transfer.
  static std::size_t WriteDataCallback(char* data, std::size_t size, std::size_t count, void* stream);
  // Every byte but ASCII letters and digits becomes "%XX" (upper-case hex);
  // "" when the text cannot be converted.
  static wxString Escape(const wxString& text, const wxMBConv& conversion);

 private:
  std::size_t max_body_ = DEFAULT_MAX_BODY;
};

// The HTTP status of fetching `url` (http or https only, also after up to 5
// redirects), 0 when no body came. On 200 the body is loaded into `document`
// (whether it parses is not reported) through the bounded parse of outside
// documents (helvar/XmlTree.h): one nested too deep leaves `document` as it was.
HLV1API_EXPORT std::int32_t DownloadXmlDocument(const wxString& url, wxXmlDocument& document, bool verbose);

// Limits of one XML download, for callers stricter than the defaults above.
struct XmlDownloadLimits {
  std::size_t maxBody = cUrlHTTP::DEFAULT_MAX_BODY;  // received and after inflating
  // libcurl's protocol list for the request and every redirect.
  const char* protocols = "http,https";
  long connectTimeoutMs = 10000;
  long transferTimeoutMs = 20000;
};

// What went wrong, for callers that must say why a download failed.
struct XmlDownloadReport {
  cUrl::Code code = CURLE_OK;   // the transfer's own code
  long certificateVerdict = 0;  // the TLS library's verdict on the chain, 0 when it was trusted
  std::size_t bodyBytes = 0;    // the body's size after inflating
  bool hasRoot = false;         // on 200: the body parsed into a document with a root
  bool tooDeep = false;         // on 200: the body nests elements past the bound of outside documents
};

// As above within `limits`, with the reasons in `report`. Answers the HTTP
// status whenever one came (an empty body included), else 0.
HLV1API_EXPORT std::int32_t DownloadXmlDocument(const wxString& url, wxXmlDocument& document, bool verbose,
                                                const XmlDownloadLimits& limits, XmlDownloadReport& report);

}  // namespace Network
}  // namespace Helvar
