// Command-line words shared by the commands: numbers and --set INDEX=VALUE.
// Each parse takes the whole text or fails; out-of-range numbers fail.
#pragma once

#include <functional>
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

// Takes one "--NAME VALUE" option of a command; returns the one-line error, or
// an empty text when the value is good.
using TakeOption = std::function<std::string(const std::string& name, const std::string& value)>;

// Walks a command's words: --set INDEX=VALUE ... into settings, each option
// named in valueOptions with its value to take, and every other word that is
// not an option into positional. Returns the one-line error, or an empty text.
std::string parseWords(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                       const TakeOption& take, std::vector<Setting>& settings, std::vector<std::string>& positional);
