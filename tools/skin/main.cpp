// velosca-skin OUT.png [--size S] [--set INDEX=VALUE ...]
// Builds the plug-in object as a host would, sets the given parameters through
// its setter and writes the editor's rendering of the skin at S × S pixels (the
// editor's own size unless given) as a PNG picture.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor.h"
#include "png_image.h"
#include "velosca.h"

namespace {

const char kUsage[] = "usage: velosca-skin OUT.png [--size S] [--set INDEX=VALUE ...]";

int failure(const std::string& message) {
    std::fprintf(stderr, "velosca-skin: %s\n", message.c_str());
    return 1;
}

// Answers only the version query, with kVstVersion; every other opcode gets 0.
VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Accepts only a whole decimal number from low to high: trailing text such as "12x" stops end at
// 'x' and fails, empty text fails, and a number too large for long sets errno and fails.
bool parseInt(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0 && errno == 0 && out >= low && out <= high;
}

// The renderer's premultiplied B, G, R, A bytes as straight R, G, B, A.
uint8_t unpremultiply(uint8_t channel, uint8_t alpha) {
    // Rounds to the nearest value, e.g. channel 64 at alpha 128 gives (64·255 + 64) / 128 = 128;
    // zero alpha gives 0 and so avoids dividing by zero.
    return alpha == 0 ? 0 : static_cast<uint8_t>((channel * 255u + alpha / 2u) / alpha);
}

RgbaImage straightRgba(const SvgBitmap& bitmap) {
    RgbaImage image;
    image.width = bitmap.width();
    image.height = bitmap.height();
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    const uint8_t* from = bitmap.data();
    // Each source pixel is B, G, R, A, so byte 2 becomes red and byte 0 becomes blue, while alpha
    // stays in place.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = unpremultiply(from[i + 2], from[i + 3]);
        image.pixels[i + 1] = unpremultiply(from[i + 1], from[i + 3]);
        image.pixels[i + 2] = unpremultiply(from[i], from[i + 3]);
        image.pixels[i + 3] = from[i + 3];
    }
    return image;
}

// Any trailing text fails, but there is no range check, so the parsed value reaches setParameter
// as it is.
bool parseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string outPath;
    long size = 0;
    std::vector<std::pair<VstInt32, float>> settings;
    // --size and --set each consume the next argument, and a later --size replaces an earlier one.
    // The first bare argument is the output path. A second bare argument, an unknown option, or an
    // option with no value after it gives the usage text.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--size" && i + 1 < args.size()) {
            if (!parseInt(args[++i], 1, 16384, size)) return failure("--size wants a whole number from 1 to 16384");
        } else if (args[i] == "--set" && i + 1 < args.size()) {
            const std::string& setting = args[++i];
            const size_t equals = setting.find('=');
            long index = 0;
            float value = 0.0f;
            // "3=" fails because parseFloat rejects empty text, and "=0.5" fails because the index
            // text is empty.
            if (equals == std::string::npos || !parseInt(setting.substr(0, equals), 0, kNumParamSlots - 1, index) ||
                !parseFloat(setting.substr(equals + 1), value)) {
                return failure("--set wants INDEX=VALUE with INDEX 0 to 9, e.g. --set 0=0.5");
            }
            settings.emplace_back(static_cast<VstInt32>(index), value);
        } else if (outPath.empty() && args[i].rfind("--", 0) != 0) {
            outPath = args[i];
        } else {
            return failure(kUsage);
        }
    }
    if (outPath.empty()) return failure(kUsage);

    std::unique_ptr<AudioEffect> effect(createEffectInstance(hostCallback));
    if (!effect) return failure("the plug-in object could not be built");
    // Settings are applied in the order given, so a repeated index keeps its last value, and all
    // of them are applied before the editor renders.
    for (const auto& setting : settings) effect->setParameter(setting.first, setting.second);

    Editor* editor = static_cast<Editor*>(effect->getEditor());
    ERect* rect = nullptr;
    editor->getRect(&rect);
    // size stays 0 only when --size was absent, since parseInt allows only 1 to 16384; the right
    // edge of the editor's rectangle then serves as both width and height.
    const int side = size ? static_cast<int>(size) : rect->right;
    const SvgBitmap image = editor->renderSkin(side, side);
    if (image.isNull()) return failure("the skin rendered to nothing");
    // The renderer's premultiplied B, G, R, A bytes are converted to the straight R, G, B, A that
    // writePng stores.
    if (!writePng(outPath, straightRgba(image))) return failure("cannot write " + outPath);
    return 0;
}
