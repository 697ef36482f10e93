// msvcrt's rand: the state starts at 1 and is kept per thread.
#include "crt_rand.h"

#include <cstdint>

namespace {
thread_local uint32_t randState = 1;
}

int crtRand() {
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

void crtSrand(unsigned seed) { randState = seed; }
