/*
 * Asks RandR for the primary output, follows it to the CRTC that drives it and copies that
 * rectangle and rotation into a box. If any step yields nothing, the box is filled from the core X
 * screen size instead.
 */
#include "platform/monitor/PrimaryMonitor.h"

#include <X11/extensions/Xrandr.h>

namespace hlv::platform {

namespace {

int OrientationOf(Rotation rotation) {
  // The mask drops the reflection bits, which share this value with the rotation and would
  // otherwise match no case.
  switch (rotation & (RR_Rotate_0 | RR_Rotate_90 | RR_Rotate_180 | RR_Rotate_270)) {
    case RR_Rotate_90: return 1;
    case RR_Rotate_180: return 2;
    case RR_Rotate_270: return 3;
    default: return 0;
  }
}

bool ReadPrimary(Display* display, Window root, MonitorBox& box) {
  int event_base = 0, error_base = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base)) return false;
  const RROutput primary = XRRGetOutputPrimary(display, root);
  if (primary == None) return false;
  // The Current variant returns what the server already knows, without the slow probe of the
  // hardware.
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (!resources) return false;
  bool read = false;
  if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary)) {
    if (output->crtc != None) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc)) {
        // The CRTC's size is its mode's, turned with it.
        if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
          // A 1920x1080 mode turned by 90° arrives here as 1080 by 1920 with orientation 1.
          box = {crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height),
                 OrientationOf(crtc->rotation)};
          read = true;
        }
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return read;
}

}  // namespace

MonitorBox PrimaryMonitor(Display* display) {
  MonitorBox box;
  const int screen = DefaultScreen(display);
  if (!ReadPrimary(display, RootWindow(display, screen), box))
    box = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen), 0};
  return box;
}

}  // namespace hlv::platform
