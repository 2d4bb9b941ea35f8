// Figures of the browser build, side by side with the desktop build in the same run (nothing
// is asserted): frames per second of the 20 x 20 x 20 stage at 1280 x 720 in headless chromium
// (SwiftShader) and natively under Xvfb (llvmpipe), the time from page load to the title, and
// the bytes a first visit transfers (gzip).
//   node tools/web/bench.mjs WEB_DIR NATIVE_GAME [SECONDS]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openGame, sleep, SOURCE } from '../../tests/web/page.mjs';

const [webDir, nativeGame, secondsText = '15'] = process.argv.slice(2);
if (!webDir || !nativeGame) {
  console.error('usage: node tools/web/bench.mjs WEB_DIR NATIVE_GAME [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsText);
const STAGE = '3/Planet';
// The box turned back and forth the whole time, so that every frame is drawn (a still view
// is not drawn again).
const scripts = mkdtempSync(join(tmpdir(), 'hintcube-bench-scripts-'));
const TURNING = join(scripts, 'turning.txt');
writeFileSync(TURNING, 'wait 60\n' + 'drag 340 360 940 360 90\ndrag 940 360 340 360 90\n'.repeat(200));

// The mean of the once-a-second figures of frames drawn, leaving out the first three
// (start-up, the stage's set-up, the first draws).
const meanFps = (lines) => {
  const fps = lines.map((l) => /^fps .* drawn ([\d.]+)\/s/.exec(l)).filter(Boolean).map((m) => Number(m[1])).slice(3);
  return fps.length ? fps.reduce((a, b) => a + b, 0) / fps.length : NaN;
};

async function browserFps(env) {
  const game = await openGame(env, `stage=${STAGE}&stats&input=/generated/turning.txt`, { viewport: { width: 1280, height: 720 } });
  await sleep(seconds * 1000);
  const fps = meanFps(await game.log());
  await game.context.close();
  return fps;
}

function nativeFps() {
  const prefs = mkdtempSync(join(tmpdir(), 'hintcube-bench-'));
  return new Promise((resolve) => {
    const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', nativeGame, '--stats', '--window', '1280x720',
      '--assets', join(SOURCE, 'assets'), '--prefs-dir', prefs, '--stage', STAGE, '--input', TURNING],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    const stop = setTimeout(() => child.kill('SIGTERM'), seconds * 1000);
    child.on('exit', () => {
      clearTimeout(stop);
      rmSync(prefs, { recursive: true, force: true });
      resolve(meanFps(out.split('\n')));
    });
  });
}

async function loadToTitle(env) {
  const before = env.stats.bytesSent;
  const game = await openGame(env, '', { viewport: { width: 1280, height: 720 } });
  await game.waitForLog('[Analytics] sessionStart');
  // The title scene is loaded on the frame after the session starts.
  const ms = await game.page.evaluate(() => Module.hintcubeLog.find((l) => l.line.includes('sessionStart')).time);
  await sleep(500);
  const bytes = env.stats.bytesSent - before;
  await game.context.close();
  return { ms, bytes };
}

const env = await launch(webDir, { '/generated/': scripts });
try {
  const loads = [];
  for (let i = 0; i < 3; ++i) loads.push(await loadToTitle(env));
  loads.sort((a, b) => a.ms - b.ms);
  const browser = await browserFps(env);
  const native = await nativeFps();
  console.log(`page load to title: ${loads.map((l) => (l.ms / 1000).toFixed(2)).join(' s, ')} s (median ${(loads[1].ms / 1000).toFixed(2)} s)`);
  console.log(`transfer of a first visit (gzip): ${(loads[0].bytes / 1048576).toFixed(2)} MiB`);
  console.log(`${STAGE} at 1280x720, turning: browser ${browser.toFixed(1)} frames/s, native ${native.toFixed(1)} frames/s, ` +
              `ratio ${(browser / native).toFixed(2)}`);
} finally {
  await env.close();
  rmSync(scripts, { recursive: true, force: true });
}
