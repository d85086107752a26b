// A small static server for the built site (build/web/site): the right types for .wasm and .data,
// the pre-compressed .br or .gz sibling that scripts/web.sh wrote when the browser accepts it, and
// caching as a phone needs it: files with a content hash in their name never change and are kept
// for a year; everything else (index.html, the service worker, the manifest) is revalidated on
// every load, so a rebuilt game is what the next reload gets.
//   node web/serve.mjs [--root DIR] [--host 127.0.0.1] [--port 8080]
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.ico': 'image/x-icon',
};

// scripts/web.sh names the large files name.<16 hex digits>.ext.
export const isHashedName = (path) => /\.[0-9a-f]{16}\.[a-z]+$/.test(path);

function statFile(path) {
  try {
    const stat = statSync(path);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// Which encodings the request accepts, ignoring those with q=0.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// Resolves with the server once it listens; port 0 takes a free port (server.address().port).
export function startServer({ root, host = '127.0.0.1', port = 0 }) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    const stat = statFile(file);
    if (!stat) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': isHashedName(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    let send = file;
    let size = stat.size;
    const accepted = acceptedEncodings(request.headers['accept-encoding']);
    for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      const compressed = accepted.has(encoding) ? statFile(file + ext) : null;
      if (compressed) {
        headers['Content-Encoding'] = encoding;
        send = file + ext;
        size = compressed.size;
        break;
      }
    }
    // Revalidation of the files that may change: the same file answers 304 without a body.
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    headers['ETag'] = etag;
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(send).pipe(response);
  });
  return new Promise((resolveStart, rejectStart) => {
    server.once('error', rejectStart);
    server.listen(port, host, () => resolveStart(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const options = { root: 'build/web/site', host: '127.0.0.1', port: 8080 };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) {
    const key = args[i].replace(/^--/, '');
    if (!(key in options) || args[i + 1] === undefined) {
      console.error(`serve.mjs: unknown option '${args[i]}' (known: --root DIR --host ADDRESS --port N)`);
      process.exit(2);
    }
    options[key] = key === 'port' ? Number(args[i + 1]) : args[i + 1];
  }
  const server = await startServer(options);
  const { address, port } = server.address();
  console.log(`serving ${options.root} at http://${address.includes(':') ? `[${address}]` : address}:${port}/ (Ctrl-C stops)`);
}
