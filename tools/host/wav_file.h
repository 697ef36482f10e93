// WAV files for the host program: reading 16- and 24-bit integer and 32-bit
// float files, mono or stereo, and writing 32-bit float stereo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavAudio {
    uint32_t sampleRate = 0;
    int channels = 0;            // 1 or 2
    std::vector<float> samples;  // interleaved, full scale at 1.0
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads the whole file; on failure says why in error.
bool readWav(const std::string& path, WavAudio& audio, std::string& error);

// The header of a 32-bit float stereo file of this many frames.
std::vector<uint8_t> floatStereoWavHeader(uint32_t sampleRate, uint32_t frames);

// The most frames that a 32-bit float stereo file can hold.
uint32_t maxFloatStereoWavFrames();
