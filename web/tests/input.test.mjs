// Touches on a phone: the game takes them as touches only (a browser that also repeated them as
// mouse events would give the game a second press for every tap), the first tap asks for full
// screen, and the sound's audio context is made by the first tap, not at start. Headless Chromium
// may refuse full screen; that it was asked for is what is checked.
//
//   node --test web/tests/input.test.mjs      (scripts/web-test.sh builds the site and runs this)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startServer } from '../serve.mjs';
import { describeGame, launchBrowser, newPhone, readPage, site, waitForEvent } from './browser.mjs';

// Counts, before any script of the page runs, the mouse events the page sees, the requests for
// full screen it makes and the audio contexts it creates (with whether a gesture was under way).
function spyOnInput() {
  window.seenInput = { mouse: [], fullscreenRequests: 0, audioContexts: [] };
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (typeof Original !== 'function') continue;
    window[name] = class extends Original {
      constructor(...args) {
        super(...args);
        window.seenInput.audioContexts.push({ inGesture: navigator.userActivation?.isActive ?? null });
      }
    };
  }
  for (const name of ['mousedown', 'mouseup', 'click']) {
    document.addEventListener(name, () => window.seenInput.mouse.push(name), true);
  }
  const request = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...args) {
    window.seenInput.fullscreenRequests += 1;
    return request ? request.apply(this, args) : Promise.reject(new Error('no full screen here'));
  };
}

describe('touches on a phone', () => {
  let server;
  let browser;
  let context;

  before(async () => {
    server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
    browser = await launchBrowser();
    context = await newPhone(browser, { width: 360, height: 740, ratio: 1 });
    await context.addInitScript(spyOnInput);
  });

  after(async () => {
    await browser?.close();
    await new Promise((done) => (server ? server.close(done) : done()));
  });

  test('this browser repeats a touch that no page handles as mouse events', async () => {
    // Without this, a game that let touches through would pass the test below unseen.
    const page = await context.newPage();
    await page.setContent('<body style="margin:0"><div style="width:100vw;height:100vh"></div></body>');
    // Writing the document dropped the listeners the start-up script put on the old one.
    await page.evaluate(spyOnInput);
    await page.touchscreen.tap(180, 370);
    await page.waitForFunction(() => window.seenInput.mouse.includes('click'), null, { timeout: 10_000 });
    await page.close();
  });

  test('the game takes taps as touches only, and the first one asks for full screen', async () => {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForEvent(page, 'TutorialAppearingCompletedEvent');
    const box = await page.locator('#canvas').boundingBox();
    const at = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    await page.touchscreen.tap(at.x, at.y);
    let game = await waitForEvent(page, 'FirstInputEvent');
    await page.touchscreen.tap(at.x, at.y);
    // A mouse event made from the tap would come right after it; two frames later any would be here.
    const frame = game.frame ?? 0;
    await page.waitForFunction((f) => (window.bagdash.frame ?? 0) > f + 2, frame, { timeout: 10_000 });
    const seen = await page.evaluate(() => window.seenInput);
    game = await readPage(page);
    assert.deepEqual(seen.mouse, [], `the taps came to the page as mouse events too; ${describeGame(game)}`);
    assert.equal(seen.fullscreenRequests, 1, 'the first tap asks for full screen, and only the first');
    await page.close();
  });

  test('the sound starts on the first tap: no audio context before it, one made inside it', async () => {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForEvent(page, 'TutorialAppearingCompletedEvent');
    let seen = await page.evaluate(() => window.seenInput);
    assert.deepEqual(seen.audioContexts, [], 'the game made its audio context before any touch');
    const box = await page.locator('#canvas').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.6);
    await waitForEvent(page, 'FirstInputEvent');
    seen = await page.evaluate(() => window.seenInput);
    assert.equal(seen.audioContexts.length, 1, `the first tap made ${seen.audioContexts.length} audio contexts`);
    assert.notEqual(seen.audioContexts[0].inGesture, false, 'the audio context was made outside the tap');
    const game = await readPage(page);
    assert.ok(!(game.logCounts?.Error > 0), `the game logged errors: ${describeGame(game)}`);
    await page.close();
  });
});
