#!/usr/bin/env python3
"""One line about a 32-bit float WAV: its length, its peak, and the RMS of its
last TAIL seconds (the reverb's tail once the input has ended).
Usage: wav_summary.py FILE.wav TAIL_SECONDS"""
import math
import struct
import sys


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif chunk == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if not fmt or samples is None or fmt[0] != 3 or fmt[5] != 32:
        sys.exit(f"{path}: not a 32-bit float WAV")
    channels, rate = fmt[1], fmt[2]
    values = struct.unpack(f"<{len(samples) // 4}f", samples)
    return channels, rate, values


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    channels, rate, values = read_float_wav(sys.argv[1])
    frames = len(values) // channels
    tail = values[-int(float(sys.argv[2]) * rate) * channels:] if float(sys.argv[2]) > 0 else ()
    peak = max((abs(v) for v in values), default=0.0)
    rms = math.sqrt(sum(v * v for v in tail) / len(tail)) if tail else 0.0
    db = lambda x: f"{20 * math.log10(x):.1f} dBFS" if x > 0 else "silent"
    print(f"{sys.argv[1]}: {frames / rate:.2f} s, {channels} channels at {rate} Hz, "
          f"peak {peak:.4f} ({db(peak)}), tail RMS {rms:.6f} ({db(rms)})")


if __name__ == "__main__":
    main()
