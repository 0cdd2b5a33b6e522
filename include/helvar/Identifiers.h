#pragma once
// The well-known identifiers, exported as data by libHlvRES. Every module
// refers to them; none defines them.
#include "helvar/Uid.h"
#include "helvar/hlvres_export.h"

#define HLV_DEFINE_ID(name, d1, d2, d3, ...) extern "C" HLVRES_EXPORT const Helvar::UID name;
#include "helvar/Identifiers.def"
#undef HLV_DEFINE_ID

extern "C" HLVRES_EXPORT const Helvar::UID HLV_ID_NULL;
