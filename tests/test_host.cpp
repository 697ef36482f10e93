/*
 * Records every host callback the plug-in makes, oldest first, in a file-level list. Only
 * audioMasterVersion gets a non-zero answer, and tests can set that answer. reset empties the list
 * and restores kVstVersion.
 */
#include "test_host.h"

namespace {
std::vector<RecordedHostCall> recorded;
VstIntPtr versionAnswer = kVstVersion;
}  // namespace

namespace test_host {

std::vector<RecordedHostCall>& calls() { return recorded; }
void setVersionAnswer(VstIntPtr version) { versionAnswer = version; }

void reset() {
    recorded.clear();
    versionAnswer = kVstVersion;
}

VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                               float opt) {
    recorded.push_back({effect, opcode, index, value, opt});
    return opcode == audioMasterVersion ? versionAnswer : 0;
}

}  // namespace test_host
