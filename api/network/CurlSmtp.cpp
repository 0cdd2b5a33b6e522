/*
 * Sends a mail over SMTP and can probe a server without sending one. Sender and recipients are set
 * first; PostMail then lends the message to the read callback through upload_, which libcurl
 * drains piece by piece. The recipient list belongs to this object and is attached to the handle
 * just for the length of a PostMail.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "helvar/api/CurlMail.h"
#include "network/CurlLibrary.h"

namespace Helvar {
namespace Network {

const char cUrlSMTP::URL_SMTP[] = "smtp://";
const char cUrlSMTP::URL_SMTPS[] = "smtps://";
const char cUrlSMTP::CMD_HELO[] = "HELO";
const char cUrlSMTP::CMD_EHLO[] = "EHLO";
const char cUrlSMTP::CMD_AUTH[] = "AUTH LOGIN";
const char cUrlSMTP::CMD_MAIL[] = "MAIL FROM:";
const char cUrlSMTP::CMD_RCPT[] = "RCPT TO:";
const char cUrlSMTP::CMD_DATA[] = "DATA";
const char cUrlSMTP::CMD_VRFY[] = "VRFY";
const char cUrlSMTP::CMD_HELP[] = "HELP";
const char cUrlSMTP::CMD_REST[] = "REST";
const char cUrlSMTP::CMD_NOOP[] = "NOOP";
const char cUrlSMTP::CMD_QUIT[] = "QUIT";

cUrlSMTP::cUrlSMTP() : cUrlMail(URL_SMTP, URL_SMTPS) {
  Set(CURLOPT_READFUNCTION, &cUrlSMTP::ReadDataCallback);
  // The handle keeps the address of upload_, so PostMail changes its contents and never has to set
  // the pointer again.
  Set(CURLOPT_READDATA, static_cast<void*>(&upload_));
}

cUrlSMTP::~cUrlSMTP() { ClearRecipient(); }

cUrl::Code cUrlSMTP::SetFrom(const char* sender) {
  return IsSafeText(sender) ? Set(CURLOPT_MAIL_FROM, sender) : CURLE_BAD_FUNCTION_ARGUMENT;
}

cUrl::Code cUrlSMTP::AddRecipient(const char* address) {
  if (!address || !IsSafeText(address)) return CURLE_BAD_FUNCTION_ARGUMENT;
  // Without a handle Curl() may be null, so this comes before the call through it.
  if (!IsOk()) return CURLE_BAD_FUNCTION_ARGUMENT;
  // slist_append returns null on failure and leaves the old list intact; assigning straight to
  // recipients_ would lose that list.
  curl_slist* list = Curl()->slist_append(recipients_, address);
  if (!list) return CURLE_OUT_OF_MEMORY;
  recipients_ = list;
  return CURLE_OK;
}

void cUrlSMTP::ClearRecipient() {
  // A list exists only once libcurl is loaded.
  if (recipients_) Curl()->slist_free_all(recipients_);
  recipients_ = nullptr;
}

// The old list goes first, so a refused address leaves no recipients at all.
cUrl::Code cUrlSMTP::SetRecipient(const char* address) {
  ClearRecipient();
  return AddRecipient(address);
}

cUrl::Code cUrlSMTP::PostMail(const char* data, std::uint32_t size) {
  // Without a recipient libcurl would send no message and still report
  // success.
  if (!recipients_) return CURLE_BAD_FUNCTION_ARGUMENT;
  // The message is not copied: `data` must stay valid until PostMail returns.
  upload_ = Upload{data, size, 0};
  Set(CURLOPT_UPLOAD, 1L);
  cUrl::Code code = Set(CURLOPT_MAIL_RCPT, recipients_);
  if (code == CURLE_OK) code = Perform();
  upload_ = Upload{};
  Set(CURLOPT_UPLOAD, 0L);
  // libcurl keeps the list's pointer, not a copy, so the handle must let go before ClearRecipient
  // frees it.
  Set(CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
  return code;
}

// Logs in and offers the sender, as in "MAIL FROM: <x>", but transfers no message.
cUrl::Code cUrlSMTP::TestServer(const char* sender) {
  if (!sender || !IsSafeText(sender)) return CURLE_BAD_FUNCTION_ARGUMENT;
  std::string request = std::string(CMD_MAIL) + " <" + sender + ">";
  // The probe leaves its MAIL transaction open, so its connection must not
  // carry the next message.
  Set(CURLOPT_FORBID_REUSE, 1L);
  Set(CURLOPT_NOBODY, 1L);
  cUrl::Code code = Set(CURLOPT_CUSTOMREQUEST, request.c_str());
  if (code == CURLE_OK) code = Perform();
  // These options stay on the handle, so they are put back for a following PostMail.
  Set(CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
  Set(CURLOPT_NOBODY, 0L);
  Set(CURLOPT_FORBID_REUSE, 0L);
  return code;
}

// Hands out the next piece; 0 tells libcurl that the upload is complete. With a 65536-byte buffer,
// 100000 bytes go out as 65536, then 34464, then 0.
std::size_t cUrlSMTP::ReadDataCallback(char* buffer, std::size_t size, std::size_t count, void* state) {
  auto* upload = static_cast<Upload*>(state);
  if (!upload || !buffer || size * count == 0 || !upload->data || upload->sent >= upload->size) return 0;
  std::size_t part = std::min<std::size_t>(size * count, upload->size - upload->sent);
  std::memcpy(buffer, upload->data + upload->sent, part);
  upload->sent += static_cast<std::uint32_t>(part);
  return part;
}

}  // namespace Network
}  // namespace Helvar
