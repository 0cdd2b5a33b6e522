#pragma once
// Percent-encoding of URL bytes.
#include <string>

namespace Helvar {
namespace Network {

// Every byte but ASCII letters and digits as "%XX".
std::string EscapeBytes(const std::string& bytes);
// A URL as it goes out: bytes above 0x7F and blanks as "%XX", the rest as is.
std::string EncodeUrl(const char* url);

}  // namespace Network
}  // namespace Helvar
