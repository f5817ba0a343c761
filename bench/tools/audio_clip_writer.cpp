// Writes each of the game's effects as raw samples (16-bit little-endian mono at 44.1 kHz),
// DIR/NAME.raw, for analyse_recording.py to find them in a recording of the game.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "services/audio_manager.h"
#include "services/audio_synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: audio_clip_writer DIR\n";
    return 2;
  }
  liftload::AudioManager manager;
  liftload::AudioSynth::AssignClips(manager);
  for (const auto& clip : manager.EffectClips()) {
    const std::vector<int16_t>& samples = clip->Samples();
    std::ofstream out(std::string(argv[1]) + "/" + clip->name() + ".raw", std::ios::binary);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    if (!out) {
      std::cerr << "audio_clip_writer: cannot write " << clip->name() << "\n";
      return 1;
    }
  }
  return 0;
}
