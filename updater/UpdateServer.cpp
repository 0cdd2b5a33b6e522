/*
 * Chooses the update server's base address and fetches XML documents from it within one shared
 * deadline. BaseFromEnvironment comes first, since it settles the base and the CA file; the
 * UpdateServer built from that base then serves each Fetch. Callers encode their query values with
 * EncodeQueryValue before joining them into the request. Fetch reduces every kind of failure to
 * one short line, with TransferFailure wording those that come from libcurl.
 */
#include "updater/UpdateServer.h"

#include <algorithm>
#include <cstdlib>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "helvar/api/CurlHttp.h"
#include "updater/RunReport.h"

#ifndef HLV_UPDATE_BASE_URL_DEFAULT
#error "HLV_UPDATE_BASE_URL_DEFAULT names the update server's base address"
#endif

namespace Helvar {
namespace Updater {
namespace {

using Network::XmlDownloadReport;

// Verdicts on a certificate whose chain is trusted but whose names do not
// match the host: libcurl's own name check leaves "unspecified", OpenSSL's
// names the host name or IP address mismatch.
bool IsNameMismatch(long verdict) { return verdict == 0 || verdict == 1 || verdict == 62 || verdict == 64; }

// The transfer's own code as the outcome calls it.
wxString TransferFailure(const wxString& what, const XmlDownloadReport& report) {
  // The certificate and handshake lines leave out `what`, as they concern the host and not the
  // single document. Codes not listed here fall back to the library's own message.
  switch (report.code) {
    case CURLE_PEER_FAILED_VERIFICATION:
      return IsNameMismatch(report.certificateVerdict) ? "TLS: certificate not for this host"
                                                       : "TLS: certificate not trusted";
    case CURLE_SSL_CONNECT_ERROR:
      return "TLS: handshake failed";
    case CURLE_OPERATION_TIMEDOUT:
      return what + ": timed out";
    case CURLE_FILESIZE_EXCEEDED:
      // This wording repeats the value of MAX_ANSWER (1 << 20 bytes), so the two must change
      // together.
      return what + ": larger than 1 MiB";
    case CURLE_COULDNT_CONNECT:
      return what + ": connection refused";
    case CURLE_COULDNT_RESOLVE_HOST:
      return what + ": host not found";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return what + ": not an https address";
    case CURLE_TOO_MANY_REDIRECTS:
      return what + ": too many redirects";
    case CURLE_BAD_CONTENT_ENCODING:
      return what + ": broken compression";
    default:
      return what + ": " + wxString::FromUTF8(Network::cUrlEasy::GetErrorMessage(report.code));
  }
}

}  // namespace

wxString EncodeQueryValue(const wxString& value) {
  static const char HEX[] = "0123456789ABCDEF";
  wxString encoded;
  // The bytes must be unsigned: the shift below has to give an index from 0 to 15. "é" is the
  // UTF-8 bytes C3 A9 and becomes "%C3%A9".
  for (unsigned char byte : value.utf8_string()) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      encoded += wxUniChar(byte);
    } else {
      encoded += '%';
      encoded += HEX[byte >> 4];
      encoded += HEX[byte & 15];
    }
  }
  return encoded;
}

bool UpdateServer::BaseFromEnvironment(wxString& base, wxString& refusal) {
  base = HLV_UPDATE_BASE_URL_DEFAULT;
  if (const char* ca = std::getenv("HLV_UPDATE_CA_FILE")) {
    Tell("test setting: HLV_UPDATE_CA_FILE=" + Printable(wxString::FromUTF8(ca)));
    // Set before any request is made, as it is a default for the downloads and not a member of one
    // server object.
    Network::cUrlEasy::SetDefaultCAFile(ca);
  }
  const char* override = std::getenv("HLV_UPDATE_BASE_URL");
  if (!override) return true;
  Tell("test setting: HLV_UPDATE_BASE_URL=" + Printable(wxString::FromUTF8(override)));
  base = wxString::FromUTF8(override);
  // The comparison is case-sensitive, and the length test refuses a bare scheme, which is 8
  // characters long. A variable that is set but empty is refused too; it does not select the
  // built-in address.
  if (!base.StartsWith("https://") || base.length() <= 8) {
    refusal = "HLV_UPDATE_BASE_URL refused: not an https address";
    return false;
  }
  // Fetch joins base and request without a separator, so the slash has to be here.
  if (!base.EndsWith("/")) base += "/";
  return true;
}

bool UpdateServer::Fetch(const wxString& request, const wxString& what, wxXmlDocument& document,
                         wxString& failure) const {
  using namespace std::chrono;
  // Every request gets only what earlier ones left of the run's time. A remainder below one
  // millisecond is cut to 0 and ends here, which matters because libcurl takes a transfer timeout
  // of 0 as no timeout.
  const long left = static_cast<long>(duration_cast<milliseconds>(deadline_ - steady_clock::now()).count());
  if (left <= 0) {
    failure = what + ": timed out";
    return false;
  }
  Network::XmlDownloadLimits limits;
  limits.maxBody = MAX_ANSWER;
  limits.protocols = "https";
  // The deadline can only shorten the default limits, never lengthen them.
  limits.connectTimeoutMs = std::min(limits.connectTimeoutMs, left);
  limits.transferTimeoutMs = std::min(limits.transferTimeoutMs, left);
  XmlDownloadReport report;
  std::int32_t status = 0;
  {
    // A body that does not parse is reported below, not in a message box.
    wxLogNull quiet;
    status = Network::DownloadXmlDocument(base_ + request, document, false, limits, report);
  }
  // The order decides which reason is told: a 404 with an HTML page is reported as "HTTP 404", not
  // as "not XML".
  if (report.code != CURLE_OK)
    failure = TransferFailure(what, report);
  else if (status != 200)
    failure = wxString::Format("%s: HTTP %d", what, status);
  else if (report.bodyBytes == 0)
    failure = what + ": empty body";
  else if (report.tooDeep)
    failure = what + ": XML nested too deep";
  else if (!report.hasRoot)
    failure = what + ": not XML";
  else
    return true;
  return false;
}

}  // namespace Updater
}  // namespace Helvar
