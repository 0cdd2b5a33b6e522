#pragma once
// The update server: its base address, the requests made of it, and what a
// failed request is called in the run's outcome.
#include <chrono>

#include <wx/string.h>

class wxXmlDocument;

namespace Helvar {
namespace Updater {

// Query values as UTF-8 with every byte but RFC 3986's unreserved
// characters (letters, digits, "-", ".", "_", "~") as "%XX".
wxString EncodeQueryValue(const wxString& value);

class UpdateServer {
 public:
  // Answers larger than this, received or inflated, are refused.
  static constexpr std::size_t MAX_ANSWER = std::size_t(1) << 20;

  // `base` ends with "/"; every request must finish before `deadline`.
  UpdateServer(const wxString& base, std::chrono::steady_clock::time_point deadline)
      : base_(base), deadline_(deadline) {}

  // The base address: the built-in one, or HLV_UPDATE_BASE_URL when it is
  // an https address (anything else is refused: false with the reason).
  // HLV_UPDATE_CA_FILE, when set, becomes the bundle the downloads trust.
  // Each setting used is told on standard error.
  static bool BaseFromEnvironment(wxString& base, wxString& refusal);

  // GETs base + `request` over https. True when the server answered 200
  // with an XML document that has a root; otherwise `failure` tells why,
  // as "<what>: HTTP 404", "<what>: not XML", "<what>: timed out",
  // "TLS: certificate not trusted", ...
  bool Fetch(const wxString& request, const wxString& what, wxXmlDocument& document, wxString& failure) const;

 private:
  wxString base_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace Updater
}  // namespace Helvar
