/*
 * Reads RIFF/WAVE files holding 16-bit or 24-bit PCM or 32-bit float samples, mono or stereo, into
 * float samples, and builds the header of a 32-bit float stereo file. readWav loads the whole
 * file, walks its chunks for fmt and data, checks the format, then converts each sample through
 * sampleAt. floatStereoWavHeader and maxFloatStereoWavFrames share kFloatStereoHeaderSize, so a
 * header plus the allowed frames fits the 32-bit RIFF size.
 */
#include "wav_file.h"

#include <cstdio>
#include <cstring>

namespace {

const uint16_t kFormatPcm = 1;
const uint16_t kFormatFloat = 3;
const uint16_t kFormatExtensible = 0xFFFE;
// 12 + (8 + 18) + (8 + 4) + 8 = 58.
const uint32_t kFloatStereoHeaderSize = 58;  // RIFF, fmt (18), fact and data chunk headers

// Both readers take little-endian bytes, as RIFF stores them.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Reads in 64 KiB pieces until fread returns 0. ferror then tells a read failure apart from the
// end of the file.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) error = "cannot read " + path;
    return !failed;
}

// Float samples are copied bit for bit through memcpy. 16-bit samples are divided by 32768, so
// -32768 maps to -1.0.
float sampleAt(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == kFormatFloat) {
        const uint32_t word = le32(p);
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    if (bits == 16) return static_cast<int16_t>(le16(p)) / 32768.0f;
    int32_t value = p[0] | p[1] << 8 | p[2] << 16;
    // Sign-extends bit 23: 0xFFFFFF becomes -1, which is about -1.19e-7 after scaling.
    if (value & 0x800000) value -= 0x1000000;
    return static_cast<float>(value) / 8388608.0f;
}

}  // namespace

bool readWav(const std::string& path, WavAudio& audio, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, error)) return false;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return false;
    }

    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t sampleRate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // A chunk header needs 8 bytes; a shorter remainder ends the walk.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = &bytes[at];
        const size_t size = le32(chunk + 4);
        const size_t available = bytes.size() - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Fewer than 16 bytes would leave the bits-per-sample field at offset 22 outside the
            // chunk.
            if (size < 16 || size > available) {
                error = path + ": damaged fmt chunk";
                return false;
            }
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            sampleRate = le32(chunk + 12);
            blockAlign = le16(chunk + 20);
            bits = le16(chunk + 22);
            // The extensible form names its sample format in the first two bytes of its GUID.
            if (format == kFormatExtensible && size >= 40) format = le16(chunk + 8 + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (size > available) {
                error = path + ": the data chunk runs past the end of the file";
                return false;
            }
            data = chunk + 8;
            dataSize = size;
            // The walk stops at the first data chunk, so a fmt chunk placed after it is never seen
            // and the file is reported as having none.
            break;
        }
        // Odd-sized chunks are followed by a pad byte: a chunk of size 5 puts the next header 14
        // bytes further on.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !data) {
        error = path + (haveFormat ? " has no data chunk" : " has no fmt chunk");
        return false;
    }

    const bool pcm = format == kFormatPcm && (bits == 16 || bits == 24);
    const bool ieee = format == kFormatFloat && bits == 32;
    if (!pcm && !ieee) {
        error = path + ": unsupported sample format (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits); 16-bit, 24-bit or 32-bit float expected";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = path + ": " + std::to_string(channels) + " channels; mono or stereo expected";
        return false;
    }
    // The byte rate of a float stereo copy must fit its 32-bit field.
    if (sampleRate == 0 || sampleRate > 0xFFFFFFFFu / 8 || blockAlign != channels * (bits / 8)) {
        error = path + ": damaged fmt chunk";
        return false;
    }

    audio.sampleRate = sampleRate;
    audio.channels = channels;
    // 1001 data bytes with a blockAlign of 4 give 250 frames.
    const size_t frames = dataSize / blockAlign;  // a partial last frame is dropped
    audio.samples.resize(frames * channels);
    // Samples are interleaved, each bits / 8 bytes wide, so a flat index walks the data chunk in
    // order.
    for (size_t i = 0; i < audio.samples.size(); ++i) audio.samples[i] = sampleAt(data + i * (bits / 8), format, bits);
    return true;
}

std::vector<uint8_t> floatStereoWavHeader(uint32_t sampleRate, uint32_t frames) {
    // 8 bytes per frame: two channels of 4-byte floats. Callers keep frames within
    // maxFloatStereoWavFrames.
    const uint32_t dataSize = frames * 8;
    std::vector<uint8_t> h;
    h.reserve(kFloatStereoHeaderSize);
    putTag(h, "RIFF");
    // The RIFF size counts everything after its own 8-byte header.
    put32(h, kFloatStereoHeaderSize - 8 + dataSize);
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    put32(h, 18);
    put16(h, kFormatFloat);
    put16(h, 2);
    put32(h, sampleRate);
    // Byte rate and block align for 2 channels of 4-byte samples; readWav caps sampleRate so this
    // product fits 32 bits.
    put32(h, sampleRate * 8);
    put16(h, 8);
    put16(h, 32);
    // An empty extension follows, which is why this fmt chunk is 18 bytes long and not 16.
    put16(h, 0);
    // Formats other than integer PCM carry the frame count in a fact chunk.
    putTag(h, "fact");
    put32(h, 4);
    put32(h, frames);
    putTag(h, "data");
    put32(h, dataSize);
    return h;
}

// The largest frame count for which 58 + 8 * frames still fits in 32 bits.
uint32_t maxFloatStereoWavFrames() { return (0xFFFFFFFFu - kFloatStereoHeaderSize) / 8; }
