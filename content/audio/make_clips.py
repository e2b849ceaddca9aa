#!/usr/bin/env python3
"""Writes the game's generated audio clips: two looping music tunes and the button click.

Mono 8-bit PCM at 11025 Hz keeps them small; the lengths match the clips' "length" in the scenes.
Run from anywhere: python3 content/audio/make_clips.py
"""
import math
import os
import struct
import wave

RATE = 11025
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples):
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(max(0, min(255, int(128 + 127 * s))) for s in samples))


def tune(notes, beat, seconds):
    """A plucked melody over a held root note, a whole number of bars long."""
    out = []
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        k = int(t / beat) % len(notes)
        local = t - int(t / beat) * beat
        f = 440.0 * 2 ** ((notes[k] - 69) / 12)
        root = 440.0 * 2 ** ((notes[0] - 12 - 69) / 12)
        env = math.exp(-4.0 * local)
        out.append(0.45 * env * math.sin(2 * math.pi * f * t) + 0.2 * math.sin(2 * math.pi * root * t))
    return out


def click(seconds):
    n = int(seconds * RATE)
    return [0.8 * math.exp(-60.0 * i / RATE) * math.sin(2 * math.pi * 1800.0 * i / RATE) for i in range(n)]


write("MenuMusic.wav", tune([60, 64, 67, 72, 67, 64, 62, 65], 0.5, 4.0))
write("GameplayMusic.wav", tune([57, 57, 64, 60, 62, 62, 65, 64], 0.25, 4.0))
write("Click.wav", click(0.08))
