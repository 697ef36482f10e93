// Command-line words shared by the commands: numbers and --set INDEX=VALUE.
// Each parse takes the whole text or fails; out-of-range numbers fail.
#pragma once

#include <string>
#include <vector>

#include "aeffect.h"

struct Setting {
    VstInt32 index;
    float value;
};

bool parseLong(const std::string& text, long& value);
bool parseFloat(const std::string& text, float& value);
bool parseDouble(const std::string& text, double& value);
// INDEX=VALUE, the index a 32-bit integer and the value a float.
bool parseSetting(const std::string& text, Setting& setting);
// Takes the INDEX=VALUE words that follow --set at args[i] (at least one),
// leaving i at the last; false when the first is missing or malformed.
bool takeSettings(const std::vector<std::string>& args, size_t& i, std::vector<Setting>& settings);
