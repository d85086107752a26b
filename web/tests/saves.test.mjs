// The browser's saves in two situations where a tab could write over them: a second tab of the
// game opened beside a running one waits, saying so, and starts only once the first is closed;
// and a start where IndexedDB answers only after the game gave up waiting for it leaves the save
// stored there as it was.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { startServer } from '../serve.mjs';
import { describeGame, launchBrowser, newPhone, output, readPage, site, waitForEvent } from './browser.mjs';

const SaveKey = '/persistent/BagDash/Save.dat';

// The save as IndexedDB holds it (the store the game's folder is kept in), or null.
const storedSave = (page) => page.evaluate((key) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/persistent');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
    get.onerror = () => reject(get.error);
    get.onsuccess = () => {
      db.close();
      resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
  };
}), SaveKey);

const gamesStarted = (text) => {
  const m = /"Brindle\.Game\.GamesStarted"\s*:\s*(?:\{[^}]*?"value"\s*:\s*)?(-?\d+)/.exec(text ?? '');
  return m ? Number(m[1]) : null;
};

const hide = (page) => page.evaluate(() => {
  Object.defineProperty(document, 'hidden', { value: true, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
});

// Taps until the level is being played (the first screens may still be appearing).
async function startLevel(page) {
  await waitForEvent(page, 'TutorialAppearingCompletedEvent');
  const box = await page.locator('#canvas').boundingBox();
  for (let i = 0; i < 30; i += 1) {
    const game = await readPage(page);
    if (game.eventCounts?.GamePlayingEvent > 0) return game;
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.6);
    await page.waitForTimeout(1000);
  }
  const game = await readPage(page);
  assert.ok(game.eventCounts?.GamePlayingEvent > 0, `the level never started; ${describeGame(game)}`);
  return game;
}

describe('the saves of one browser', () => {
  let server;
  let browser;
  let url;
  const pageErrors = [];

  before(async () => {
    mkdirSync(output, { recursive: true });
    server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
    url = `http://127.0.0.1:${server.address().port}/`;
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await new Promise((done) => (server ? server.close(done) : done()));
  });

  const watch = (page) => page.on('pageerror', (error) => pageErrors.push(String(error)));

  test('a second tab waits while the first plays, says so, and starts when the first is closed', async () => {
    const context = await newPhone(browser, { ratio: 1 });
    const first = await context.newPage();
    watch(first);
    await first.goto(url);
    await waitForEvent(first, 'LevelLoadedEvent');

    const second = await context.newPage();
    watch(second);
    await second.goto(url);
    await second.waitForFunction(() => window.bagdash.state === 'in-use', null, { timeout: 30_000 });
    const message = await second.$eval('#status', (e) => e.textContent);
    assert.match(message, /already open in another tab/);
    await second.screenshot({ path: join(output, 'second-tab.png') });
    let game = await readPage(second);
    assert.equal(game.frame, undefined, `the second tab runs the game; ${describeGame(game)}`);
    assert.deepEqual(game.eventCounts, {}, 'the second tab sent events');

    await first.close();
    game = await waitForEvent(second, 'LevelLoadedEvent');
    assert.equal(game.state, 'running', describeGame(game));
    assert.equal(await second.$eval('#status', (e) => e.textContent), '', 'the message stays');
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
    await context.close();
  });

  test('IndexedDB answering after the game started without it leaves the save stored there alone', async () => {
    const context = await newPhone(browser, { ratio: 1 });
    let page = await context.newPage();
    watch(page);
    // A game played once: the save in IndexedDB counts one game started.
    await page.goto(url);
    await startLevel(page);
    await hide(page);
    await page.waitForFunction(() => {
      const s = window.bagdash.storage;
      return s && s.syncs > 0 && !s.syncing;
    }, null, { timeout: 20_000 });
    const saved = await storedSave(page);
    assert.equal(gamesStarted(saved), 1, `the first visit's save: ${saved}`);
    // Only IndexedDB holds it now.
    await page.evaluate(() => localStorage.clear());
    await page.close();

    // The next visit: IndexedDB takes longer to open than the game waits for it.
    page = await context.newPage();
    watch(page);
    await page.addInitScript(() => {
      const open = IDBFactory.prototype.open;
      let delayed = false;
      IDBFactory.prototype.open = function (...args) {
        if (delayed || args[0] !== '/persistent') return open.apply(this, args);
        delayed = true;
        const factory = this;
        const late = { result: undefined, error: null };
        setTimeout(() => {
          const request = open.apply(factory, args);
          request.onupgradeneeded = (e) => late.onupgradeneeded?.(e);
          request.onsuccess = (e) => { late.result = request.result; late.onsuccess?.(e); };
          request.onerror = (e) => { late.error = request.error; late.onerror?.(e); };
        }, 9000);
        return late;
      };
    });
    await page.goto(url);
    let game = await waitForEvent(page, 'LevelLoadedEvent');
    // The late answer arrives while the game runs (a first run, for all it knows); then the game
    // saves on its way out.
    await page.waitForFunction(() => window.bagdash.storage?.loaded, null, { timeout: 30_000 });
    await hide(page);
    game = await readPage(page);
    assert.equal(game.paused, 1, describeGame(game));
    // Whatever it copies to IndexedDB is given the time to land.
    await page.waitForFunction(() => !window.bagdash.storage.syncing, null, { timeout: 20_000 });
    await page.waitForTimeout(1000);
    assert.equal(await storedSave(page), saved, 'the late session wrote over the stored save');
    assert.equal(await page.evaluate(() => localStorage.length), 0, 'the late session left a copy that replaces the save');
    await page.close();

    // And the visit after that starts from it.
    page = await context.newPage();
    watch(page);
    await page.goto(url);
    await startLevel(page);
    await hide(page);
    await page.waitForFunction(() => {
      const s = window.bagdash.storage;
      return s && s.syncs > 0 && !s.syncing;
    }, null, { timeout: 20_000 });
    assert.equal(gamesStarted(await storedSave(page)), 2, 'the stored save was not the one played on');
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
    await context.close();
  });
});
