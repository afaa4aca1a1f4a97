// Sound for the page: the br_audio_* imports. This one is silent; it keeps the calls' shape.

/// The br_audio_* imports on the module's memory from `getMemory()`.
export function makeAudioImports(_getMemory) {
  return {
    br_audio_clip: () => {},
    br_audio_play: () => {},
    br_audio_set: () => {},
    br_audio_stop: () => {},
  };
}
