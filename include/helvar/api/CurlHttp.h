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
  // 0 turns redirects off; otherwise follows at most `max` of them.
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
// (whether it parses is not reported).
HLV1API_EXPORT std::int32_t DownloadXmlDocument(const wxString& url, wxXmlDocument& document, bool verbose);

}  // namespace Network
}  // namespace Helvar
