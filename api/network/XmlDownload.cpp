/*
 * Downloads an XML document under limits on time, size and nesting depth, and reports how it went.
 * A cUrlHTTP made for the one request fetches the body, which is parsed only when the response is
 * 200. The return value is the HTTP status, or 0 when the transfer failed; details go into the
 * report.
 */
#include <memory>
#include <string>

#include <wx/stream.h>
#include <wx/xml/xml.h>

#include "helvar/XmlTree.h"
#include "helvar/api/CurlHttp.h"
#include "network/DefaultCAFile.h"

namespace Helvar {
namespace Network {

std::int32_t DownloadXmlDocument(const wxString& url, wxXmlDocument& document, bool verbose,
                                 const XmlDownloadLimits& limits, XmlDownloadReport& report) {
  report = XmlDownloadReport();
  cUrlHTTP http;
  if (!http.IsOk()) {
    report.code = CURLE_FAILED_INIT;
    return 0;
  }
  http.SetConnectTimeout(limits.connectTimeoutMs);
  http.SetTransferTimeout(limits.transferTimeoutMs);
  http.EnableRedirect(5);
  http.EnableVerbose(verbose);
  http.SetMaxBodySize(limits.maxBody);
  // A redirect must not lead to a file or another protocol.
  http.SetOption(CURLOPT_PROTOCOLS_STR, limits.protocols);
  http.SetOption(CURLOPT_REDIR_PROTOCOLS_STR, limits.protocols);
  std::string ca = DefaultCAFile();
  // With no bundle set, libcurl's own default stays in force.
  if (!ca.empty()) http.SetCAFile(ca.c_str());

  wxInputStream* raw = nullptr;
  report.code = http.GetInputStream(url.utf8_str(), raw);
  // Read before the early return, so that a transfer refused over its certificate still reports
  // the verdict.
  long verdict = 0;
  if (http.GetInfo(CURLINFO_SSL_VERIFYRESULT, &verdict) == CURLE_OK) report.certificateVerdict = verdict;
  if (report.code != CURLE_OK) return 0;
  std::unique_ptr<wxInputStream> stream(raw);
  std::int32_t response = http.GetResponse();
  // A null stream after success means an empty body; the status is still passed on.
  if (!stream) return response;
  report.bodyBytes = stream->GetSize();
  if (response != 200) return response;
  std::string body(report.bodyBytes, '\0');
  stream->Read(body.data(), body.size());
  // Frees the stream's copy of the body before the parser builds its tree.
  stream.reset();
  // The body is within the cap already; the depth bound keeps a hostile
  // answer from overflowing the stack when its tree is freed.
  XmlParseFailure failure;
  report.hasRoot = ParseXmlDocument(body, {kDocumentXmlBounds.deepestElement, limits.maxBody}, document, failure);
  report.tooDeep = failure.tooDeep;
  return response;
}

// Uses the default limits and gives 0 for any answer without a body: an empty 200 gives 0, a 404
// with a page gives 404.
std::int32_t DownloadXmlDocument(const wxString& url, wxXmlDocument& document, bool verbose) {
  XmlDownloadReport report;
  std::int32_t response = DownloadXmlDocument(url, document, verbose, XmlDownloadLimits(), report);
  return report.bodyBytes == 0 ? 0 : response;
}

}  // namespace Network
}  // namespace Helvar
