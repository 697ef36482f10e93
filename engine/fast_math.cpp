/*
 * Library fmod and integer remainder, for the rare values outside the inline fast paths.
 */
#include "fast_math.h"

double libraryFmod(double a, double b) { return std::fmod(a, b); }

int32_t libraryRemainder(int32_t a, int32_t b) { return a % b; }
