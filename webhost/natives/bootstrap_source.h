// The bootstrap script cv.js, embedded at build time from webhost/js/cv.js.
#pragma once

#include <cstddef>

// ASCII; static storage for the whole program.
extern const char kBootstrapSource[];
extern const size_t kBootstrapSourceLength;
