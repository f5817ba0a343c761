// Emscripten's helpers that SDL's Web Audio code calls from its inline JavaScript, which names
// no dependencies of its own: the audio context resumed at the first touch, click or key, and
// calls into wasm by function pointer. The game calls liftload_web_audio_helpers once, before
// it opens the audio device, so that the linker keeps them.
mergeInto(LibraryManager.library, {
  liftload_web_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  liftload_web_audio_helpers: function() {},
});
