#pragma once
// Shared data exported by libHlvRES besides the identifiers.
#include "helvar/hlvres_export.h"

class wxWindow;

// Display scale factor: every design size is multiplied by it and truncated.
// GDK scale x Xft.dpi / 96 (1.0 when unknown); the environment variable
// HLV_FACTOR_SCALE overrides it. Set once when the library loads.
extern "C" HLVRES_EXPORT double HLV_FACTOR_SCALE;

// The modal window while one runs (null otherwise). A modal dialog claims it
// only when it is null and clears it only while it still holds itself.
extern "C" HLVRES_EXPORT wxWindow* g_modal_reference;
