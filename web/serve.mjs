// A static file server for one folder, on 127.0.0.1 only:
//   node web/serve.mjs FOLDER [PORT]       (PORT 0 or none: any free port)
// Paths that lead outside the folder, by ".." or by a symbolic link, are refused. Text and
// WebAssembly are sent gzipped to clients that accept it, with their length, so a page can count
// its download.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';
import process from 'node:process';

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.bundle': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.bundle', '.txt', '.svg']);

/// The real path of the file `urlPath` names inside `root` (itself a real path), or null when it
/// lies outside it or names nothing.
export async function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  let path = resolve(root, `.${sep}${decoded}`);
  const inside = (p) => p === root || p.startsWith(root + sep);
  if (!inside(path)) return null;
  try {
    path = await realpath(path);
    if (!inside(path)) return null;
    if ((await stat(path)).isDirectory()) path = await realpath(join(path, 'index.html'));
    return inside(path) && (await stat(path)).isFile() ? path : null;
  } catch {
    return null;
  }
}

/// Starts serving `folder` on 127.0.0.1:`port`; resolves to the listening server.
export async function serve(folder, port = 0) {
  const root = await realpath(folder);
  const gzipped = new Map();
  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const path = await resolveInside(root, new URL(req.url, 'http://127.0.0.1').pathname);
    if (!path) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    const ext = extname(path).toLowerCase();
    let body = await readFile(path);
    const headers = {
      'Content-Type': MIME_TYPES[ext] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    if (COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
      const { mtimeMs } = await stat(path);
      const cached = gzipped.get(path);
      if (cached?.mtimeMs !== mtimeMs) gzipped.set(path, { mtimeMs, body: gzipSync(body) });
      body = gzipped.get(path).body;
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  return server;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [folder, port = '0'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port));
  console.log(`serving ${resolve(folder)} on http://127.0.0.1:${server.address().port}/`);
}
