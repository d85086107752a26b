// The web build in a phone-sized headless Chromium: the page loads and boots the game, the canvas
// fills the screen at the device's pixel ratio, a tap starts the level and the game reaches the
// playing state, the canvas is drawn, and hiding and leaving the page pause and quit the game.
//
//   node --test web/tests/smoke.test.mjs      (scripts/web-test.sh builds the site and runs this)
// Settings: BAGDASH_WEB_SITE (the built site, default build/web/site), BAGDASH_CHROMIUM (the
// browser, default the chromium found on PATH), BAGDASH_WEB_OUTPUT (screenshots, default
// build/web/test-output).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { accessSync, constants, existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from '../serve.mjs';
import { colourSummary, decodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repository = resolve(here, '..', '..');
const site = resolve(process.env.BAGDASH_WEB_SITE ?? join(repository, 'build', 'web', 'site'));
const output = resolve(process.env.BAGDASH_WEB_OUTPUT ?? join(repository, 'build', 'web', 'test-output'));

const bootTimeoutMs = 90_000;
const playingTimeoutMs = 30_000;

function findChromium() {
  if (process.env.BAGDASH_CHROMIUM) return process.env.BAGDASH_CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set BAGDASH_CHROMIUM)');
}

// What the game has told the page (app/web/PageBridge).
const readPage = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.bagdash ?? null)));

function describeGame(game) {
  if (!game) return 'window.bagdash is missing';
  const events = (game.events ?? []).slice(-25).map((e) => e.name).join(', ');
  const problems = (game.log ?? []).filter((l) => l.level !== 'Warning').slice(-8)
    .map((l) => `  ${l.level}: ${l.message}`).join('\n');
  return `state ${game.state}, frame ${game.frame}, renderer ${game.renderer}` +
    (game.error ? `, error: ${game.error}` : '') +
    `\nlast events: ${events || '(none)'}` + (problems ? `\nlogged:\n${problems}` : '');
}

describe('the web build on a phone-sized screen', () => {
  let server;
  let browser;
  let page;
  const pageErrors = [];
  const consoleLines = [];

  before(async () => {
    assert.ok(existsSync(join(site, 'index.html')) && existsSync(join(site, 'bagdash.js')),
      `no built site in ${site}: run scripts/web.sh first`);
    mkdirSync(output, { recursive: true });
    server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
    const asRoot = process.getuid?.() === 0;
    browser = await chromium.launch({
      executablePath: findChromium(),
      headless: true,
      // The sandbox stays on for a person's account; root cannot start Chromium with it.
      chromiumSandbox: !asRoot,
      args: [
        '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync',
        // WebGL 2 on the CPU: there is no GPU here.
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
        // Keep the game's frames coming while headless and unfocused.
        '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      ],
    });
    const context = await browser.newContext({
      viewport: { width: 360, height: 740 },
      deviceScaleFactor: 2,
      isMobile: true,
      hasTouch: true,
    });
    page = await context.newPage();
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
  });

  after(async () => {
    if (consoleLines.length > 0) {
      writeFileSync(join(output, 'console.log'), consoleLines.join('\n') + '\n');
    }
    await browser?.close();
    await new Promise((done) => (server ? server.close(done) : done()));
  });

  test('the page loads and the game boots', async () => {
    const { port } = server.address();
    await page.goto(`http://127.0.0.1:${port}/`, { waitUntil: 'load' });
    await page.waitForFunction(() => ['running', 'failed', 'quit'].includes(window.bagdash?.state),
      null, { timeout: bootTimeoutMs, polling: 100 });
    const game = await readPage(page);
    assert.equal(game.state, 'running', describeGame(game));
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
    // Frames keep coming.
    const first = game.frame ?? 0;
    await page.waitForFunction((f) => (window.bagdash.frame ?? 0) > f + 10, first, { timeout: 10_000 });
    const loadingHidden = await page.$eval('#loading', (e) => e.classList.contains('done'));
    assert.ok(loadingHidden, 'the loading screen is still shown');
  });

  test('the canvas fills the screen at the device pixel ratio', async () => {
    const size = await page.$eval('#canvas', (c) => ({
      width: c.width, height: c.height,
      cssWidth: c.getBoundingClientRect().width, cssHeight: c.getBoundingClientRect().height,
      ratio: window.devicePixelRatio,
      scrollable: document.scrollingElement.scrollHeight > window.innerHeight,
      webgl2: !!c.getContext('webgl2'),
    }));
    assert.equal(size.cssWidth, 360);
    assert.equal(size.cssHeight, 740);
    assert.equal(size.width, Math.round(size.cssWidth * size.ratio));
    assert.equal(size.height, Math.round(size.cssHeight * size.ratio));
    assert.equal(size.scrollable, false, 'the page scrolls');
    assert.ok(size.webgl2, 'the canvas has no WebGL 2 context');
  });

  test('a tap starts the level and the game reaches the playing state', async () => {
    const box = await page.locator('#canvas').boundingBox();
    const deadline = Date.now() + playingTimeoutMs;
    let game = await readPage(page);
    // The first screens may still be appearing: tap again until the level starts.
    while (!(game.eventCounts?.GamePlayingEvent > 0) && Date.now() < deadline && game.state === 'running') {
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.6);
      await page.waitForTimeout(1000);
      game = await readPage(page);
    }
    await page.screenshot({ path: join(output, 'after-tap.png') });
    assert.ok(game.eventCounts?.GamePlayingEvent > 0, `GamePlayingEvent was never sent; ${describeGame(game)}`);
  });

  test('the canvas is drawn', async (t) => {
    // Two frames apart, so the shot holds a finished frame.
    await page.waitForTimeout(200);
    const shot = await page.locator('#canvas').screenshot({ path: join(output, 'canvas.png') });
    const colours = colourSummary(decodePng(shot));
    const game = await readPage(page);
    if (game.renderer !== 'gl') {
      // The build has no renderer yet: the canvas is only cleared, which shows the context works.
      assert.equal(colours.distinct, 1, `a cleared canvas has one colour, got ${JSON.stringify(colours)}`);
      assert.notEqual(colours.dominant, '#000000ff', 'the canvas was never cleared');
      t.todo('the renderer is not in this build: the canvas shows the clear colour only');
      return;
    }
    // A cleared canvas is exactly one colour; anything drawn on it adds more.
    assert.ok(colours.distinct > 1, `the canvas looks blank: ${JSON.stringify(colours)}`);
  });

  test('hiding the page pauses the game and showing it resumes', async () => {
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    assert.equal((await readPage(page)).paused, 1);
    await setHidden(false);
    const game = await readPage(page);
    assert.equal(game.paused, 0);
    await page.waitForFunction((f) => window.bagdash.frame > f + 5, game.frame, { timeout: 10_000 });
  });

  test('leaving the page quits the game', async () => {
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    const game = await readPage(page);
    assert.equal(game.state, 'quit', describeGame(game));
    const frame = game.frame;
    await page.waitForTimeout(300);
    assert.equal((await readPage(page)).frame, frame, 'frames went on after quitting');
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
  });
});
