#pragma once
// The image widget module's own records: its MODULE (with the module's
// instance handle after the core's fields), its information record, the
// descriptions of its two object classes and the sizes it derives from the
// display factor.
#include <cstdint>

#include "helvar/IPlugin.h"
#include "helvar/Unknown.h"

namespace ImageWidget {

struct WidgetModule : Helvar::MODULE {
  // The base address of this module's file, set when the module loads.
  const void* instance;
};

// The module's one record; the core stores the context in it.
extern WidgetModule g_module;

extern const Helvar::PLUGIN_INFO kPluginInfo;
// The SDK the module's objects require; Start compares it with the API
// library's version.
inline constexpr Helvar::VERSION kRequiredSdk = {0, 2, 1, 27900};
// "ImageWidget" after five zero bytes.
inline constexpr Helvar::UID kPluginId = {0x00000000u, 0x4900, 0x616D,
                                          {0x67, 0x65, 0x57, 0x69, 0x64, 0x67, 0x65, 0x74}};
inline constexpr Helvar::UID kFilterObjectId = {0xF8713FA2u, 0x8666, 0x442A,
                                                {0x9F, 0x5E, 0x9B, 0xEA, 0x04, 0x7B, 0x74, 0x7A}};

// Design sizes times the display factor, truncated; computed when the
// module loads.
struct Metrics {
  int defaultX;       // a new widget's left edge
  int defaultY;       // and its top edge
  int minimumSide;    // smallest widget side, and the resize handle's box
  int dragBox;        // how far a press may move before it drags
  int menuGap;        // between a widget and its menu
  int previewMargin;  // kept free around a preview on its display
  int playThreshold;  // smallest preview that gets a play button
};
const Metrics& GetMetrics();

}  // namespace ImageWidget
