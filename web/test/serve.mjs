// A small static server for the built page on 127.0.0.1 (no caching, so every load is a cold one).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

export function serve(root, port = 0) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (url.pathname === '/blank.html') {  // a page of the same origin without the game, for setting up its storage
      response.writeHead(200, { 'Content-Type': types['.html'] }).end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
      return;
    }
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname)));
    if (!file.startsWith(path.resolve(root) + path.sep)) { response.writeHead(403).end(); return; }
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404).end(); return; }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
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
