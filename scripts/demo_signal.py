#!/usr/bin/env python3
"""Writes a short dry demo: four plucked-string notes and a hand clap, 16-bit
stereo at 44.1 kHz. Deterministic, so every run renders the same file.
Usage: demo_signal.py OUT.wav"""
import struct
import sys
import wave

RATE = 44100
LENGTH = int(RATE * 2.4)


class Noise:
    """A small LCG, so the demo is the same on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def pluck(out, start, frequency, gain, pan, noise):
    """Karplus-Strong: a noise burst circulating in a damped delay line."""
    period = int(round(RATE / frequency))
    line = [noise.next() for _ in range(period)]
    for n in range(int(RATE * 1.2)):
        if start + n >= len(out):
            break
        i = n % period
        sample = line[i]
        line[i] = 0.996 * 0.5 * (line[i] + line[(i + 1) % period])
        left, right = out[start + n]
        out[start + n] = (left + sample * gain * (1.0 - pan), right + sample * gain * pan)


def clap(out, start, gain, noise):
    """Three quick noise bursts with a fast decay."""
    for burst in range(3):
        begin = start + burst * int(RATE * 0.011)
        for n in range(int(RATE * 0.08)):
            if begin + n >= len(out):
                break
            sample = noise.next() * gain * (0.9994 ** n)
            left, right = out[begin + n]
            out[begin + n] = (left + sample, right + sample)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    noise = Noise(20261214)
    out = [(0.0, 0.0)] * LENGTH
    for start, frequency, pan in ((0.0, 220.0, 0.3), (0.35, 261.63, 0.7), (0.7, 329.63, 0.4), (1.05, 440.0, 0.6)):
        pluck(out, int(start * RATE), frequency, 0.45, pan, noise)
    clap(out, int(1.6 * RATE), 0.5, noise)
    frames = bytearray()
    for left, right in out:
        frames += struct.pack("<hh", *(max(-32767, min(32767, int(round(v * 32767)))) for v in (left, right)))
    with wave.open(sys.argv[1], "wb") as wav:
        wav.setnchannels(2)
        wav.setsampwidth(2)
        wav.setframerate(RATE)
        wav.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
