#pragma once
// Opening a preview of a picture file: a still picture is decoded on the
// task manager's pool at the size the preview shows it, so that the UI
// thread answers while a large picture decodes. UI thread only.
#include <wx/string.h>

#include "helvar/Result.h"

namespace ImageWidget {

class PreviewWindow;

// Shows `preview` and lets go of the creator's reference: the window keeps
// it while it is up. 1; E_FAIL for a null preview.
HLVRESULT ShowPreview(PreviewWindow* preview);

// 1 when the still picture at `path` is going to be previewed: its headers
// declare a picture the loader decodes (otherwise E_FAIL, nothing is queued
// and the caller lets the file open as usual). Once the picture is decoded,
// its preview shows on the display under the pointer if `stillWanted` then
// answers true; a picture whose data turns out broken is logged with its
// path and opened in its default application instead.
HLVRESULT OpenStillPreview(const wxString& path, bool (*stillWanted)());

}  // namespace ImageWidget
