/*
 * Expands Identifiers.def into one externally visible constant per entry and adds the all-zero
 * null id.
 */
#include "helvar/Identifiers.h"

#define HLV_DEFINE_ID(name, d1, d2, d3, ...) \
  extern "C" const Helvar::UID name = {{d1, d2, d3, {__VA_ARGS__}}};
#include "helvar/Identifiers.def"
#undef HLV_DEFINE_ID

extern "C" const Helvar::UID HLV_ID_NULL = {{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}};
