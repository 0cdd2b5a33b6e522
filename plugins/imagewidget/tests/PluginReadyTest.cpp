// The plug-in's ready signal comes while the program starts: its widgets
// appear on the event loop's next turn, once however often the signal
// comes, and a plug-in stopped or gone before that turn shows nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <wx/app.h>

#include "helvar/IPlugin.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ui/Window.h"
#include "plugins/imagewidget/module/PluginModule.h"
#include "plugins/imagewidget/plugin/ImageWidgetPlugin.h"
#include "plugins/imagewidget/widget/ImageWidget.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace {

using namespace ImageWidget;
using namespace Helvar;
using Helvar::UI::test::Pump;

using PluginObject = ObjectT<ImageWidgetPlugin, &g_module>;

// A started plug-in (the test owns the reference). Without a host it has
// no settings: it makes the one widget "1".
ImageWidgetPlugin* StartedPlugin() {
  IPlugin* plugin = nullptr;
  if (Failed(PluginObject::Create(nullptr, nullptr, HLV_ID_IPlugin, reinterpret_cast<void**>(&plugin))))
    return nullptr;
  EXPECT_EQ(plugin->Start(), S_OK);
  return static_cast<ImageWidgetPlugin*>(plugin);
}

// Windows are freed on the idle turn after their Destroy, as in the program.
class PluginReady : public ::testing::Test {
 protected:
  void SetUp() override {
    uiObjects_ = g_module.uiObjects.load();
    wxTheApp->Bind(wxEVT_IDLE, &UI::Window::HandleIdle);
  }
  void TearDown() override {
    Pump();
    wxTheApp->Unbind(wxEVT_IDLE, &UI::Window::HandleIdle);
    EXPECT_EQ(g_module.uiObjects.load(), uiObjects_) << "widgets left alive";
  }
  std::int32_t uiObjects_ = 0;
};

// Each widget's window, shown or not (false for a widget without one).
std::vector<bool> Shown(const ImageWidgetPlugin& plugin) {
  std::vector<bool> shown;
  for (const auto* widget : plugin.GetWidgets()) shown.push_back(widget->GetWindow() && widget->GetWindow()->IsShown());
  return shown;
}

TEST_F(PluginReady, WidgetsAppearOnTheLoopsNextTurn) {
  ImageWidgetPlugin* plugin = StartedPlugin();
  ASSERT_NE(plugin, nullptr);
  ASSERT_EQ(Shown(*plugin), std::vector<bool>{false}) << "hidden until the ready signal";
  EXPECT_EQ(plugin->Ready(), S_OK);
  EXPECT_EQ(plugin->Ready(), S_OK);
  Pump();
  EXPECT_EQ(Shown(*plugin), std::vector<bool>{true});
  plugin->Terminate();
  plugin->Release();
}

TEST_F(PluginReady, NothingShowsForAPluginStoppedOrGoneBeforeTheTurn) {
  {
    SCOPED_TRACE("stopped and started again: its new widgets wait for their own ready signal");
    ImageWidgetPlugin* plugin = StartedPlugin();
    ASSERT_NE(plugin, nullptr);
    plugin->Ready();
    plugin->Terminate();
    ASSERT_EQ(plugin->Start(), S_OK);
    Pump();
    EXPECT_EQ(Shown(*plugin), std::vector<bool>{false});
    plugin->Terminate();
    plugin->Release();
  }
  {
    SCOPED_TRACE("stopped and released: the show goes with the plug-in");
    ImageWidgetPlugin* plugin = StartedPlugin();
    ASSERT_NE(plugin, nullptr);
    plugin->Ready();
    plugin->Terminate();
    plugin->Release();
  }
}

}  // namespace
