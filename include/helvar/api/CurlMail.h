#pragma once
// A minimal mail client for plug-ins: read a POP3 mailbox, send one message
// over SMTP. Each command is one libcurl transfer on the object's handle, so
// the connection is reused between commands.
#include <cstdint>
#include <string>
#include <vector>

#include "helvar/api/CurlEasy.h"

namespace Helvar {
namespace Network {

namespace SECURE {
enum TYPE : std::int32_t {
  NONE = 0,  // the plain scheme, no TLS asked for
  SSL = 1,   // the secure scheme: TLS from the start
  TLS = 2,   // the plain scheme, TLS required for the whole connection
};
}

// What POP3 and SMTP share: the server and the account. Texts holding a
// carriage return or line feed would become a second command and are
// refused with CURLE_BAD_FUNCTION_ARGUMENT.
class HLV1API_EXPORT cUrlMail : public cUrlEasy {
 public:
  cUrl::Code SetServer(const char* host, unsigned short port, SECURE::TYPE type);
  cUrl::Code SetAccount(const char* user, const char* password);

 protected:
  cUrlMail(const char* plainScheme, const char* secureScheme);
  // True for a text that may go into a command line.
  static bool IsSafeText(const char* text);

 private:
  const char* plain_scheme_;
  const char* secure_scheme_;
};

class HLV1API_EXPORT cUrlPOP3 : public cUrlMail {
 public:
  static const char URL_POP3[];
  static const char URL_POP3S[];
  static const char CMD_USER[];
  static const char CMD_PASS[];
  static const char CMD_LIST[];
  static const char CMD_UIDL[];
  static const char CMD_RETR[];
  static const char CMD_TOP[];
  static const char CMD_STAT[];
  static const char CMD_NOOP[];
  static const char CMD_QUIT[];
  static const char SPACE;
  static const char RETURN[];

  cUrlPOP3();

  // Appends the message, or its head and first `lines` body lines, to `text`.
  cUrl::Code RetrieveMail(std::string& text, unsigned number);
  cUrl::Code TopMail(std::string& text, unsigned number, unsigned lines);
  // The same for the message whose unique id is `id`; 0 with `text`
  // untouched when no message has it.
  cUrl::Code RetrieveMail(std::string& text, const char* id);
  cUrl::Code TopMail(std::string& text, const char* id, unsigned lines);
  // On 0 the vectors hold the sizes (up to the first size 0) and the unique
  // ids in listing order; on failure they are left as they were.
  cUrl::Code ListMailSize(std::vector<unsigned>& sizes);
  cUrl::Code ListMailID(std::vector<std::string>& ids);
  // Logs in and quits: whether the server and the account answer.
  cUrl::Code TestServer();

  // The write function for a std::string* as write data: a null string
  // stops the transfer.
  static std::size_t WriteDataCallback(char* data, std::size_t size, std::size_t count, void* text);

 private:
  cUrl::Code DoCommand(const char* command, std::string* answer);
  // The message number whose UIDL line carries `id`, 0 when none does.
  cUrl::Code FindMailNumber(const char* id, unsigned& number);
};

class HLV1API_EXPORT cUrlSMTP : public cUrlMail {
 public:
  static const char URL_SMTP[];
  static const char URL_SMTPS[];
  static const char CMD_HELO[];
  static const char CMD_EHLO[];
  static const char CMD_AUTH[];
  static const char CMD_MAIL[];
  static const char CMD_RCPT[];
  static const char CMD_DATA[];
  static const char CMD_VRFY[];
  static const char CMD_HELP[];
  static const char CMD_REST[];
  static const char CMD_NOOP[];
  static const char CMD_QUIT[];

  // The message being sent; ReadDataCallback's read data.
  struct Upload {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t sent = 0;
  };

  cUrlSMTP();
  ~cUrlSMTP() override;

  cUrl::Code SetFrom(const char* sender);
  cUrl::Code AddRecipient(const char* address);
  void ClearRecipient();
  cUrl::Code SetRecipient(const char* address);
  // Sends the bytes as they are (headers and body as the caller wrote them)
  // to every recipient; CURLE_BAD_FUNCTION_ARGUMENT without one.
  cUrl::Code PostMail(const char* data, std::uint32_t size);
  // Asks whether the server accepts `sender`, on a connection of its own
  // that is closed afterwards, so the next PostMail starts afresh.
  cUrl::Code TestServer(const char* sender);

  static std::size_t ReadDataCallback(char* buffer, std::size_t size, std::size_t count, void* upload);

 private:
  curl_slist* recipients_ = nullptr;
  Upload upload_;
};

}  // namespace Network
}  // namespace Helvar
