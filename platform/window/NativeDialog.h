#pragma once
// The toolkit's message boxes on GTK run the native dialog's own loop
// rather than one of the toolkit's event loops, so ending their modal run
// takes the native dialog's answer. UI thread.
class wxWindow;

namespace hlv::platform {

// Answers the native dialog behind `window` as its close box would (the
// toolkit reads that as Cancel), ending the loop that runs it; false when
// `window` has no native dialog.
bool DismissNativeDialog(wxWindow& window);

}  // namespace hlv::platform
