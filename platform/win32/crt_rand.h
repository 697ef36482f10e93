// The C runtime's pseudo-random function that the engine seeds its units from.
// Windows builds use msvcrt's own; elsewhere a stand-in gives the same sequence.
#pragma once

#if defined(_WIN32)
#include <cstdlib>
inline int crtRand() { return std::rand(); }
inline void crtSrand(unsigned seed) { std::srand(seed); }
#else
int crtRand();
void crtSrand(unsigned seed);
#endif
