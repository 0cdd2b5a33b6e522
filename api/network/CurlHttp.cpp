/*
 * Fetches a web resource into memory and hands it over as an input stream, unpacked if it was
 * gzip. GetInputStream points the handle's write callback at a capped sink on its own stack, runs
 * the transfer and detaches the sink again. The same limit, max_body_, holds for the bytes
 * received and for the inflated result.
 */
#include "helvar/api/CurlHttp.h"

#include <wx/strconv.h>
#include <wx/string.h>

#include "network/BodyBuffer.h"
#include "network/CurlLibrary.h"
#include "network/UrlText.h"

namespace Helvar {
namespace Network {

cUrlHTTP::cUrlHTTP() {
  Set(CURLOPT_WRITEFUNCTION, &cUrlHTTP::WriteDataCallback);
  Set(CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
  // A redirect must not turn a web request into a file read or an FTP login.
  Set(CURLOPT_PROTOCOLS_STR, "http,https");
  Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

cUrl::Code cUrlHTTP::SetReferer(const char* referer) { return Set(CURLOPT_REFERER, referer); }
cUrl::Code cUrlHTTP::SetUserAgent(const char* agent) { return Set(CURLOPT_USERAGENT, agent); }

// 0 turns following off, 5 follows up to five redirects, and -1 follows without a limit, as
// libcurl reads it.
cUrl::Code cUrlHTTP::EnableRedirect(long max) {
  cUrl::Code code = Set(CURLOPT_FOLLOWLOCATION, max != 0 ? 1L : 0L);
  return code != CURLE_OK ? code : Set(CURLOPT_MAXREDIRS, max);
}

std::int32_t cUrlHTTP::GetResponse() const {
  long response = 0;
  return GetInfo(CURLINFO_RESPONSE_CODE, &response) == CURLE_OK ? static_cast<std::int32_t>(response) : 0;
}

// On success the caller owns `stream`, which is null for an empty body; on failure `stream` is
// left as it was, so look at the code first.
cUrl::Code cUrlHTTP::GetInputStream(const char* url, wxInputStream*& stream) {
  // Only a transfer (so a handle, so libcurl) writes to the sink.
  CappedOutputStream sink(max_body_, [this]() -> std::size_t {
    curl_off_t announced = 0;
    // libcurl gives -1 for an unknown length; cast to size_t that would be huge, hence the test
    // for a positive value.
    return Curl()->easy_getinfo(GetHandle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
                   announced > 0
               ? static_cast<std::size_t>(announced)
               : 0;
  });
  std::string encoded = EncodeUrl(url);
  Set(CURLOPT_URL, encoded.c_str());
  // The callback casts the void pointer back to wxOutputStream*, so it must be made from exactly
  // that type.
  Set(CURLOPT_WRITEDATA, static_cast<void*>(static_cast<wxOutputStream*>(&sink)));
  // Refuses an announced length over the limit early; the sink catches bodies whose length was not
  // announced.
  Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_body_));
  cUrl::Code code = Perform();
  Set(CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
  // Tested before `code`, because a short write reaches us as CURLE_WRITE_ERROR and would hide the
  // real reason.
  if (sink.Overflowed()) return CURLE_FILESIZE_EXCEEDED;
  if (code != CURLE_OK) return code;

  std::string& body = sink.Bytes();
  if (body.empty()) {
    stream = nullptr;
    return CURLE_OK;
  }
  if (!IsGzip(body)) {
    stream = new OwnedMemoryInputStream(std::move(body));
    return CURLE_OK;
  }
  std::string inflated;
  switch (Inflate(body, max_body_, inflated)) {
    case InflateResult::TOO_LARGE:
      return CURLE_FILESIZE_EXCEEDED;
    case InflateResult::BROKEN:
      return CURLE_BAD_CONTENT_ENCODING;
    case InflateResult::OK:
      break;
  }
  // Swapping with an empty string frees the packed bytes, which clear() need not do.
  std::string().swap(body);
  stream = new OwnedMemoryInputStream(std::move(inflated));
  return CURLE_OK;
}

// A return value other than size * count makes libcurl abort the transfer.
std::size_t cUrlHTTP::WriteDataCallback(char* data, std::size_t size, std::size_t count, void* stream) {
  if (!stream) return 0;
  return static_cast<wxOutputStream*>(stream)->Write(data, size * count).LastWrite();
}

// Escapes the bytes of the converted text: in UTF-8 an e with acute accent becomes "%C3%A9". Text
// that `conversion` cannot express gives an empty string.
wxString cUrlHTTP::Escape(const wxString& text, const wxMBConv& conversion) {
  std::size_t length = 0;
  wxCharBuffer bytes = conversion.cWC2MB(text.wc_str(), text.length(), &length);
  if (!bytes.data() || length == wxCONV_FAILED) return wxString();
  return wxString::FromAscii(EscapeBytes(std::string(bytes.data(), length)).c_str());
}

}  // namespace Network
}  // namespace Helvar
