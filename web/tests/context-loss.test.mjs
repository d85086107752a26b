// The browser may take the GPU away from a page (a phone short of memory, a driver reset) and give
// it back later. Meanwhile the page says so; afterwards the game draws again where it was, with
// nothing restarted.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { mkdirSync } from 'node:fs';

import { startServer } from '../serve.mjs';
import { colourSummary, decodePng } from './png.mjs';
import { describeGame, launchBrowser, newPhone, output, readPage, site, waitForEvent } from './browser.mjs';

describe('losing the GPU', () => {
  let server;
  let browser;
  let page;
  const pageErrors = [];

  before(async () => {
    mkdirSync(output, { recursive: true });
    server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
    browser = await launchBrowser();
    const context = await newPhone(browser, { width: 390, height: 844, ratio: 1 });
    page = await context.newPage();
    page.on('pageerror', (error) => pageErrors.push(String(error)));
  });

  after(async () => {
    await browser?.close();
    await new Promise((done) => (server ? server.close(done) : done()));
  });

  test('a lost and restored context leaves the game running and drawing', async () => {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForEvent(page, 'TutorialAppearingCompletedEvent');
    const box = await page.locator('#canvas').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.6);
    const started = await waitForEvent(page, 'GamePlayingEvent', 30_000);

    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForFunction(() => window.bagdash.renderer === 'lost', null, { timeout: 10_000 });
    assert.ok(await page.$eval('#lost', (e) => e.classList.contains('shown')), 'the page does not say the screen was lost');
    const whileLost = (await readPage(page)).frame;
    await page.waitForFunction((f) => window.bagdash.frame > f + 5, whileLost, { timeout: 10_000 });

    await page.evaluate(() => window.loseContext.restoreContext());
    await page.waitForFunction(() => window.bagdash.renderer === 'gl', null, { timeout: 10_000 });
    assert.ok(!(await page.$eval('#lost', (e) => e.classList.contains('shown'))), 'the message stays after the restore');
    const restored = await readPage(page);
    await page.waitForFunction((f) => window.bagdash.frame > f + 5, restored.frame, { timeout: 10_000 });

    const game = await readPage(page);
    assert.equal(game.state, 'running', describeGame(game));
    for (const name of ['LevelLoadedEvent', 'GamePlayingEvent', 'GameInitialEvent']) {
      assert.equal(game.eventCounts[name] ?? 0, started.eventCounts[name] ?? 0, `${name} came again: the game restarted`);
    }
    const shot = await page.locator('#canvas').screenshot({ path: join(output, 'after-context-restore.png') });
    const colours = colourSummary(decodePng(shot));
    assert.ok(colours.distinct > 50, `the canvas is not drawn after the restore: ${JSON.stringify(colours)}`);
    assert.deepEqual(pageErrors, [], 'uncaught errors in the page');
  });
});
