#pragma once
// Debug builds check that UI-thread-only objects stay on the UI thread.
#include <cassert>

#include <wx/thread.h>

#define HLV_ASSERT_UI_THREAD() assert(wxThread::IsMain() && "UI thread only")
