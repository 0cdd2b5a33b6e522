#pragma once
#include <string>

namespace Helvar {
namespace Network {

// The bundle set by cUrlEasy::SetDefaultCAFile, empty for the system's.
std::string DefaultCAFile();

}  // namespace Network
}  // namespace Helvar
