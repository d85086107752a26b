// Puts the site together from the web build (scripts/web.sh runs this):
//   index.html                   the page, told the names of the files below
//   bagdash.<hash>.js/.wasm/.data the game, its module and its content, named by their content so
//                                that a browser may keep them for good
//   sw.js, manifest.webmanifest, icons/   the service worker, the install manifest, the icons
// and, next to every file that compresses, a .br and a .gz copy for the server to send as they are.
//   node web/make-site.mjs --bin build/web/bin --out build/web/site
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { drawIcon } from './icon.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const bin = option('--bin', 'build/web/bin');
const out = option('--out', 'build/web/site');

rmSync(out, { recursive: true, force: true });
mkdirSync(join(out, 'icons'), { recursive: true });

const written = [];
function write(name, bytes) {
  writeFileSync(join(out, name), bytes);
  written.push(name);
}

// The game's files under their content's hash.
const files = {};
for (const name of ['bagdash.js', 'bagdash.wasm', 'bagdash.data']) {
  const bytes = readFileSync(join(bin, name));
  const hash = createHash('sha256').update(bytes).digest('hex').slice(0, 16);
  const dot = name.lastIndexOf('.');
  files[name] = `${name.slice(0, dot)}.${hash}${name.slice(dot)}`;
  write(files[name], bytes);
}

for (const size of [192, 512]) write(`icons/icon-${size}.png`, drawIcon(size));
write('icons/apple-touch-icon.png', drawIcon(180));
const manifest = {
  // The app's identity for an installed copy, whatever start_url becomes later.
  id: './',
  name: 'BagDash',
  short_name: 'BagDash',
  description: 'Tail him down the mall, hide behind a bag when he turns round.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'portrait',
  background_color: '#1b1420',
  theme_color: '#1b1420',
  icons: [192, 512].map((size) => ({
    src: `icons/icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any maskable',
  })),
};
write('manifest.webmanifest', JSON.stringify(manifest, null, 2) + '\n');

const page = readFileSync(join(here, 'index.html'), 'utf8');
const marker = '/*BAGDASH_FILES*/ {}';
if (!page.includes(marker)) throw new Error(`web/index.html: the marker ${marker} is missing`);
write('index.html', page.replace(marker, JSON.stringify(files)));

// The service worker caches everything above; its version changes with any of it.
const cached = ['./', ...written.filter((n) => n !== 'index.html')];
const version = createHash('sha256');
for (const name of written) version.update(name).update(readFileSync(join(out, name)));
const worker = readFileSync(join(here, 'sw.js'), 'utf8');
const siteMarker = /\/\*BAGDASH_SITE\*\/[^\n]*/;
if (!siteMarker.test(worker)) throw new Error('web/sw.js: the marker /*BAGDASH_SITE*/ is missing');
write('sw.js', worker.replace(siteMarker,
  `${JSON.stringify({ version: version.digest('hex').slice(0, 16), files: cached })};`));

for (const name of written) {
  if (name.endsWith('.png')) continue; // already compressed
  const bytes = readFileSync(join(out, name));
  writeFileSync(join(out, name + '.gz'), gzipSync(bytes, { level: 9 }));
  writeFileSync(join(out, name + '.br'), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
console.log(`make-site: ${written.length} files in ${out}`);
