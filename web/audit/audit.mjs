// Judges the built site as a phone would see it, by Lighthouse's mobile defaults (a Moto G class
// phone, slow 4G and a 4x slower processor, simulated): serves build/web/site on 127.0.0.1, runs
// Lighthouse against it in the system's chromium and prints the four category scores, the main
// metrics and every audit that cost points. scripts/web-audit.sh installs Lighthouse and runs this.
//   node web/audit/audit.mjs [--site DIR] [--runs N] [--json FILE]
// With --runs N the site is judged N times and the run with the median performance score is shown
// (each run has a fresh browser profile, so every one is a first visit).
import { accessSync, constants, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { startServer } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
for (let i = 0; i < args.length; i += 2) {
  if (!['--site', '--runs', '--json'].includes(args[i]) || args[i + 1] === undefined) {
    console.error(`audit.mjs: unknown option '${args[i]}' (known: --site DIR --runs N --json FILE)`);
    process.exit(2);
  }
}
const site = resolve(option('--site', join(here, '..', '..', 'build', 'web', 'site')));
const runs = Number(option('--runs', '1'));
if (!Number.isInteger(runs) || runs < 1) {
  console.error(`audit.mjs: --runs needs a positive whole number, not '${option('--runs')}'`);
  process.exit(2);
}
const jsonOut = option('--json', null);

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const metrics = [
  ['first-contentful-paint', 'first contentful paint'],
  ['largest-contentful-paint', 'largest contentful paint'],
  ['total-blocking-time', 'total blocking time'],
  ['cumulative-layout-shift', 'cumulative layout shift'],
  ['speed-index', 'speed index'],
  ['interactive', 'time to interactive'],
  ['max-potential-fid', 'max potential first input delay'],
];

// The system's chromium (Debian's), or BAGDASH_CHROMIUM; Lighthouse downloads no browser.
function findChromium() {
  if (process.env.BAGDASH_CHROMIUM) return process.env.BAGDASH_CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    try {
      accessSync(join(folder, 'chromium'), constants.X_OK);
      return join(folder, 'chromium');
    } catch {
      // not here
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set BAGDASH_CHROMIUM)');
}

async function judge(url) {
  const profile = mkdtempSync(join(tmpdir(), 'bagdash-audit-'));
  const flags = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
  ];
  // Root cannot start Chromium with its sandbox; a person's account keeps it.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({
    chromePath: findChromium(), chromeFlags: flags, userDataDir: profile, logLevel: 'silent',
  });
  try {
    const result = await lighthouse(url, {
      port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories,
    });
    return result.lhr;
  } finally {
    await chrome.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

const score = (lhr, id) => Math.round((lhr.categories[id]?.score ?? 0) * 100);

const server = await startServer({ root: site });
const url = `http://127.0.0.1:${server.address().port}/`;
const reports = [];
try {
  for (let i = 0; i < runs; i++) {
    const lhr = await judge(url);
    if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
    reports.push(lhr);
    if (runs > 1) {
      console.log(`run ${i + 1}: ${categories.map((c) => score(lhr, c)).join(' / ')}, ` +
        `TBT ${lhr.audits['total-blocking-time'].displayValue}, LCP ${lhr.audits['largest-contentful-paint'].displayValue}`);
    }
  }
} finally {
  server.close();
}

const sorted = [...reports].sort((a, b) => score(a, 'performance') - score(b, 'performance'));
const lhr = sorted[Math.floor((sorted.length - 1) / 2)];
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(lhr, null, 1));

console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}, ` +
  `${lhr.configSettings.throttlingMethod} throttling, ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)?.[0] ?? 'chromium'}` +
  (runs > 1 ? `, the median of ${runs} runs` : ''));
console.log(`scores: ${categories.map((c) => `${c} ${score(lhr, c)}`).join(', ')}`);
for (const [id, name] of metrics) {
  const audit = lhr.audits[id];
  if (audit) console.log(`  ${name}: ${audit.displayValue ?? audit.numericValue}`);
}
const lcp = lhr.audits['largest-contentful-paint-element']?.details?.items?.[0]?.items?.[0]?.node;
if (lcp) console.log(`  largest contentful paint element: ${lcp.snippet}`);
const longTasks = lhr.audits['long-tasks']?.details?.items ?? [];
if (longTasks.length > 0) {
  console.log(`  long main-thread tasks: ${longTasks.length}, longest ${Math.round(Math.max(...longTasks.map((t) => t.duration)))} ms`);
}
// What cost points: every scored audit below full marks, by category.
for (const id of categories) {
  const lost = lhr.categories[id].auditRefs
    .filter((ref) => ref.weight > 0)
    .map((ref) => lhr.audits[ref.id])
    .filter((audit) => audit.score !== null && audit.score < 1);
  for (const audit of lost) {
    console.log(`  ${id}: ${audit.id} ${Math.round(audit.score * 100)}${audit.displayValue ? ` (${audit.displayValue})` : ''}: ${audit.title}`);
  }
}
