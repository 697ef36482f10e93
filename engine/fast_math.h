// Exact stand-ins for the library's fmod and integer remainder on the ranges
// that processing keeps its values in. Called several times per unit and
// frame, the library calls cost more than the rest of the arithmetic; outside
// those ranges the library does the work, so every input gives the library's
// result bit for bit.
#pragma once

#include <cmath>
#include <cstdint>

#define VELOSCA_LIKELY(condition) __builtin_expect(!!(condition), 1)

// Out of line, so that the rare call doesn't cost the common path its registers.
double libraryFmod(double a, double b);
int32_t libraryRemainder(int32_t a, int32_t b);

// fmod(a, b). For 0 <= a < b the quotient truncates to 0; for b <= a < 2b it
// truncates to 1 and a - b is exact, the two being within a factor of two.
inline double fastFmod(double a, double b) {
    if (VELOSCA_LIKELY(a >= 0.0 && a < b + b)) return a >= b ? a - b : a;
    return libraryFmod(a, b);
}

// (index + 1) rem bufferLength for an index that is never negative.
inline int32_t nextSlot(int32_t index, int32_t bufferLength) {
    const int32_t next = index + 1;
    if (VELOSCA_LIKELY(next < bufferLength)) return next;
    return libraryRemainder(next, bufferLength);
}
