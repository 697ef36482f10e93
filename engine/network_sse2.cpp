// Block processing two units a step, for every machine.
#include "lanes_sse2.h"
#include "network_lanes.h"

struct Sse2Target;

void runNetworkPairs(NetworkBlock& block, float** inputs, float** outputs, int32_t count) {
    runNetwork<Pairs<Sse2Target>>(block, inputs, outputs, count);
}
