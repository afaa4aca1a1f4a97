// The page's URL parameters as the game's command-line words:
// "?level=3&autoplay" gives ["--level", "3", "--autoplay"].

// A key starts with a letter or digit, so "--" + key is one option word.
const KEY = /^[a-z0-9][a-z0-9-]*$/;

/// The words of the query `search` ("?a=1&b" or "a=1&b"); keys other than [a-z0-9-] are left out
/// and reported to `onIgnored(key)`.
export function urlWords(search, onIgnored = () => {}) {
  const words = [];
  const query = search.startsWith('?') ? search.slice(1) : search;
  for (const part of query.split('&')) {
    if (!part) continue;
    const at = part.indexOf('=');
    const decode = (s) => {
      try {
        return decodeURIComponent(s.replace(/\+/g, ' '));
      } catch {
        return s;
      }
    };
    const key = decode(at < 0 ? part : part.slice(0, at));
    if (!KEY.test(key)) {
      onIgnored(key);
      continue;
    }
    words.push(`--${key}`);
    if (at >= 0) words.push(decode(part.slice(at + 1)));
  }
  return words;
}

/// The words as br_start takes them: each UTF-8 and followed by a NUL.
export function packWords(words) {
  return new TextEncoder().encode(words.map((w) => `${w}\0`).join(''));
}
