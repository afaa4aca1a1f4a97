// Runs a wasm32-wasi program (a test binary or the headless game) under Node's WASI:
//   node tests/web/run-wasi.mjs [--dir HOST_DIR]... PROGRAM.wasm [ARGS...]
// Each --dir is preopened at the same path inside the program (the project folder for the assets,
// a scratch folder for saves); the exit code is the program's.
import { WASI } from 'node:wasi';
import { readFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import process from 'node:process';

// node:wasi still prints an experimental-feature warning on first use; it is not the program's output.
process.removeAllListeners('warning');
process.on('warning', (w) => {
  if (w.name !== 'ExperimentalWarning') console.error(w);
});

const argv = process.argv.slice(2);
const preopens = {};
while (argv[0] === '--dir') {
  const dir = resolve(argv[1]);
  preopens[dir] = dir;
  argv.splice(0, 2);
}
if (argv.length === 0) {
  console.error('usage: run-wasi.mjs [--dir HOST_DIR]... PROGRAM.wasm [ARGS...]');
  process.exit(2);
}

const program = argv[0];
const env = {};
for (const name of ['HOME', 'XDG_DATA_HOME', 'BUSRIDE_ASSETS', 'GTEST_FILTER', 'GTEST_COLOR', 'BUSRIDE_SCRATCH']) {
  if (process.env[name] !== undefined) env[name] = process.env[name];
}
const wasi = new WASI({ version: 'preview1', args: argv, env, preopens, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
