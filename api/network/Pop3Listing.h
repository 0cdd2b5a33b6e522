#pragma once
// The answers of POP3's LIST and UIDL: lines of a message number, a blank
// and a value, each ended by CR LF.
#include <string>
#include <vector>

namespace Helvar {
namespace Network {

struct MailId {
  unsigned number;
  std::string id;
};

// The sizes in line order, up to the first line without a blank or with a
// size of 0 (or no digits).
std::vector<unsigned> ParseSizeList(const std::string& answer);
// The numbers and ids in line order, up to the first line without a blank.
std::vector<MailId> ParseIdList(const std::string& answer);

}  // namespace Network
}  // namespace Helvar
