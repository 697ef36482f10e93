// velosca-host render PLUGIN IN.wav OUT.wav [--rate HZ] [--block N] [--tail SECONDS] [--set INDEX=VALUE ...]
//
// Runs a WAV file through the effect as a host would: sample rate, block
// size, resume, the --set values in order, then blocks of audio and the tail
// in silence. The result is a 32-bit float stereo WAV at the input's rate,
// written under a temporary name and renamed only when complete.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "commands.h"
#include "plugin_host.h"
#include "setting_option.h"
#include "wav_file.h"

namespace {

const char kUsage[] = "render PLUGIN IN.wav OUT.wav [--rate HZ] [--block N] [--tail SECONDS] [--set INDEX=VALUE ...]";
// 1 << 20 frames, which is 1048576.
const long kMaxBlock = 1 << 20;
const double kMaxTailSeconds = 3600.0;

// haveRate tells an explicit --rate apart from the default, which is the input file's own rate.
struct RenderOptions {
    std::string plugin, input, output;
    bool haveRate = false;
    float rate = 0.0f;
    VstInt32 block = 512;
    double tailSeconds = 0.0;
    std::vector<Setting> settings;
};

// On failure the returned text is the one-line error.
std::string parseOptions(const std::vector<std::string>& args, RenderOptions& options) {
    std::vector<std::string> positional;
    // parseWords calls this only with names from its list, so the final branch handles --tail.
    const auto take = [&options](const std::string& name, const std::string& value) -> std::string {
        if (name == "--rate") {
            if (!parseFloat(value, options.rate)) return "--rate: not a number: " + value;
            options.haveRate = true;
        } else if (name == "--block") {
            long block;
            if (!parseLong(value, block) || block < 1 || block > kMaxBlock) {
                return "--block: a whole number from 1 to " + std::to_string(kMaxBlock) + " expected: " + value;
            }
            options.block = static_cast<VstInt32>(block);
        } else if (!parseDouble(value, options.tailSeconds) || !(options.tailSeconds >= 0.0) ||
                   options.tailSeconds > kMaxTailSeconds) {
            return "--tail: seconds from 0 to " + std::to_string(static_cast<int>(kMaxTailSeconds)) +
                   " expected: " + value;
        }
        return std::string();
    };
    const std::string error = parseWords(args, {"--rate", "--block", "--tail"}, take, options.settings, positional);
    if (!error.empty()) return error;
    if (positional.size() != 3) return "usage: velosca-host " + std::string(kUsage);
    options.plugin = positional[0];
    options.input = positional[1];
    options.output = positional[2];
    return std::string();
}

bool replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
    // Asks Windows explicitly to replace an existing target file.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Channel buffers of the sizes the effect declares, at least stereo.
struct ChannelBuffers {
    // A count below two is padded to two, so channels 0 and 1 always exist for the copy loops. The
    // pointers stay valid because the inner vectors are never resized afterwards.
    ChannelBuffers(VstInt32 count, VstInt32 frames) : samples(count < 2 ? 2 : count, std::vector<float>(frames)) {
        for (auto& channel : samples) pointers.push_back(channel.data());
    }
    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
};

}  // namespace

int runRender(const std::vector<std::string>& args) {
    RenderOptions options;
    const std::string problem = parseOptions(args, options);
    if (!problem.empty()) return failure(problem);

    WavAudio audio;
    std::string error;
    if (!readWav(options.input, audio, error)) return failure(error);
    // The tail is rounded to the nearest frame: 0.25 s at 48000 Hz gives 12000 frames.
    const double tailFrames = std::floor(options.tailSeconds * audio.sampleRate + 0.5);
    const double totalFrames = static_cast<double>(audio.frames()) + tailFrames;
    // The check is done in double before narrowing to uint32_t, so an oversized total cannot wrap
    // around.
    if (totalFrames > maxFloatStereoWavFrames()) return failure(options.output + " would exceed the size of a WAV file");
    const uint32_t frames = static_cast<uint32_t>(totalFrames);

    PluginHost host;
    if (!host.open(options.plugin, error)) return failure(error);
    AEffect* effect = host.effect();
    // Both the flag and a non-null function pointer are required before processReplacing is
    // called.
    if (!(effect->flags & effFlagsCanReplacing) || !effect->processReplacing) {
        return failure(options.plugin + " offers no replacing processing");
    }

    // --rate changes only what the effect is told; the output header still uses the input's rate.
    const float rate = options.haveRate ? options.rate : static_cast<float>(audio.sampleRate);
    host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    host.dispatch(effSetBlockSize, 0, options.block);
    // Resume (value 1) comes after the sample rate and block size, and before the --set values,
    // which are applied in command-line order.
    host.dispatch(effMainsChanged, 0, 1);
    for (const Setting& setting : options.settings) effect->setParameter(effect, setting.index, setting.value);

    const std::string partial = options.output + ".part";
    FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) return failure("cannot create " + partial);
    // The final frame count is known in advance, so the complete header is written first.
    const std::vector<uint8_t> header = floatStereoWavHeader(audio.sampleRate, frames);
    bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();

    ChannelBuffers inputs(effect->numInputs, options.block), outputs(effect->numOutputs, options.block);
    std::vector<float> interleaved(2 * static_cast<size_t>(options.block));
    const size_t sourceFrames = audio.frames();
    // The loop stops at the first short write, and the failure is reported after cleanup.
    for (uint32_t done = 0; written && done < frames;) {
        // The last block may be shorter: 1000 frames with a block size of 512 give blocks of 512
        // and 488.
        const VstInt32 count = static_cast<VstInt32>(std::min<uint32_t>(options.block, frames - done));
        for (VstInt32 i = 0; i < count; ++i) {
            const size_t frame = static_cast<size_t>(done) + i;
            // Frames past the end of the source are the tail, and they are fed silence.
            const bool source = frame < sourceFrames;
            const float left = source ? audio.samples[frame * audio.channels] : 0.0f;
            inputs.samples[0][i] = left;
            // A mono source is copied to the right input as well. Input channels beyond the first
            // two stay zero, because they are never written.
            inputs.samples[1][i] = source && audio.channels == 2 ? audio.samples[frame * 2 + 1] : left;
        }
        effect->processReplacing(effect, inputs.pointers.data(), outputs.pointers.data(), count);
        for (VstInt32 i = 0; i < count; ++i) {
            // Only the first two output channels go into the stereo file.
            interleaved[2 * i] = outputs.samples[0][i];
            interleaved[2 * i + 1] = outputs.samples[1][i];
        }
        written = std::fwrite(interleaved.data(), sizeof(float), 2 * count, out) == static_cast<size_t>(2 * count);
        done += static_cast<uint32_t>(count);
    }
    // Suspend (value 0) before the effect is closed.
    host.dispatch(effMainsChanged, 0, 0);
    host.close();

    // fclose is checked as well, so an error while flushing buffered data also fails the render.
    written = std::fclose(out) == 0 && written;
    if (!written || !replaceFile(partial, options.output)) {
        // The partial file is removed, and an existing output file is left untouched.
        std::remove(partial.c_str());
        return failure("cannot write " + options.output);
    }
    return 0;
}
