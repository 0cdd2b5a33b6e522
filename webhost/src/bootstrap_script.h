// The bootstrap that init() evaluates in a page: js/cv.js, embedded at build
// time. A function of the process object whose result becomes the page's
// cvjs object.
#pragma once

#include "cef/cef_string.h"

const CefString& BootstrapScript();
