// A small static server for the built page on 127.0.0.1, as a static host would serve it: a
// precompressed copy beside a file (.br, .gz) is sent when the browser accepts it. No HTTP caching, so
// every load without the service worker is a cold one.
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

// `replaced`: paths answered with another body (a test's next build of a file), as a Map.
export function serve(root, port = 0, replaced = new Map()) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (replaced.has(url.pathname)) {
      response.writeHead(200, { 'Content-Type': types[path.extname(url.pathname)], 'Cache-Control': 'no-store' })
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
