// Finding a needle in a haystack, in bytes or in 16-bit units, for buffer
// searches. Both answer the first match at or after start, exactly as a
// naive scan would; they choose their strategy by the needle's length and
// switch to Boyer-Moore-Horspool, then Boyer-Moore, only when the simpler
// scan proves costly on the input at hand.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kNotFound = SIZE_MAX;

// Index of the first needle in haystack at or after start, or kNotFound. An
// empty needle matches at start (when start <= length).
size_t SearchBytes(const uint8_t* haystack, size_t length, const uint8_t* needle,
                   size_t needle_length, size_t start);

// The same over 16-bit units stored low byte first at any address: lengths,
// start and the answer count units.
size_t SearchUnits(const uint8_t* haystack, size_t units, const uint8_t* needle,
                   size_t needle_units, size_t start);
