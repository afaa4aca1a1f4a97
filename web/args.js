// The page's URL parameters as the game's command-line words:
// "?level=3&autoplay" gives ["--level", "3", "--autoplay"]. A few keys are the page's own
// (PAGE_KEYS): the page reads them and the game never sees them.

// A key starts with a letter or digit, so "--" + key is one option word.
const KEY = /^[a-z0-9][a-z0-9-]*$/;

/// The page's own parameters: `pixelratio=N` caps the canvas's pixels per CSS pixel.
export const PAGE_KEYS = new Set(['pixelratio']);
/// The pixel cap without `pixelratio`, and the range a `pixelratio` is held to.
export const DEFAULT_PIXEL_RATIO_CAP = 2;
const PIXEL_RATIO_RANGE = [0.5, 4];

function decode(s) {
  try {
    return decodeURIComponent(s.replace(/\+/g, ' '));
  } catch {
    return s;
  }
}

/// The query's `key=value` pairs, decoded, in order; a bare key has the value null.
function pairs(search) {
  const query = search.startsWith('?') ? search.slice(1) : search;
  return query
    .split('&')
    .filter((part) => part)
    .map((part) => {
      const at = part.indexOf('=');
      return at < 0 ? [decode(part), null] : [decode(part.slice(0, at)), decode(part.slice(at + 1))];
    });
}

/// The pixels per CSS pixel the canvas may draw at most: `?pixelratio=N` held to 0.5..4, else 2
/// (also for a value that is not a number).
export function pixelRatioCap(search) {
  const given = pairs(search).findLast(([key]) => key === 'pixelratio')?.[1];
  const n = Number(given);
  if (given === null || given === undefined || given === '' || !Number.isFinite(n)) return DEFAULT_PIXEL_RATIO_CAP;
  return Math.min(PIXEL_RATIO_RANGE[1], Math.max(PIXEL_RATIO_RANGE[0], n));
}

/// The words of the query `search` ("?a=1&b" or "a=1&b"); the page's own keys are left out, and so
/// are keys other than [a-z0-9-], which are reported to `onIgnored(key)`.
export function urlWords(search, onIgnored = () => {}) {
  const words = [];
  for (const [key, value] of pairs(search)) {
    if (PAGE_KEYS.has(key)) continue;
    if (!KEY.test(key)) {
      onIgnored(key);
      continue;
    }
    words.push(`--${key}`);
    if (value !== null) words.push(value);
  }
  return words;
}

/// The words as br_start takes them: each UTF-8 and followed by a NUL.
export function packWords(words) {
  return new TextEncoder().encode(words.map((w) => `${w}\0`).join(''));
}
