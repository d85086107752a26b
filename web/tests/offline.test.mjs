// The second visit needs no network: after one visit the service worker has the site, and with
// the browser offline a reload still reaches the game's first touch.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startServer } from '../serve.mjs';
import { describeGame, launchBrowser, newPhone, readPage, site, waitForEvent } from './browser.mjs';

describe('offline', () => {
  let server;
  let browser;
  let context;
  let page;
  let requests = [];

  before(async () => {
    server = await startServer({ root: site, host: '127.0.0.1', port: 0 });
    server.on('request', (request) => { requests.push(request.url); });
    browser = await launchBrowser();
    context = await newPhone(browser, { width: 390, height: 844, ratio: 1 });
    page = await context.newPage();
  });

  after(async () => {
    await browser?.close();
    await new Promise((done) => (server ? server.close(done) : done()));
  });

  test('after one visit the game starts with the network gone', async () => {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForEvent(page, 'GameReadyEvent');
    // The worker is registered once the game is up; wait until it has the site and runs the page.
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) {
        await new Promise((r) => setTimeout(r, 50));
      }
      const names = await caches.keys();
      const keys = names.length ? await (await caches.open(names[0])).keys() : [];
      return { controlled: !!navigator.serviceWorker.controller, files: keys.map((r) => new URL(r.url).pathname) };
    });
    assert.ok(cached.controlled, 'the service worker does not control the page');
    for (const kind of ['.js', '.wasm', '.data']) {
      assert.ok(cached.files.some((f) => f.endsWith(kind)), `the cache lacks the game's ${kind}: ${cached.files}`);
    }

    // Offline as the browser sees it, and the server gone too: the service worker's own requests
    // do not follow the browser's offline switch.
    await context.setOffline(true);
    server.closeAllConnections?.();
    await new Promise((done) => server.close(done));
    server = null;
    requests = [];
    await page.reload();
    const game = await waitForEvent(page, 'GameReadyEvent');
    assert.equal(game.state, 'running', describeGame(game));
    assert.deepEqual(requests, [], 'the offline page still reached the server');
    assert.ok((await readPage(page)).frame > 0);
  });
});
