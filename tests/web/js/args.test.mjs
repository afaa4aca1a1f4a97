import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DEFAULT_PIXEL_RATIO_CAP, packWords, pixelRatioCap, urlWords } from '../../../web/args.js';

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

test('the page keeps its own parameters from the game', () => {
  const ignored = [];
  const cases = [
    ['?pixelratio=3', []],
    ['?level=1&pixelratio=1.5&drive', ['--level', '1', '--drive']],
    ['?pixelratio&autoplay', ['--autoplay']],
    ['?pixel%72atio=1&seed=2', ['--seed', '2']],
  ];
  for (const [search, words] of cases) assert.deepEqual(urlWords(search, (key) => ignored.push(key)), words, search);
  assert.deepEqual(ignored, []);
});

test('the pixel cap is 2 unless ?pixelratio asks for 0.5 to 4', () => {
  assert.equal(DEFAULT_PIXEL_RATIO_CAP, 2);
  const cases = [
    ['', 2],
    ['?level=1', 2],
    ['?pixelratio=1', 1],
    ['?pixelratio=2.625', 2.625],
    ['?pixelratio=0.5', 0.5],
    ['?pixelratio=0.1', 0.5],
    ['?pixelratio=0', 0.5],
    ['?pixelratio=-3', 0.5],
    ['?pixelratio=4', 4],
    ['?pixelratio=10', 4],
    ['?pixelratio=Infinity', 2],
    ['?pixelratio=abc', 2],
    ['?pixelratio=', 2],
    ['?pixelratio', 2],
    ['?pixelratio=1&pixelratio=3', 3],
  ];
  for (const [search, cap] of cases) assert.equal(pixelRatioCap(search), cap, search);
});

test('words are packed NUL-terminated in UTF-8', () => {
  assert.deepEqual([...packWords(['--level', '3'])], [...new TextEncoder().encode('--level\u00003\u0000')]);
  assert.deepEqual([...packWords(['--name', 'é', ''])], [...new TextEncoder().encode('--name\u0000é\u0000\u0000')]);
  assert.equal(packWords([]).length, 0);
});
