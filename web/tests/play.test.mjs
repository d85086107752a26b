// Level 1 played to a win with the finger on a phone-sized screen, then the page reloaded at once,
// before IndexedDB could store the save: the backup kept in localStorage brings up level 2; and
// reloaded again after IndexedDB has stored it, without localStorage: level 2 again. The finger follows the game's own state as the page
// sees it (window.bagdash), never fixed times: hold to walk, drag a little from side to side, let
// go when the guy turns round and hold again once he looks away.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { startServer } from '../serve.mjs';
import { describeGame, launchBrowser, newPhone, output, readPage, site, waitForEvent } from './browser.mjs';

// Game time a level may take here; software rendering runs the game below full speed.
const levelTimeoutMs = 240_000;

describe('playing on a phone', () => {
  let server;
  let browser;
  let context;
  let page;
  let url;
  const pageErrors = [];

  before(async () => {
    mkdirSync(output, { recursive: true });
    server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
    url = `http://127.0.0.1:${server.address().port}/`;
    browser = await launchBrowser();
    // Pixel ratio 1 keeps the software-rendered frames quick; the finger does not care.
    context = await newPhone(browser, { width: 390, height: 844, ratio: 1 });
    page = await context.newPage();
    page.on('pageerror', (error) => pageErrors.push(String(error)));
  });

  after(async () => {
    await browser?.close();
    await new Promise((done) => (server ? server.close(done) : done()));
  });

  test('level 1 is won with touches, and after an immediate reload level 2 is offered', async () => {
    await page.goto(url);
    let game = await waitForEvent(page, 'TutorialAppearingCompletedEvent');
    assert.equal(game.level, 1, `a fresh browser starts at level 1; ${describeGame(game)}`);

    // Real touches, as the browser's own input: hold, move, lift.
    const cdp = await context.newCDPSession(page);
    const box = await page.locator('#canvas').boundingBox();
    const centre = { x: box.x + box.width / 2, y: box.y + box.height * 0.7 };
    const finger = { ...centre };
    const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }],
    });
    let down = false;
    const press = async () => { if (!down) { await touch('touchStart', finger); down = true; } };
    const lift = async () => { if (down) { await touch('touchEnd', finger); down = false; } };

    const deadline = Date.now() + levelTimeoutMs;
    let step = 0;
    for (;;) {
      game = await readPage(page);
      const counts = game.eventCounts ?? {};
      if (counts.GameWonEvent > 0 || counts.GameFailedEvent > 0 || game.state !== 'running') break;
      assert.ok(Date.now() < deadline, `the level did not end in time; ${describeGame(game)}`);
      const turned = (counts.SuspectStartedEvent ?? 0) >
        (counts.SuspectFinishedUnsuccesfullyEvent ?? 0) + (counts.SuspectFinishedSuccessfullyEvent ?? 0);
      const climbing = counts.LevelEndTriggeredEvent > 0;
      if (turned && !climbing) {
        // He looks round: stand still behind a bag.
        await lift();
      } else {
        await press();
        // Sway a little while walking, as a player steers.
        step += 1;
        finger.x = centre.x + Math.sin(step / 6) * box.width * 0.08;
        await touch('touchMove', finger);
      }
      await page.waitForTimeout(30);
    }
    await lift();
    await page.screenshot({ path: join(output, 'level-1-end.png') });
    assert.ok(game.eventCounts.GameWonEvent > 0, `level 1 was not won; ${describeGame(game)}`);
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');

    // The tab is closed at once: pagehide saves, but IndexedDB is never given the save (its
    // writes are cut off here, as a closing tab cuts them). What pagehide wrote to localStorage
    // before it returned is all there is, and it has to bring up level 2.
    await page.evaluate(() => {
      const s = window.bagdash.storage;
      s.sync = () => { s.cutOff = (s.cutOff ?? 0) + 1; };
    });
    await page.reload();
    game = await waitForEvent(page, 'LevelLoadedEvent');
    assert.equal(game.level, 2, `level 2 was lost with the IndexedDB write; ${describeGame(game)}`);
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');

    // The player leaves again, this time letting IndexedDB finish: without localStorage's copy
    // (cleared here) the save kept in IndexedDB brings up level 2 on its own.
    const before = (await readPage(page)).storage?.syncs ?? 0;
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((n) => {
      const s = window.bagdash.storage;
      return s && s.syncs > n && !s.syncing;
    }, before, { timeout: 10_000 });
    await page.evaluate(() => localStorage.clear());

    await page.reload();
    game = await waitForEvent(page, 'LevelLoadedEvent');
    assert.equal(game.level, 2, `the reloaded page did not offer level 2 from IndexedDB; ${describeGame(game)}`);
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
  });
});
