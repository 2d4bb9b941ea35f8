// Pictures of the browser build in headless chromium: the title and a stage at 1280 x 720, and
// on a phone (390 x 844 CSS pixels at 3x, touch) with a notch's safe area, set the way a
// phone's browser reports it (CSS env(safe-area-inset-*)).
//   node tools/screenshots/web-screenshots.mjs WEB_DIR OUT_DIR     (after scripts/web)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openGame, sleep } from '../../tests/web/page.mjs';

const [webDir, out] = process.argv.slice(2);
if (!webDir || !out) {
  console.error('usage: node tools/screenshots/web-screenshots.mjs WEB_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const DESKTOP = { width: 1280, height: 720 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const NOTCH = { top: 47, bottom: 34, left: 0, right: 0 };

async function notch(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: NOTCH });
}

const shots = [
  { name: 'web-title-1280x720', query: 'scene=TitleScreen', viewport: DESKTOP },
  { name: 'web-stage-1280x720', query: 'stage=1/Duck', viewport: DESKTOP },
  { name: 'web-title-phone-notch', query: 'scene=TitleScreen', viewport: PHONE, before: notch },
  { name: 'web-stage-phone-notch', query: 'stage=1/Duck', viewport: PHONE, before: notch },
  { name: 'web-editor-phone-notch', query: 'edit', viewport: PHONE, before: notch },
];

const env = await launch(webDir);
try {
  for (const shot of shots) {
    const game = await openGame(env, shot.query, { viewport: shot.viewport, before: shot.before });
    await game.waitForLog('[Analytics] sessionStart');
    await sleep(6000);
    await game.page.screenshot({ path: join(out, shot.name + '.png') });
    const insets = await game.page.evaluate(() => [0, 1, 2, 3].map((i) => Module.hintcubeSafeInset(i)));
    console.log(`${shot.name}.png  safe insets (left, bottom, right, top) ${insets.join(', ')}`);
    await game.context.close();
  }
} finally {
  await env.close();
}
