#include "platform/window/ToolkitScale.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <wx/textctrl.h>

namespace hlv::platform {
namespace {

// GTK multiplies a resolution the program sets by GDK_DPI_SCALE once more.
double GdkDpiScale() {
  const char* text = std::getenv("GDK_DPI_SCALE");
  if (!text || !*text) return 1;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  return end != text && std::isfinite(value) && value > 0 ? value : 1;
}

// The default theme draws its marks 14 pixels wide, in pixels that do not
// follow the text. Themes with marks of other sizes get the default's,
// scaled: near enough, and never small beside the text.
void ScaleCheckMarks(double factor) {
  if (factor == 1) return;
  const std::string side = std::to_string(std::lround(14 * factor)) + "px";
  const std::string css = "check, radio { min-width: " + side + "; min-height: " + side + "; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  // The screen holds its own reference.
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace

void UseUnitWindowScale() {
  GdkDisplay* display = gdk_display_get_default();
  if (display && GDK_IS_X11_DISPLAY(display)) gdk_x11_display_set_window_scale(display, 1);
}

void FollowDesktopScale(double factor) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  // What the desktop asks for, before the window scale goes: GDK_SCALE or
  // the desktop's settings give the window scale, and the text resolution
  // then excludes it.
  const double wanted = gdk_window_get_scale_factor(gdk_get_default_root_window()) * ToolkitTextDpi();
  UseUnitWindowScale();
  // Set by the program, the resolution outranks the desktop's settings.
  if (std::fabs(ToolkitTextDpi() - wanted) >= 0.5)
    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", static_cast<int>(std::lround(wanted * 1024 / GdkDpiScale())),
                 nullptr);
  if (factor > 0) ScaleCheckMarks(factor);
}

double ToolkitTextDpi() {
  GdkScreen* screen = gdk_screen_get_default();
  const double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
  return dpi > 0 ? dpi : 96;
}

void KeepFieldAsTallAsItsText(wxTextCtrl& field) {
  GtkStyleContext* style = gtk_widget_get_style_context(field.GetHandle());
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder padding{};
  GtkBorder border{};
  gtk_style_context_get_padding(style, state, &padding);
  gtk_style_context_get_border(style, state, &border);
  const int needed = field.GetCharHeight() + padding.top + padding.bottom + border.top + border.bottom;
  if (field.GetBestSize().y >= needed) return;
  field.SetMinSize(wxSize(field.GetMinSize().x, needed));
}

}  // namespace hlv::platform
