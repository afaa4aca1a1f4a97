// Packs the assets folder into one bundle for the page (the layout is in bundle.js):
//   node web/pack-assets.mjs ASSETS_DIR OUT.bundle [NAME=PATH ...]
// Each NAME=PATH adds a file from elsewhere under NAME (e.g. fonts/DejaVuSans-Bold.ttf=/usr/...).
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { join, relative, sep } from 'node:path';
import process from 'node:process';
import { packBundle } from './bundle.js';

/// Every regular file under `dir` (following symbolic links), as bundle names and paths.
async function filesUnder(dir) {
  const entries = await readdir(dir, { recursive: true, withFileTypes: true });
  const files = [];
  for (const entry of entries) {
    const path = join(entry.parentPath ?? entry.path, entry.name);
    if (entry.isFile() || entry.isSymbolicLink()) {
      files.push({ name: relative(dir, path).split(sep).join('/'), path });
    }
  }
  return files;
}

async function main(argv) {
  if (argv.length < 2) {
    console.error('usage: pack-assets.mjs ASSETS_DIR OUT.bundle [NAME=PATH ...]');
    return 2;
  }
  const [assetsDir, out, ...extras] = argv;
  const sources = await filesUnder(assetsDir);
  for (const extra of extras) {
    const at = extra.indexOf('=');
    if (at <= 0) {
      console.error(`pack-assets: "${extra}" is not NAME=PATH`);
      return 2;
    }
    sources.push({ name: extra.slice(0, at), path: extra.slice(at + 1) });
  }
  const files = await Promise.all(sources.map(async ({ name, path }) => ({ name, bytes: await readFile(path) })));
  const bundle = packBundle(files);
  await writeFile(out, bundle);
  console.log(`pack-assets: ${files.length} files, ${bundle.length} bytes into ${out}`);
  return 0;
}

try {
  process.exitCode = await main(process.argv.slice(2));
} catch (e) {
  console.error(`pack-assets: ${e.message}`);
  process.exitCode = 1;
}
