// velosca-host info PLUGIN: the identity and the parameters as a host sees them.
#include <cstdio>
#include <string>

#include "commands.h"
#include "plugin_host.h"

namespace {

// Reads the most significant byte first, so 0x41424344 gives "ABCD". Bytes outside printable ASCII
// (32 to 126) are shown as '?'.
std::string fourCharText(VstInt32 id) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

// Names the set bits in table order, separated by ", ", and returns an empty string when none of
// the listed bits are set.
std::string flagNames(VstInt32 flags) {
    static const struct {
        VstInt32 bit;
        const char* name;
    } kFlags[] = {{effFlagsHasEditor, "editor"},          {effFlagsCanReplacing, "replacing"},
                  {effFlagsProgramChunks, "chunks"},      {effFlagsIsSynth, "synth"},
                  {effFlagsNoSoundInStop, "silent-stop"}, {effFlagsCanDoubleReplacing, "double"}};
    std::string names;
    for (const auto& f : kFlags) {
        if (flags & f.bit) names += (names.empty() ? "" : ", ") + std::string(f.name);
    }
    return names;
}

}  // namespace

int runInfo(const std::vector<std::string>& args) {
    if (args.size() != 1) return usageError("info PLUGIN");
    PluginHost host;
    std::string error;
    if (!host.open(args[0], error)) return failure(error);
    AEffect* e = host.effect();

    // Each text query passes a zeroed 256-byte buffer through PluginHost::text, so a query the
    // plug-in ignores prints as empty.
    std::printf("effect: %s\n", host.text(effGetEffectName).c_str());
    std::printf("vendor: %s\n", host.text(effGetVendorString).c_str());
    std::printf("product: %s\n", host.text(effGetProductString).c_str());
    std::printf("vendor version: %ld\n", static_cast<long>(host.dispatch(effGetVendorVersion)));
    std::printf("vst version: %ld\n", static_cast<long>(host.dispatch(effGetVstVersion)));
    std::printf("unique id: %s (0x%08X)\n", fourCharText(e->uniqueID).c_str(),
                static_cast<unsigned>(e->uniqueID));
    std::printf("inputs: %d\n", static_cast<int>(e->numInputs));
    std::printf("outputs: %d\n", static_cast<int>(e->numOutputs));
    std::printf("programs: %d\n", static_cast<int>(e->numPrograms));
    std::printf("parameters: %d\n", static_cast<int>(e->numParams));
    std::printf("flags: 0x%08X (%s)\n", static_cast<unsigned>(e->flags), flagNames(e->flags).c_str());
    std::printf("program name: %s\n", host.text(effGetProgramName).c_str());
    for (VstInt32 i = 0; i < e->numParams; ++i) {
        // The raw parameter value is read directly, next to the plug-in's own name, unit label and
        // display text for that index.
        const float value = e->getParameter(e, i);
        // %.9g prints enough digits for the float to read back as the same value.
        std::printf("parameter %d: %s [%s] %s (%.9g)\n", static_cast<int>(i), host.text(effGetParamName, i).c_str(),
                    host.text(effGetParamLabel, i).c_str(), host.text(effGetParamDisplay, i).c_str(),
                    static_cast<double>(value));
    }
    std::printf("host calls during creation:");
    // The log is never cleared, so it also holds any calls the plug-in made during the queries
    // above, not only those made during open.
    for (const HostCall& call : PluginHost::calls()) std::printf(" %d", static_cast<int>(call.opcode));
    std::printf("\n");
    return 0;
}
