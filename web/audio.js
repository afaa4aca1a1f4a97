// Sound for the page: the br_audio_* imports. This one is silent; it keeps the calls' shape.

/// The br_audio_* imports on the module's memory from `getMemory()`.
export function audioImports(_getMemory) {
  return {
    br_audio_clip: () => {},
    br_audio_play: () => {},
    br_audio_set: () => {},
    br_audio_stop: () => {},
  };
}

/// The page was hidden: sound holds.
export function suspend() {}

/// The page is shown again: sound goes on.
export function resume() {}
