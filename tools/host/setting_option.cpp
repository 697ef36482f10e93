/*
 * Parses command-line words shared by the commands: whole-text numbers through strtol, strtof and
 * strtod, INDEX=VALUE settings, and the walk over a command's words. parseWords looks at each word
 * in turn. A listed value option goes with its next word to the caller's take callback, and --set
 * goes to takeSettings, which consumes as many following INDEX=VALUE words as it finds. Any other
 * word starting with "--" is an error, and the rest are positional.
 */
#include "setting_option.h"

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

namespace {

bool looksLikeSetting(const std::string& text) {
    Setting ignored;
    // A word starting with "--" never counts as a setting, so an option after a --set list ends
    // that list.
    return text.compare(0, 2, "--") != 0 && parseSetting(text, ignored);
}

}  // namespace

bool parseLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // *end == 0 rejects trailing text: "12x" and "1e3" both fail here.
    return *end == 0 && errno != ERANGE;
}

bool parseFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtof(text.c_str(), &end);
    return *end == 0 && errno != ERANGE;
}

bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return *end == 0 && errno != ERANGE;
}

bool parseSetting(const std::string& text, Setting& setting) {
    const size_t equals = text.find('=');
    long index;
    if (equals == std::string::npos || !parseLong(text.substr(0, equals), index)) return false;
    // long may be wider than 32 bits, so indices outside VstInt32 are rejected rather than
    // truncated.
    if (index < INT32_MIN || index > INT32_MAX) return false;
    setting.index = static_cast<VstInt32>(index);
    // "3=0.5" gives index 3 and value 0.5, while "3=" fails because an empty value is rejected.
    return parseFloat(text.substr(equals + 1), setting.value);
}

bool takeSettings(const std::vector<std::string>& args, size_t& i, std::vector<Setting>& settings) {
    Setting setting;
    if (i + 1 >= args.size() || !parseSetting(args[i + 1], setting)) return false;
    settings.push_back(setting);
    ++i;
    // Further INDEX=VALUE words may follow one --set.
    while (i + 1 < args.size() && looksLikeSetting(args[i + 1])) {
        // The result is ignored because looksLikeSetting has just parsed this same word
        // successfully.
        parseSetting(args[++i], setting);
        settings.push_back(setting);
    }
    return true;
}

std::string parseWords(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                       const TakeOption& take, std::vector<Setting>& settings, std::vector<std::string>& positional) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        const bool takesValue = std::find(valueOptions.begin(), valueOptions.end(), arg) != valueOptions.end();
        if (arg == "--set" || takesValue) {
            if (!hasValue) return arg + " needs a value";
            if (takesValue) {
                const std::string error = take(arg, args[++i]);
                if (!error.empty()) return error;
            } else if (!takeSettings(args, i, settings)) {
                // takeSettings advances i only after its first word parses, so args[i + 1] is the
                // offending word.
                return "--set: INDEX=VALUE expected: " + args[i + 1];
            }
        } else if (arg.compare(0, 2, "--") == 0) {
            return "unknown option " + arg;
        } else {
            positional.push_back(arg);
        }
    }
    return std::string();
}
