// The wxWidgets headers most of libHelvar includes, compiled once per build
// tree (see hlv_use_wx_pch in HlvHelpers.cmake). Kept to the common ones: a
// large header costs every source that loads it.
#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/vector.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
