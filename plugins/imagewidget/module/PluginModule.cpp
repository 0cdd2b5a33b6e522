#include "plugins/imagewidget/module/PluginModule.h"

#include <cmath>

#include "helvar/Resources.h"
#include "platform/module/ModuleFile.h"

namespace ImageWidget {

namespace {

int Scaled(int design) { return static_cast<int>(std::trunc(design * HLV_FACTOR_SCALE)); }

Metrics MakeMetrics() {
  Metrics metrics;
  metrics.defaultX = 100 + Scaled(70);
  metrics.defaultY = 72 + Scaled(174);
  metrics.minimumSide = Scaled(32);
  metrics.dragBox = Scaled(10);
  metrics.menuGap = Scaled(4);
  metrics.previewMargin = Scaled(64);
  metrics.playThreshold = Scaled(100);
  return metrics;
}

}  // namespace

WidgetModule g_module{{{0}, {0}, {0}, nullptr}, nullptr};

const Helvar::PLUGIN_INFO kPluginInfo = {kRequiredSdk,
                                         kPluginId,
                                         Helvar::PLUGIN_FLAG_CHECK_SDK | Helvar::PLUGIN_FLAG_WIDGET,
                                         {1, 2, 0, 0},
                                         L"Image Widget",
                                         L"Image Widget for ZAQ Utils",
                                         L"Pictures on the desktop, made for ZAQ Utils by its developers",
                                         L"The ZAQ Utils developers",
                                         L"https://zaq-utils.invalid/",
                                         L"developers@zaq-utils.invalid",
                                         nullptr};

const Metrics& GetMetrics() {
  static const Metrics metrics = MakeMetrics();
  return metrics;
}

namespace {

// Runs when the module is loaded, as a library entry would: it only notes
// where the module lies, so that loading the module to read its
// information record starts nothing.
__attribute__((constructor)) void OnModuleLoad() {
  g_module.instance = hlv::platform::ModuleBaseOf(reinterpret_cast<const void*>(&OnModuleLoad));
}

}  // namespace

}  // namespace ImageWidget
