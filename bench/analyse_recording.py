#!/usr/bin/python3
"""Analyses a recording of the game's sound (SDL_AUDIODRIVER=disk: 16-bit little-endian mono at
44.1 kHz, as the game's mixer writes it): the peak level, the clipped samples, and where each
effect starts, found by normalised cross-correlation with the effect's own samples (written by
audio_clip_writer). A start counts where the correlation over the effect's first 0.25 s passes
THRESHOLD (the music under an effect, other effects over it and the limiter's gain lower it
from 1; the music alone against an effect stays well under). With EXPECTED (a file of
"channel:clip" lines, the sounds the same script played headless) each count is compared. The
exit status is 1 where a sample is clipped or an effect is not found at all.

usage: analyse_recording.py RECORDING CLIPS_DIR [EXPECTED]
needs: python3-numpy
"""
import math
import os
import sys

import numpy as np

RATE = 44100
THRESHOLD = 0.3
MATCH_SECONDS = 0.25
FULL_SCALE = 32767


def read_raw(path):
    return np.fromfile(path, dtype="<i2").astype(np.float64)


def emphasised(samples):
    """The samples with their highs lifted (the difference of neighbours, as speech coders do):
    the music's bass, which would swamp a short effect's correlation, counts far less."""
    return np.diff(samples, prepend=0.0)


def correlate(signal, pattern):
    """Normalised cross-correlation of pattern at every offset of signal, 0..1 in magnitude."""
    n = len(signal) + len(pattern)
    size = 1 << (n - 1).bit_length()
    spectrum = np.fft.rfft(signal, size) * np.conj(np.fft.rfft(pattern, size))
    raw = np.fft.irfft(spectrum, size)[: len(signal) - len(pattern) + 1]
    energy = np.concatenate(([0.0], np.cumsum(signal * signal)))
    window = energy[len(pattern):] - energy[: len(signal) - len(pattern) + 1]
    norm = np.sqrt(np.maximum(window, 1e-9)) * math.sqrt(float(np.dot(pattern, pattern)))
    return raw / norm


def peaks(score, pattern_length, most):
    """The highest offsets of score, best first, each at least one pattern length from a higher
    one; at most `most`. The candidates are the best offset of each half pattern length."""
    step = max(1, pattern_length // 2)
    candidates = []
    for start in range(0, len(score), step):
        window = score[start : start + step]
        candidates.append(start + int(np.argmax(window)))
    candidates.sort(key=lambda offset: -score[offset])
    found = []
    for offset in candidates:
        if all(abs(offset - kept) >= pattern_length for kept in found):
            found.append(offset)
            if len(found) == most:
                break
    return found


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    recording = read_raw(sys.argv[1])
    if len(recording) == 0:
        sys.exit("analyse_recording: the recording is empty")
    peak = float(np.max(np.abs(recording)))
    clipped = int(np.count_nonzero(np.abs(recording) >= FULL_SCALE))
    print(f"length: {len(recording) / RATE:.1f} s")
    print(f"peak: {peak:.0f} of {FULL_SCALE} ({20 * math.log10(max(peak, 1) / FULL_SCALE):.2f} dBFS)")
    print(f"clipped samples: {clipped}")
    print(f"effect starts (normalised correlation of the first {MATCH_SECONDS} s, "
          f"lifted highs, above {THRESHOLD}):")
    expected = {}
    if len(sys.argv) == 4:
        for line in open(sys.argv[3], encoding="utf-8"):
            clip = line.strip().split(":")[-1]
            expected[clip] = expected.get(clip, 0) + 1
    signal = emphasised(recording)
    missing = []
    fewer = []
    for name in sorted(os.listdir(sys.argv[2])):
        if not name.endswith(".raw"):
            continue
        clip = name[:-4]
        pattern = emphasised(read_raw(os.path.join(sys.argv[2], name))[: int(MATCH_SECONDS * RATE)])
        score = correlate(signal, pattern)
        # The starts are the best peaks, as many as the script played (or all above THRESHOLD);
        # the next best peak shows how far the real starts stand above the music.
        wanted = expected.get(clip, 0) if expected else 0
        best = peaks(score, len(pattern), (wanted or 50) + 1)
        found = [p for p in best[: wanted or len(best)] if score[p] > THRESHOLD]
        rest = [p for p in best if p not in found]
        runner_up = max((score[p] for p in rest), default=0.0)
        times = ", ".join(f"{offset / RATE:.2f} s ({score[offset]:.2f})" for offset in sorted(found))
        count = f"{len(found)} of {wanted}" if expected else f"{len(found)}"
        print(f"  {clip:12s} {count:>7s}, next best {runner_up:.2f}: {times}")
        if not found:
            missing.append(clip)
        elif len(found) < wanted:
            fewer.append(f"{clip} ({len(found)} of {wanted})")
    if fewer:
        print("found fewer times than played (covered by louder sounds at once): " + ", ".join(fewer))
    if missing:
        print("not found: " + ", ".join(missing))
    return 1 if clipped or missing else 0


if __name__ == "__main__":
    sys.exit(main())
