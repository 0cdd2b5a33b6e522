/*
 * Reads a POP3 mailbox by sending single commands through libcurl and collecting the answers in
 * strings. The public operations go through DoCommand, which points the write callback at the
 * caller's string for one transfer. Messages can be named by number or by unique id; an id is
 * first turned into a number with a UIDL listing.
 */
#include <cstdio>
#include <cstring>

#include "helvar/api/CurlMail.h"
#include "network/Pop3Listing.h"

namespace Helvar {
namespace Network {

const char cUrlPOP3::URL_POP3[] = "pop3://";
const char cUrlPOP3::URL_POP3S[] = "pop3s://";
const char cUrlPOP3::CMD_USER[] = "USER";
const char cUrlPOP3::CMD_PASS[] = "PASS";
const char cUrlPOP3::CMD_LIST[] = "LIST";
const char cUrlPOP3::CMD_UIDL[] = "UIDL";
const char cUrlPOP3::CMD_RETR[] = "RETR";
const char cUrlPOP3::CMD_TOP[] = "TOP";
const char cUrlPOP3::CMD_STAT[] = "STAT";
const char cUrlPOP3::CMD_NOOP[] = "NOOP";
const char cUrlPOP3::CMD_QUIT[] = "QUIT";
const char cUrlPOP3::SPACE = ' ';
const char cUrlPOP3::RETURN[] = "\r\n";

cUrlPOP3::cUrlPOP3() : cUrlMail(URL_POP3, URL_POP3S) {
  Set(CURLOPT_WRITEFUNCTION, &cUrlPOP3::WriteDataCallback);
  Set(CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
}

// Appends the answer to `answer`; with null, libcurl is told to expect no body. The sink is
// detached afterwards because the handle outlives the caller's string.
cUrl::Code cUrlPOP3::DoCommand(const char* command, std::string* answer) {
  Set(CURLOPT_NOBODY, answer ? 0L : 1L);
  Set(CURLOPT_WRITEDATA, static_cast<void*>(answer));
  // Keeps earlier text from passing for the new answer's end: with 10 bytes there already, at
  // least 12 are needed.
  const std::size_t before = answer ? answer->size() : 0;
  cUrl::Code code = Set(CURLOPT_CUSTOMREQUEST, command);
  if (code == CURLE_OK) code = Perform();
  Set(CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
  // libcurl ends a multi-line answer that the server cut off by closing as
  // if it were whole. A whole one always ends with the line end before the
  // terminating dot, which libcurl hands over only once it saw that dot.
  if (code == CURLE_OK && answer &&
      (answer->size() < before + 2 || answer->compare(answer->size() - 2, 2, RETURN) != 0))
    code = CURLE_PARTIAL_FILE;
  return code;
}

cUrl::Code cUrlPOP3::RetrieveMail(std::string& text, unsigned number) {
  // With a 32-bit unsigned the longest command is "RETR " and ten digits, 16 bytes with the
  // terminator.
  char command[32];
  std::snprintf(command, sizeof command, "%s %u", CMD_RETR, number);
  return DoCommand(command, &text);
}

// `lines` counts body lines after the headers, so 0 fetches the headers alone.
cUrl::Code cUrlPOP3::TopMail(std::string& text, unsigned number, unsigned lines) {
  char command[48];
  std::snprintf(command, sizeof command, "%s %u %u", CMD_TOP, number, lines);
  return DoCommand(command, &text);
}

// Leaves `number` at 0 when the id is null or not listed; POP3 counts messages from 1, so 0 cannot
// be a real one.
cUrl::Code cUrlPOP3::FindMailNumber(const char* id, unsigned& number) {
  std::string answer;
  cUrl::Code code = DoCommand(CMD_UIDL, &answer);
  number = 0;
  if (code != CURLE_OK || !id) return code;
  for (const MailId& entry : ParseIdList(answer)) {
    if (entry.id == id) {
      number = entry.number;
      break;
    }
  }
  return CURLE_OK;
}

// Needs two commands, UIDL and then RETR. An id that is not listed gives CURLE_OK with `text`
// unchanged, so the code alone does not prove that a mail was read.
cUrl::Code cUrlPOP3::RetrieveMail(std::string& text, const char* id) {
  unsigned number = 0;
  cUrl::Code code = FindMailNumber(id, number);
  return code != CURLE_OK || number == 0 ? code : RetrieveMail(text, number);
}

cUrl::Code cUrlPOP3::TopMail(std::string& text, const char* id, unsigned lines) {
  unsigned number = 0;
  cUrl::Code code = FindMailNumber(id, number);
  return code != CURLE_OK || number == 0 ? code : TopMail(text, number, lines);
}

// `sizes` is replaced on success and otherwise untouched. Its entries follow the answer's lines
// and carry no message numbers.
cUrl::Code cUrlPOP3::ListMailSize(std::vector<unsigned>& sizes) {
  std::string answer;
  cUrl::Code code = DoCommand(CMD_LIST, &answer);
  if (code == CURLE_OK) sizes = ParseSizeList(answer);
  return code;
}

cUrl::Code cUrlPOP3::ListMailID(std::vector<std::string>& ids) {
  std::string answer;
  cUrl::Code code = DoCommand(CMD_UIDL, &answer);
  if (code != CURLE_OK) return code;
  ids.clear();
  for (MailId& entry : ParseIdList(answer)) ids.push_back(std::move(entry.id));
  return CURLE_OK;
}

// libcurl connects and logs in before it sends the command, so success covers the server, the
// encryption and the account.
cUrl::Code cUrlPOP3::TestServer() { return DoCommand(CMD_QUIT, nullptr); }

// Returning 0 for bytes that have no sink makes libcurl abort the transfer.
std::size_t cUrlPOP3::WriteDataCallback(char* data, std::size_t size, std::size_t count, void* text) {
  if (!text) return 0;
  static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}

}  // namespace Network
}  // namespace Helvar
