import { test } from 'node:test';
import assert from 'node:assert/strict';
import { packWords, urlWords } from '../../../web/args.js';

test('URL parameters become command-line words', () => {
  const cases = [
    ['', []],
    ['?', []],
    ['?level=3&bus=2&autoplay&ads=nofill&seed=7&novice',
      ['--level', '3', '--bus', '2', '--autoplay', '--ads', 'nofill', '--seed', '7', '--novice']],
    ['level=3', ['--level', '3']],
    ['?name=two+words&path=a%2Fb%20c', ['--name', 'two words', '--path', 'a/b c']],
    ['?x=a=b', ['--x', 'a=b']],
    ['?empty=', ['--empty', '']],
    ['?a&&b&', ['--a', '--b']],
    ['?ads-mode=fill&l2', ['--ads-mode', 'fill', '--l2']],
    ['?bad=%E0%A4%A', ['--bad', '%E0%A4%A']],
  ];
  for (const [search, words] of cases) assert.deepEqual(urlWords(search), words, search);
});

test('keys outside [a-z0-9-] are left out and reported', () => {
  const ignored = [];
  const words = urlWords('?Level=1&bus=2&a_b&--x=1&%C3%A9=1&sp%20ace', (key) => ignored.push(key));
  assert.deepEqual(words, ['--bus', '2']);
  assert.deepEqual(ignored, ['Level', 'a_b', '--x', 'é', 'sp ace']);
});

test('words are packed NUL-terminated in UTF-8', () => {
  assert.deepEqual([...packWords(['--level', '3'])], [...new TextEncoder().encode('--level\u00003\u0000')]);
  assert.deepEqual([...packWords(['--name', 'é', ''])], [...new TextEncoder().encode('--name\u0000é\u0000\u0000')]);
  assert.equal(packWords([]).length, 0);
});
