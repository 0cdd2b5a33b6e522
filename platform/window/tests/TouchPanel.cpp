/*
 * Plays the part of a touch screen by writing fixed-size event structs to the X server's input
 * test driver over a Unix socket. The constructor connects and exchanges versions; after that each
 * finger action becomes one event with pixels scaled to device units. The state they share is the
 * socket, where -1 means no connection: touches are then dropped silently, so a test learns of a
 * failure from Connected or Sync.
 */
#include "platform/window/tests/TouchPanel.h"

#include <X11/extensions/XI2.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <xorg/xf86-input-inputtest-protocol.h>

#include <cstdlib>
#include <cstring>

namespace hlv::platform::testing {

namespace {

// A stream socket may take only part of the data, so the rest is offered again until nothing is
// left.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// End of stream and the receive timeout both come back as false, with any part already read given
// up.
bool ReadAll(int fd, void* data, size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

TouchPanel::TouchPanel(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight) {
  const char* path = std::getenv("HLV_XTEST_TOUCH_SOCKET");
  // The length must stay below the array's size so that the copy further down fits with its ending
  // zero.
  if (!path || std::strlen(path) >= sizeof(sockaddr_un::sun_path)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // A driver that does not answer fails the test instead of hanging it.
  const timeval patience{20, 0};
  // The limit stays on the socket, so it bounds the read in Sync as well.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path);
  xf86ITEventClientVersion version{};
  version.header = {sizeof version, XF86IT_EVENT_CLIENT_VERSION};
  version.major = XF86IT_PROTOCOL_VERSION_MAJOR;
  version.minor = XF86IT_PROTOCOL_VERSION_MINOR;
  xf86ITResponseServerVersion answer{};
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      !WriteAll(fd, &version, sizeof version) || !ReadAll(fd, &answer, sizeof answer) ||
      answer.header.type != XF86IT_RESPONSE_SERVER_VERSION) {
    close(fd);
    return;
  }
  // Set only after the driver's answer had the right type; from here the destructor closes the
  // socket.
  fd_ = fd;
}

TouchPanel::~TouchPanel() {
  if (fd_ >= 0) close(fd_);
}

void TouchPanel::SetScreen(int width, int height) {
  width_ = width;
  height_ = height;
}

// Pixel 100 of 1920 gives (6553500 + 1919) / 1920 = 3414, which scales back to 100; rounding down
// to 3413 would give 99. The size must not be zero.
std::int32_t TouchPanel::Units(int pixel, int size) {
  // Rounded up: scaling back truncates.
  return static_cast<std::int32_t>((std::int64_t{pixel} * kAxisMax + size - 1) / size);
}

// A null position leaves the valuator mask empty, as for a finger lifted.
void TouchPanel::Touch(std::uint32_t id, std::uint32_t type, const int* xy) {
  if (fd_ < 0) return;
  xf86ITEventTouch event{};
  event.header = {sizeof event, XF86IT_EVENT_TOUCH};
  event.touchid = id;
  event.touch_type = type;
  if (xy) {
    // Bits 0 and 1 mark the x and y values as present.
    event.valuators.mask[0] = 0x3;
    event.valuators.valuators[0] = Units(xy[0], width_);
    event.valuators.valuators[1] = Units(xy[1], height_);
  }
  // Part of an event may have gone out, which would put later ones out of step, so the connection
  // is given up.
  if (!WriteAll(fd_, &event, sizeof event)) {
    close(fd_);
    fd_ = -1;
  }
}

void TouchPanel::Begin(std::uint32_t id, int x, int y) {
  const int xy[2] = {x, y};
  Touch(id, XI_TouchBegin, xy);
}

void TouchPanel::Move(std::uint32_t id, int x, int y) {
  const int xy[2] = {x, y};
  Touch(id, XI_TouchUpdate, xy);
}

void TouchPanel::End(std::uint32_t id) { Touch(id, XI_TouchEnd, nullptr); }

// Touches are sent without reading any reply, so the next bytes to arrive belong to this request.
bool TouchPanel::Sync() {
  if (fd_ < 0) return false;
  xf86ITEventWaitForSync wait{};
  wait.header = {sizeof wait, XF86IT_EVENT_WAIT_FOR_SYNC};
  xf86ITResponseSyncFinished done{};
  if (!WriteAll(fd_, &wait, sizeof wait) || !ReadAll(fd_, &done, sizeof done) ||
      done.header.type != XF86IT_RESPONSE_SYNC_FINISHED) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

}  // namespace hlv::platform::testing
