import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { request } from 'node:http';
import { fileURLToPath } from 'node:url';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { serve } from '../../../web/serve.mjs';

/// One request with `path` sent exactly as written (no client-side normalising of "..").
function get(port, path, { method = 'GET', headers = {} } = {}) {
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

describe('serve.mjs', () => {
  let dir;
  let server;
  let port;

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'busride-serve-'));
    const site = join(dir, 'site');
    await mkdir(join(site, 'sub'), { recursive: true });
    await writeFile(join(site, 'index.html'), '<!doctype html>home');
    await writeFile(join(site, 'main.js'), 'export {};'.repeat(100));
    await writeFile(join(site, 'busride.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    await writeFile(join(site, 'app.webmanifest'), '{}');
    await writeFile(join(site, 'style.css'), 'body{}');
    await writeFile(join(site, 'busride.bundle'), 'BRBUNDLE');
    await writeFile(join(site, 'sub', 'index.html'), 'sub home');
    await writeFile(join(site, 'a b.txt'), 'spaced');
    await writeFile(join(dir, 'secret.txt'), 'outside');
    await symlink(join(dir, 'secret.txt'), join(site, 'leak.txt'));
    await symlink(dir, join(site, 'up'));
    await symlink(join(site, 'style.css'), join(site, 'alias.css'));
    server = await serve(site, 0);
    port = server.address().port;
  });

  after(async () => {
    server?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('listens on 127.0.0.1 only', () => {
    assert.equal(server.address().address, '127.0.0.1');
  });

  test('serves files with their types', async () => {
    const cases = [
      ['/', 'text/html; charset=utf-8', '<!doctype html>home'],
      ['/index.html', 'text/html; charset=utf-8', '<!doctype html>home'],
      ['/sub/', 'text/html; charset=utf-8', 'sub home'],
      ['/sub', 'text/html; charset=utf-8', 'sub home'],
      ['/main.js', 'text/javascript; charset=utf-8', null],
      ['/busride.wasm', 'application/wasm', null],
      ['/app.webmanifest', 'application/manifest+json', '{}'],
      ['/style.css?v=2', 'text/css; charset=utf-8', 'body{}'],
      ['/busride.bundle', 'application/octet-stream', 'BRBUNDLE'],
      ['/a%20b.txt', 'text/plain; charset=utf-8', 'spaced'],
      ['/alias.css', 'text/css; charset=utf-8', 'body{}'],
    ];
    for (const [path, type, body] of cases) {
      const res = await get(port, path);
      assert.equal(res.status, 200, path);
      assert.equal(res.headers['content-type'], type, path);
      assert.equal(Number(res.headers['content-length']), res.body.length, path);
      if (body !== null) assert.equal(res.body.toString(), body, path);
    }
  });

  test('refuses what lies outside the folder', async () => {
    const paths = [
      '/../secret.txt', '/sub/../../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/sub/..%5c..%5csecret.txt',
      '/leak.txt', '/up/secret.txt', '/missing.js', '/%00', '/%E0%A4%A', '//etc/passwd',
    ];
    for (const path of paths) {
      const res = await get(port, path);
      assert.equal(res.status, 404, path);
      assert.doesNotMatch(res.body.toString(), /outside/, path);
    }
  });

  test('gzips for clients that accept it and says the length sent', async () => {
    const res = await get(port, '/main.js', { headers: { 'accept-encoding': 'gzip, deflate' } });
    assert.equal(res.headers['content-encoding'], 'gzip');
    assert.equal(Number(res.headers['content-length']), res.body.length);
    assert.ok(res.body.length < 1000);
    assert.equal(gunzipSync(res.body).toString(), 'export {};'.repeat(100));
    const plain = await get(port, '/main.js');
    assert.equal(plain.headers['content-encoding'], undefined);
  });

  test('answers HEAD without a body and refuses other methods', async () => {
    const head = await get(port, '/busride.wasm', { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-length'], '8');
    assert.equal(head.body.length, 0);
    assert.equal((await get(port, '/', { method: 'POST' })).status, 405);
  });

  test('from the command line it says where it serves', async () => {
    const script = fileURLToPath(new URL('../../../web/serve.mjs', import.meta.url));
    const child = spawn(process.execPath, [script, join(dir, 'site'), '0']);
    try {
      const line = await new Promise((ok, fail) => {
        child.stdout.once('data', (d) => ok(d.toString().trim()));
        child.once('exit', (code) => fail(new Error(`exited ${code}`)));
      });
      const [, folder, childPort] = line.match(/^serving (.+) on http:\/\/127\.0\.0\.1:(\d+)\/$/) ?? [];
      assert.equal(folder, join(dir, 'site'), line);
      assert.equal((await get(Number(childPort), '/')).body.toString(), '<!doctype html>home');
    } finally {
      child.kill();
    }
  });
});
