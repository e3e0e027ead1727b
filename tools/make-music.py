#!/usr/bin/env python3
"""Writes the music beds of the screens and chapters that have no music of their own, as
generated-clip recipes in content/sounds/ (mus_<name>.json): a soft pad on the chords, a sine
bass on their roots and a sparse melody picked from the chord tones, each bed in its own key,
tempo and mood. Every bed is a seamless loop (its parts fill it exactly) and peaks well under
full scale, so that it sits under the bubbles' voices.

Run from the repository root: tools/make-music.py"""

import json
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")

# Semitones of the chord tones over a root.
MAJOR = (0, 4, 7)
MINOR = (0, 3, 7)
SUS = (0, 5, 7)


def hz(midi):
    return round(440.0 * 2.0 ** ((midi - 69) / 12.0), 2)


# name: (what it is for, bpm, beats a chord, [(root midi, chord)], pad wave, melody notes a chord,
# melody wave, seed)
BEDS = {
    "boot": ("the boot screen", 72, 4, [(57, MINOR), (53, MAJOR), (48, MAJOR), (55, MAJOR)],
             "Triangle", 2, "Sine", 11),
    "language": ("the language screen", 80, 4, [(48, MAJOR), (57, MINOR), (53, MAJOR), (55, SUS)],
                 "Triangle", 3, "Sine", 12),
    "menu": ("the main menu, under its keys", 84, 4, [(48, MAJOR), (53, MAJOR), (57, MINOR), (55, MAJOR)],
             "Sine", 1, "Sine", 21),
    "ch2": ("chapter 2: the street on the way", 96, 4, [(50, MAJOR), (55, MAJOR), (52, MINOR), (57, MAJOR)],
            "Triangle", 4, "Triangle", 13),
    "ch2b": ("chapter 2b: the evening in", 76, 4, [(52, MINOR), (48, MAJOR), (55, MAJOR), (50, MAJOR)],
             "Sine", 2, "Sine", 14),
    "ch3": ("chapter 3: a message on the phone", 104, 4, [(53, MAJOR), (50, MINOR), (58, MAJOR), (48, MAJOR)],
            "Triangle", 4, "Sine", 15),
    "ch4": ("chapter 4: the scratch card", 112, 2, [(55, MAJOR), (52, MINOR), (48, MAJOR), (50, MAJOR)],
            "Triangle", 2, "Square", 16),
    "ch5": ("chapter 5: the make-up", 88, 4, [(57, MAJOR), (54, MINOR), (50, MAJOR), (52, MAJOR)],
            "Sine", 3, "Triangle", 17),
    "ch6": ("chapter 6: the drive", 120, 2, [(50, MAJOR), (48, MAJOR), (55, MAJOR), (50, MAJOR)],
            "Saw", 2, "Triangle", 18),
    "ch7": ("chapter 7: a day at home", 100, 4, [(48, MAJOR), (53, MAJOR), (57, MINOR), (55, MAJOR)],
            "Triangle", 4, "Sine", 19),
    "ch7b": ("chapter 7b: getting ready", 92, 4, [(55, MAJOR), (59, MINOR), (52, MINOR), (50, SUS)],
             "Sine", 3, "Triangle", 20),
}

PAD_VOLUME = 0.07  # each of the three pad voices
BASS_VOLUME = 0.16
MELODY_VOLUME = 0.11


def bed(name, bpm, beats, chords, pad_wave, notes, melody_wave, seed):
    rnd = random.Random(seed)
    beat = 60.0 / bpm
    chord_len = beats * beat
    parts = []
    for i, (root, shape) in enumerate(chords):
        start = round(i * chord_len, 4)
        for tone in shape:
            parts.append({"Kind": "Tone", "Wave": pad_wave, "Frequency": hz(root + 12 + tone), "Start": start,
                          "Duration": round(chord_len, 4), "Volume": PAD_VOLUME if pad_wave != "Saw" else 0.035,
                          "Attack": round(min(0.6, chord_len / 3), 3), "Release": round(min(0.8, chord_len / 2), 3)})
        parts.append({"Kind": "Tone", "Wave": "Sine", "Frequency": hz(root - 12), "Start": start,
                      "Duration": round(chord_len * 0.9, 4), "Volume": BASS_VOLUME, "Attack": 0.03,
                      "Release": round(chord_len * 0.4, 3)})
        step = chord_len / notes
        for n in range(notes):
            tone = rnd.choice(shape) + rnd.choice((12, 24))
            length = step * rnd.choice((0.5, 0.75, 0.9))
            parts.append({"Kind": "Tone", "Wave": melody_wave, "Frequency": hz(root + tone),
                          "Start": round(start + n * step, 4), "Duration": round(length, 4),
                          "Volume": MELODY_VOLUME if melody_wave != "Square" else 0.05, "Attack": 0.02,
                          "Release": round(length * 0.6, 3)})
    seconds = round(len(chords) * chord_len, 4)
    return {"type": "GeneratedClip", "Name": "mus_" + name, "Seconds": seconds, "Parts": parts}


def main():
    for name, (_, bpm, beats, chords, pad_wave, notes, melody_wave, seed) in BEDS.items():
        clip = bed(name, bpm, beats, chords, pad_wave, notes, melody_wave, seed)
        with open(os.path.join(ROOT, "mus_" + name + ".json"), "w", encoding="utf-8") as out:
            json.dump(clip, out, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
