// The page's last build step, after the game is linked: copies the phone pieces (the page script,
// the manifest, the icons) beside the game, writes the downloads' sizes into the page (its loading
// bar counts by them), writes the service worker (sw.js with the build's content
// hash and its file list) and lays a gzip and a brotli copy beside every file that shrinks, as a
// static host serving precompressed files wants them.
//   node web/phone/pack.mjs BUILD_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const build = path.resolve(process.argv[2] || 'build-web');
const here = path.dirname(new URL(import.meta.url).pathname);
for (const name of ['phone.js', 'manifest.webmanifest', 'icons'])
  fs.cpSync(path.join(here, name), path.join(build, name), { recursive: true, filter: (file) => !file.endsWith('.md') });

// Everything the page loads; the worker precaches it. Paths relative to the page.
const files = ['index.html', 'phone.js', 'recording.js', 'publisher.js', 'save.js', 'game.js', 'game.wasm', 'game.data', 'manifest.webmanifest',
  ...fs.readdirSync(path.join(here, 'icons')).filter((name) => name.endsWith('.png')).sort().map((name) => `icons/${name}`)];

const packers = {
  gz: (body) => zlib.gzipSync(body, { level: 9 }),
  br: (body) => zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                            [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
};

// The loading bar's sums: each download's size and its gzip size (file:bytes:packed).
const downloads = ['game.js', 'game.wasm', 'game.data'].map((file) => {
  const body = fs.readFileSync(path.join(build, file));
  return `${file}:${body.length}:${packers.gz(body).length}`;
});
const page = path.join(build, 'index.html');
fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace(/data-files="[^"]*"/, `data-files="${downloads.join(' ')}"`));

const hash = crypto.createHash('sha256');
for (const file of files) hash.update(file).update(fs.readFileSync(path.join(build, file)));
const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace('@CONTENT_HASH@', hash.digest('hex').slice(0, 16)).replace('@FILES@', files.join(' '));
fs.writeFileSync(path.join(build, 'sw.js'), worker);

for (const file of [...files, 'sw.js']) {
  const body = fs.readFileSync(path.join(build, file));
  for (const [suffix, pack] of Object.entries(packers)) {
    const packed = pack(body), to = path.join(build, `${file}.${suffix}`);
    if (packed.length < body.length * 0.95) fs.writeFileSync(to, packed);
    else fs.rmSync(to, { force: true });  // a PNG: served as it is
  }
}
