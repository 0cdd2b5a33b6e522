#include "network/Pop3Listing.h"

#include <cstdlib>

namespace Helvar {
namespace Network {

namespace {
// Calls `take(number text, value text)` for each whole line until it returns
// false or a line has no blank; text after the last line end is not read.
template <typename Take>
void ForEachLine(const std::string& answer, Take take) {
  std::size_t start = 0;
  for (std::size_t end; (end = answer.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::size_t blank = answer.find(' ', start);
    if (blank == std::string::npos || blank > end) return;
    if (!take(answer.substr(start, blank - start), answer.substr(blank + 1, end - blank - 1))) return;
  }
}
}  // namespace

std::vector<unsigned> ParseSizeList(const std::string& answer) {
  std::vector<unsigned> sizes;
  ForEachLine(answer, [&](const std::string&, const std::string& value) {
    unsigned size = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    if (size == 0) return false;
    sizes.push_back(size);
    return true;
  });
  return sizes;
}

std::vector<MailId> ParseIdList(const std::string& answer) {
  std::vector<MailId> ids;
  ForEachLine(answer, [&](const std::string& number, const std::string& value) {
    ids.push_back({static_cast<unsigned>(std::strtoul(number.c_str(), nullptr, 10)), value});
    return true;
  });
  return ids;
}

}  // namespace Network
}  // namespace Helvar
