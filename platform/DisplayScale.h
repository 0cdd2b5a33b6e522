#pragma once

namespace hlv::platform {

// The display's scale factor: the environment variable HLV_FACTOR_SCALE when
// it holds a positive number, else the scale at which the toolkit draws the
// desktop's text: GDK_SCALE (integer, default 1) times the X resource
// Xft.dpi / 96 (96 when unset, whatever size the display reports, as the
// toolkit takes it) times GDK_DPI_SCALE (default 1). A desktop at 200 % sets
// Xft.dpi to 192, or GDK_SCALE to 2, or both with GDK_DPI_SCALE at 0.5: each
// is a factor of 2.
double ReadDisplayScaleFactor();

// Same rule from given texts (any may be null); used by the reader above.
double ComputeDisplayScaleFactor(const char* override_text, const char* gdk_scale_text,
                                 const char* gdk_dpi_scale_text, const char* xft_dpi_text);

}  // namespace hlv::platform
