#include <memory>

#include <wx/stream.h>
#include <wx/xml/xml.h>

#include "helvar/api/CurlHttp.h"
#include "network/DefaultCAFile.h"

namespace Helvar {
namespace Network {

std::int32_t DownloadXmlDocument(const wxString& url, wxXmlDocument& document, bool verbose) {
  cUrlHTTP http;
  if (!http.IsOk()) return 0;
  http.SetConnectTimeout(10000);
  http.SetTransferTimeout(20000);
  http.EnableRedirect(5);
  http.EnableVerbose(verbose);
  // A redirect must not lead to a file or another protocol.
  http.SetOption(CURLOPT_PROTOCOLS_STR, "http,https");
  http.SetOption(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  std::string ca = DefaultCAFile();
  if (!ca.empty()) http.SetCAFile(ca.c_str());

  wxInputStream* raw = nullptr;
  if (http.GetInputStream(url.utf8_str(), raw) != CURLE_OK || !raw) return 0;
  std::unique_ptr<wxInputStream> stream(raw);
  std::int32_t response = http.GetResponse();
  if (response == 200) document.Load(*stream, "UTF-8", 0);
  return response;
}

}  // namespace Network
}  // namespace Helvar
