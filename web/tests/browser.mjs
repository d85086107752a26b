// What the browser tests and the size report share: where the site and the browser are, and a
// headless Chromium set up to draw WebGL 2 on the CPU.
import { accessSync, constants } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const repository = resolve(here, '..', '..');
export const site = resolve(process.env.BAGDASH_WEB_SITE ?? join(repository, 'build', 'web', 'site'));
export const output = resolve(process.env.BAGDASH_WEB_OUTPUT ?? join(repository, 'build', 'web', 'test-output'));

export function findChromium() {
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

export function launchBrowser() {
  const asRoot = process.getuid?.() === 0;
  return chromium.launch({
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
}

// A phone: portrait, touch, the pixel ratio given.
export function newPhone(browser, { width = 390, height = 844, ratio = 3 } = {}) {
  return browser.newContext({
    viewport: { width, height },
    deviceScaleFactor: ratio,
    isMobile: true,
    hasTouch: true,
  });
}

// What the game has told the page (app/web/PageBridge).
export const readPage = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.bagdash ?? null)));

export function describeGame(game) {
  if (!game) return 'window.bagdash is missing';
  const events = (game.events ?? []).slice(-25).map((e) => e.name).join(', ');
  const problems = (game.log ?? []).filter((l) => l.level !== 'Warning').slice(-8)
    .map((l) => `  ${l.level}: ${l.message}`).join('\n');
  return `state ${game.state}, frame ${game.frame}, renderer ${game.renderer}` +
    (game.error ? `, error: ${game.error}` : '') +
    `\nlast events: ${events || '(none)'}` + (problems ? `\nlogged:\n${problems}` : '');
}

// Resolves once the game has sent an event of that class (or failed, which throws).
export async function waitForEvent(page, name, timeout = 90_000) {
  await page.waitForFunction((n) => {
    const g = window.bagdash;
    return (g?.eventCounts?.[n] ?? 0) > 0 || g?.state === 'failed';
  }, name, { timeout, polling: 50 });
  const game = await readPage(page);
  if (!(game.eventCounts?.[name] > 0)) throw new Error(`${name} never came: ${describeGame(game)}`);
  return game;
}
