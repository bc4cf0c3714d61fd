// A small static server for the built page on 127.0.0.1, as a static host would serve it: a
// precompressed copy beside a file (.br, .gz) is sent when the browser accepts it. No HTTP caching, so
// every load without the service worker is a cold one. The page comes with a Content-Security-Policy
// that allows the page's own origin and the publisher's script origins only. As the test browser's
// proxy it also answers for other hosts: the publisher's scripts' hosts get the stand-ins, any other
// host nothing, so no request leaves the machine.
import crypto from 'node:crypto';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];  // the smallest first

// The file to send for `file` and its encoding: a precompressed copy the request accepts, or the file.
function pick(file, acceptEncoding) {
  const accepted = (acceptEncoding || '').split(',').map((e) => e.trim().split(';')[0]);
  for (const [encoding, suffix] of encodings)
    if (accepted.includes(encoding) && fs.existsSync(file + suffix)) return [file + suffix, encoding];
  return [file, null];
}

// The page's policy: its inline script by its hash, WebAssembly, game.js run from the bytes the page
// fetched itself (a blob), and the publisher's origins for
// their scripts, their requests, their pixels and their ads' frames.
function securityPolicy(html, origins) {
  const inline = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)]
    .map((m) => `'sha256-${crypto.createHash('sha256').update(m[1]).digest('base64')}'`);
  const others = origins.join(' ');
  return [`default-src 'self'`, `script-src 'self' blob: 'wasm-unsafe-eval' ${inline.join(' ')} ${others}`,
    `connect-src 'self' ${others}`, `img-src 'self' data: ${others}`, `frame-src ${others || "'none'"}`,
    `style-src 'self' 'unsafe-inline'`, `worker-src 'self'`, `manifest-src 'self'`, `object-src 'none'`,
    `base-uri 'none'`].join('; ');
}

// `replaced`: paths answered with another body (a test's next build of a file), as a Map.
// `standIns`: host -> { path -> file } of the publisher's scripts; `fetched` counts what they served.
export function serve(root, port = 0, replaced = new Map(), standIns = new Map(), fetched = new Map()) {
  const origins = [...standIns.keys()].map((host) => `http://${host}`);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (url.hostname !== '127.0.0.1' && url.hostname !== 'localhost') {  // a proxied request
      const file = standIns.get(url.hostname)?.[url.pathname];
      if (!file) { response.writeHead(404).end(); return; }
      fetched.set(url.href, (fetched.get(url.href) || 0) + 1);
      response.writeHead(200, { 'Content-Type': types['.js'], 'Cache-Control': 'no-store' }).end(fs.readFileSync(file));
      return;
    }
    if (replaced.has(url.pathname)) {
      response.writeHead(200, { 'Content-Type': types[path.extname(url.pathname)] || 'application/octet-stream', 'Cache-Control': 'no-store' })
        .end(replaced.get(url.pathname));
      return;
    }
    if (url.pathname === '/blank.html') {  // a page of the same origin without the game, for setting up its storage
      response.writeHead(200, { 'Content-Type': types['.html'] }).end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
      return;
    }
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname)));
    if (!file.startsWith(path.resolve(root) + path.sep)) { response.writeHead(403).end(); return; }
    const [sent, encoding] = pick(file, request.headers['accept-encoding']);
    fs.readFile(sent, (error, body) => {
      if (error) { response.writeHead(404).end(); return; }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store', 'Vary': 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (path.extname(file) === '.html') headers['Content-Security-Policy'] = securityPolicy(fs.readFileSync(file, 'utf8'), origins);
      response.writeHead(200, headers);
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] && import.meta.url.endsWith(path.basename(process.argv[1]))) {
  const root = path.resolve(process.argv[2] || 'build-web');
  const server = await serve(root, Number(process.argv[3] || 8080));
  console.log(`serving ${root} on http://127.0.0.1:${server.address().port}/`);
}
