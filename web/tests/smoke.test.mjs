// The web build in a phone-sized headless Chromium: the page loads and boots the game, the canvas
// fills the screen at the device's pixel ratio, a tap starts the level and the game reaches the
// playing state, the canvas is drawn, the settings reach the page, and hiding or leaving the page
// pauses the game and coming back resumes it.
//
//   node --test web/tests/smoke.test.mjs      (scripts/web-test.sh builds the site and runs this)
// Settings: BAGDASH_WEB_SITE (the built site, default build/web/site), BAGDASH_CHROMIUM (the
// browser, default the chromium found on PATH), BAGDASH_WEB_OUTPUT (screenshots, default
// build/web/test-output).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { startServer } from '../serve.mjs';
import { colourSummary, decodePng } from './png.mjs';
import { describeGame, launchBrowser, newPhone, output, readPage, site, waitForEvent } from './browser.mjs';

const playingTimeoutMs = 30_000;

describe('the web build on a phone-sized screen', () => {
  let server;
  let browser;
  let page;
  const pageErrors = [];
  const consoleLines = [];

  before(async () => {
    assert.ok(existsSync(join(site, 'index.html')) && existsSync(join(site, 'sw.js')),
      `no built site in ${site}: run scripts/web.sh first`);
    mkdirSync(output, { recursive: true });
    server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
    browser = await launchBrowser();
    // A phone at pixel ratio 3, more than any quality level draws.
    const context = await newPhone(browser, { width: 360, height: 740, ratio: 3 });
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
    const game = await waitForEvent(page, 'GameReadyEvent');
    assert.equal(game.state, 'running', describeGame(game));
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
    // Frames keep coming.
    const first = game.frame ?? 0;
    await page.waitForFunction((f) => (window.bagdash.frame ?? 0) > f + 10, first, { timeout: 10_000 });
    const loadingHidden = await page.$eval('#loading', (e) => e.classList.contains('done'));
    assert.ok(loadingHidden, 'the loading screen is still shown');
    const names = await page.$$eval('#loading h1, title', (list) => list.map((e) => e.textContent));
    assert.deepEqual(names, ['BagDash', 'BagDash'], 'one name on the page');
  });

  test('the settings reach the page: quality level, the screen kept on', async () => {
    const game = await readPage(page);
    assert.equal(game.quality?.name, 'High', JSON.stringify(game.quality));
    assert.ok(game.quality.maxPixelRatio < 3, 'the quality level caps the pixel ratio below a phone\'s 3');
    assert.equal(game.keepScreenOn, true, 'the game asked for the screen to stay on');
    // Headless Chromium may refuse the lock itself; it must have been asked for.
    assert.ok(game.wakeLock === true || typeof game.wakeLockError === 'string', 'no wake lock was requested');
  });

  test('the canvas fills the screen at the device pixel ratio', async () => {
    const size = await page.$eval('#canvas', (c) => ({
      width: c.width, height: c.height,
      cssWidth: c.getBoundingClientRect().width, cssHeight: c.getBoundingClientRect().height,
      ratio: window.devicePixelRatio,
      scrollable: document.scrollingElement.scrollHeight > window.innerHeight,
      webgl2: !!c.getContext('webgl2'),
    }));
    const { quality } = await readPage(page);
    const drawn = Math.min(size.ratio, quality.maxPixelRatio);
    assert.equal(size.cssWidth, 360);
    assert.equal(size.cssHeight, 740);
    assert.equal(size.ratio, 3);
    assert.equal(size.width, Math.round(size.cssWidth * drawn), 'the canvas draws at the capped pixel ratio');
    assert.equal(size.height, Math.round(size.cssHeight * drawn));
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

  test('leaving the page pauses the game and coming back resumes it', async () => {
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
    let game = await readPage(page);
    assert.equal(game.paused, 1, describeGame(game));
    assert.equal(game.state, 'running', 'leaving does not end the game: the page may come back');
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
    game = await readPage(page);
    assert.equal(game.paused, 0);
    await page.waitForFunction((f) => window.bagdash.frame > f + 5, game.frame, { timeout: 10_000 });
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
  });
});
