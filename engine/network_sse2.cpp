// Block processing two units a step, for every machine.
#include "lanes_sse2.h"
#include "network_lanes.h"

void runNetworkPairs(NetworkBlock& block, float** inputs, float** outputs, int32_t count) {
    runNetwork<Pairs>(block, inputs, outputs, count);
}
