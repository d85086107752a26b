// What a phone downloads and how long it waits: the files of the built site with their raw, gzip
// and brotli sizes, the transfer of everything the page fetched before the game accepted its first
// touch, and the time from the navigation's start to the first frame and to GameReadyEvent in a
// headless Chromium at 390 x 844, pixel ratio 3 (median of 5 cold loads from the local server).
//   node web/measure.mjs [--runs N] [--markdown]     (scripts/web-size.sh builds and runs this)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { startServer } from './serve.mjs';
import { launchBrowser, newPhone, site, waitForEvent } from './tests/browser.mjs';

const args = process.argv.slice(2);
const runs = Number(args[args.indexOf('--runs') + 1]) || 5;

function walk(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}

// Sizes of what the server sends: the pre-compressed file when there is one, else compressed here.
function sizes(path) {
  const raw = readFileSync(path);
  const sibling = (ext) => {
    try {
      return statSync(path + ext).size;
    } catch {
      return null;
    }
  };
  return {
    raw: raw.length,
    gzip: sibling('.gz') ?? gzipSync(raw, { level: 9 }).length,
    brotli: sibling('.br') ?? brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
}

const files = walk(site).filter((p) => !p.endsWith('.br') && !p.endsWith('.gz') && !p.endsWith('.map'))
  .map((p) => ({ name: relative(site, p), ...sizes(p) }))
  .sort((a, b) => b.raw - a.raw);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();
const firstFrame = [];
const ready = [];
const longestBootTask = [];
let fetched = new Set();
try {
  for (let i = 0; i < runs; ++i) {
    // A fresh context each time: nothing cached, no service worker yet.
    const context = await newPhone(browser, { width: 390, height: 844, ratio: 3 });
    // The main thread's long tasks (50 ms or more) from the navigation on.
    await context.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push({ start: e.startTime, duration: e.duration });
      }).observe({ type: 'longtask', buffered: true });
    });
    const page = await context.newPage();
    const names = new Set();
    page.on('request', (request) => {
      const path = new URL(request.url()).pathname.replace(/^\//, '') || 'index.html';
      names.add(path);
    });
    await page.goto(url);
    const game = await waitForEvent(page, 'GameReadyEvent');
    firstFrame.push(game.firstFrameMs);
    ready.push(game.firstEventMs.GameReadyEvent);
    // The boot: every task that began before the first frame (0 when none reached 50 ms).
    longestBootTask.push(await page.evaluate((first) => Math.max(0, ...window.longTasks
      .filter((t) => t.start < first).map((t) => t.duration)), game.firstFrameMs));
    if (i === 0) fetched = names;
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

const kb = (bytes) => (bytes / 1024).toFixed(1);
const needed = files.filter((f) => fetched.has(f.name));
const total = (key, list) => list.reduce((sum, f) => sum + f[key], 0);
const lines = [];
lines.push('| file | raw KB | gzip KB | brotli KB | before the first touch |');
lines.push('|---|---:|---:|---:|:---:|');
for (const f of files) {
  lines.push(`| ${f.name} | ${kb(f.raw)} | ${kb(f.gzip)} | ${kb(f.brotli)} | ${fetched.has(f.name) ? 'yes' : ''} |`);
}
lines.push(`| **before the first touch** | ${kb(total('raw', needed))} | ${kb(total('gzip', needed))} | ` +
  `${kb(total('brotli', needed))} | (target: gzip <= 700, brotli <= 600) |`);
lines.push('');
lines.push(`Headless Chromium, 390 x 844 at pixel ratio 3, local server, median of ${runs} cold loads:`);
lines.push(`first frame ${median(firstFrame).toFixed(0)} ms (target <= 800), ` +
  `GameReadyEvent ${median(ready).toFixed(0)} ms (target <= 1200)`);
lines.push(`(each run: first frame ${firstFrame.map((v) => v.toFixed(0)).join(', ')} ms; ` +
  `ready ${ready.map((v) => v.toFixed(0)).join(', ')} ms)`);
lines.push(`longest main-thread task before the first frame ${median(longestBootTask).toFixed(0)} ms (target <= 50; ` +
  `each run: ${longestBootTask.map((v) => v.toFixed(0)).join(', ')} ms)`);
console.log(lines.join('\n'));
