#include "platform/touch/ScreenGeometry.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace hlv::platform {

namespace {

int OrientationOf(Rotation rotation) {
  switch (rotation & (RR_Rotate_0 | RR_Rotate_90 | RR_Rotate_180 | RR_Rotate_270)) {
    case RR_Rotate_90: return 1;
    case RR_Rotate_180: return 2;
    case RR_Rotate_270: return 3;
    default: return 0;
  }
}

// Reads a primary output's mode; false when there is none to read.
bool ReadPrimary(Display* display, Window root, ScreenGeometry& geometry) {
  int event_base = 0, error_base = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base)) return false;
  const RROutput primary = XRRGetOutputPrimary(display, root);
  if (primary == None) return false;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (!resources) return false;
  bool read = false;
  if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary)) {
    if (output->crtc != None) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc)) {
        // The CRTC's size is its mode's, turned with it.
        if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
          geometry = {static_cast<std::int32_t>(crtc->width), static_cast<std::int32_t>(crtc->height),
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

bool Named(Display* display, Atom label, const char* name) {
  if (label == None) return false;
  char* text = XGetAtomName(display, label);
  const bool same = text && std::strcmp(text, name) == 0;
  if (text) XFree(text);
  return same;
}

}  // namespace

ScreenGeometry ReadScreenGeometry(Display* display) {
  ScreenGeometry geometry;
  const int screen = DefaultScreen(display);
  if (!ReadPrimary(display, RootWindow(display, screen), geometry))
    geometry = {DisplayWidth(display, screen), DisplayHeight(display, screen), 0};
  return geometry;
}

DigitizerAxes ReadDigitizerAxes(Display* display, int device) {
  DigitizerAxes axes;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(display, device, &count);
  if (!info) return axes;
  const XIValuatorClassInfo* found[4] = {};  // MT X, MT Y, X, Y
  const char* const names[4] = {"Abs MT Position X", "Abs MT Position Y", "Abs X", "Abs Y"};
  for (int i = 0; i < info->num_classes; ++i) {
    if (info->classes[i]->type != XIValuatorClass) continue;
    const auto* valuator = reinterpret_cast<const XIValuatorClassInfo*>(info->classes[i]);
    for (int name = 0; name < 4; ++name)
      if (!found[name] && Named(display, valuator->label, names[name])) found[name] = valuator;
  }
  const bool multitouch = found[0] && found[1];
  const XIValuatorClassInfo* x = multitouch ? found[0] : found[2];
  const XIValuatorClassInfo* y = multitouch ? found[1] : found[3];
  if (x && y) {
    axes = {x->number, y->number, x->min, x->max, y->min, y->max};
  }
  XIFreeDeviceInfo(info);
  return axes;
}

}  // namespace hlv::platform
