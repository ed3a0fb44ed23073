#!/usr/bin/env python3
"""Writes the demo sounds into content/audio/: 44.1 kHz mono 16-bit WAV.

    click.wav  a short ticking knock (0.1 s)
    beep.wav   a soft 880 Hz tone (0.25 s)
    whoosh.wav a rising and falling breath of noise (0.4 s)

The output is the same on every run (seeded noise), so the files can be
committed and regenerated without changes.
"""

import math
import random
import struct
import wave
from pathlib import Path

RATE = 44100
OUT = Path(__file__).resolve().parent.parent / "content" / "audio"


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    with wave.open(str(OUT / f"{name}.wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def click():
    n = int(RATE * 0.1)
    rng = random.Random(1)
    out = []
    for i in range(n):
        t = i / RATE
        body = math.sin(2 * math.pi * 1800 * t) * math.exp(-t * 90)
        noise = rng.uniform(-1, 1) * math.exp(-t * 400)
        out.append(0.6 * body + 0.3 * noise)
    return out


def beep():
    n = int(RATE * 0.25)
    fade = int(RATE * 0.01)
    out = []
    for i in range(n):
        envelope = min(1.0, i / fade, (n - 1 - i) / fade)
        out.append(0.5 * envelope * math.sin(2 * math.pi * 880 * i / RATE))
    return out


def whoosh():
    n = int(RATE * 0.4)
    rng = random.Random(2)
    out = []
    low = 0.0
    for i in range(n):
        x = i / n
        # A one-pole low-pass whose cut-off rises and falls with the swell.
        swell = math.sin(math.pi * x)
        cutoff = 0.02 + 0.25 * swell
        low += cutoff * (rng.uniform(-1, 1) - low)
        out.append(swell * swell * low / math.sqrt(cutoff))
    peak = max(abs(s) for s in out)
    return [0.7 * s / peak for s in out]


def main():
    for name, make in (("click", click), ("beep", beep), ("whoosh", whoosh)):
        write(name, make())
        print(f"wrote {OUT / name}.wav")


if __name__ == "__main__":
    main()
