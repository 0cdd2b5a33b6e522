#pragma once

namespace hlv::platform {

// The display's scale factor: the environment variable HLV_FACTOR_SCALE when
// it holds a positive number, else GDK_SCALE (integer, default 1) times the
// X resource Xft.dpi / 96; 1.0 when nothing is known.
double ReadDisplayScaleFactor();

// Same rule from given texts (any may be null); used by the reader above.
double ComputeDisplayScaleFactor(const char* override_text, const char* gdk_scale_text,
                                 const char* xft_dpi_text);

}  // namespace hlv::platform
