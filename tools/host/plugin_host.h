// Loads a plug-in library the way a host does and keeps one effect open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "aeffect.h"

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

class PluginHost {
public:
    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Loads the library and creates the effect; on failure says why in error.
    bool open(const std::string& path, std::string& error);
    void close();

    AEffect* effect() const { return effect_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    std::string text(VstInt32 opcode, VstInt32 index = 0);

    // Every call the plug-in made to the host, oldest first.
    static const std::vector<HostCall>& calls();
    static void clearCalls();
    // How the host answers the editor's request for a new window size (width,
    // height); without a handler the request is refused.
    static void onSizeWindow(std::function<bool(int, int)> handler);

private:
    void* library_ = nullptr;
    AEffect* effect_ = nullptr;
};
