/*
 * Reads from the X server the primary monitor's box, passed on as a ScreenGeometry, and a device's
 * valuator classes, matched by label and reduced to one X and Y pair.
 */
#include "platform/touch/ScreenGeometry.h"

#include <X11/extensions/XInput2.h>

#include <cstring>

#include "platform/monitor/PrimaryMonitor.h"

namespace hlv::platform {

namespace {

bool Named(Display* display, Atom label, const char* name) {
  // XGetAtomName on None would raise a BadAtom error, so an unlabelled axis is turned away first.
  if (label == None) return false;
  char* text = XGetAtomName(display, label);
  const bool same = text && std::strcmp(text, name) == 0;
  if (text) XFree(text);
  return same;
}

}  // namespace

ScreenGeometry ReadScreenGeometry(Display* display) {
  const MonitorBox primary = PrimaryMonitor(display);
  return {primary.width, primary.height, primary.orientation};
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
  // The pair is taken whole: with an MT X but no MT Y, both axes come from Abs X and Abs Y.
  const bool multitouch = found[0] && found[1];
  const XIValuatorClassInfo* x = multitouch ? found[0] : found[2];
  const XIValuatorClassInfo* y = multitouch ? found[1] : found[3];
  if (x && y) {
    axes = {x->number, y->number, x->min, x->max, y->min, y->max};
  }
  // x and y point into info, so their numbers are copied into axes before this frees it.
  XIFreeDeviceInfo(info);
  return axes;
}

}  // namespace hlv::platform
