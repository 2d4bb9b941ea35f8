// The browser build in headless chromium, played through the same input scripts as the
// desktop build (tests/scenarios), with the page's storage kept across reloads.
//   node tests/web/browser-test.mjs BUILD_DIR      (scripts/web --test)
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, openGame, pictureSummary, sleep, SOURCE } from './page.mjs';

const webDir = process.argv[2] || join(SOURCE, 'build/web');
const generated = mkdtempSync(join(tmpdir(), 'hintcube-scripts-'));
let env;

before(async () => {
  env = await launch(webDir, { '/generated/': generated });
});
after(async () => {
  await env?.close();
  rmSync(generated, { recursive: true, force: true });
});

// Small enough for software GL to keep a fair frame rate on two cores; scripts are in frames.
const VIEW = { width: 640, height: 360 };
const open = (query, options = {}) => openGame(env, query, { viewport: VIEW, ...options });

async function played(game) {
  const code = await game.exitCode(180000);
  assert.equal(code, 0, `the script failed; the game's log:\n${await game.logText()}`);
}

// "m:ss" as the stage choice shows a time (whole seconds, cut, not rounded).
function stageTime(seconds) {
  const total = Math.floor(seconds);
  return `${Math.floor(total / 60)}:${String(total % 60).padStart(2, '0')}`;
}

describe('the browser build', { concurrency: false }, () => {
  test('the title comes up and is pictured', async () => {
    const game = await open('input=/scenarios/title.txt');
    await played(game);
    const shot = await pictureSummary(game.page, await game.readFile('/title.png'));
    assert.deepEqual([shot.width, shot.height], [VIEW.width, VIEW.height]);
    // The background gradient, the title cube and the buttons: far from one flat colour.
    assert.ok(shot.colours > 200, `only ${shot.colours} colours in the title picture`);
    assert.ok(shot.commonest < 0.6, `one colour covers ${Math.round(shot.commonest * 100)} % of the title`);
    await game.context.close();
  });

  test('a stage won through the menus is still done, with its best time, after a reload', async () => {
    const first = await open('input=/scenarios/menus-win-table.txt');
    await played(first);
    await first.storageSettled();
    const saved = (await first.log()).filter((l) => l.startsWith('Saving data: ')).pop();
    const records = JSON.parse(saved.slice('Saving data: '.length)).LevelProgress;
    const table = records.find((r) => r.Key === 'Table');
    assert.ok(table, `no record of Table in ${saved}`);
    await first.close();

    // The stored time is known only now: the scenario's check of the mark, and of the time.
    const script = readFileSync(join(SOURCE, 'tests/scenarios/menus-table-done.txt'), 'utf8')
      .replace(/^quit$/m, `expect-text Stage_Table "Best ${stageTime(table.Value)}"\nquit`);
    writeFileSync(join(generated, 'table-done.txt'), script);
    // The same origin in the same browser context: what the first page stored is there.
    const again = await open('input=/generated/table-done.txt', { context: first.context });
    await played(again);
    await first.context.close();
  });

  test('a pinch and a two-finger pan change the view of a stage', async () => {
    const game = await open('input=/scenarios/menus-into-table.txt');
    await game.waitForLog('[Analytics] beginPlayLevel');
    await sleep(1500);
    // The middle of the screen, where the box stands (the clock above it ticks).
    const clip = { x: VIEW.width / 4, y: VIEW.height / 4, width: VIEW.width / 2, height: VIEW.height / 2 };
    const still = await game.page.screenshot({ clip });
    await sleep(700);
    assert.ok(still.equals(await game.page.screenshot({ clip })), 'the view changes with nobody touching it');

    const cdp = await game.page.createCDPSession();
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
    });
    const gesture = async (from, to, steps = 20) => {
      await touch('touchStart', from);
      for (let i = 1; i <= steps; ++i) {
        const t = i / steps;
        await touch('touchMove', from.map(([x, y], k) => [x + (to[k][0] - x) * t, y + (to[k][1] - y) * t]));
        await sleep(20);
      }
      await touch('touchEnd', []);
      await sleep(800);
    };

    await gesture([[280, 180], [360, 180]], [[220, 180], [420, 180]]);
    const pinched = await game.page.screenshot({ clip });
    assert.ok(!pinched.equals(still), 'a pinch left the view as it was');
    await gesture([[280, 150], [360, 150]], [[330, 210], [410, 210]]);
    const panned = await game.page.screenshot({ clip });
    assert.ok(!panned.equals(pinched), 'a two-finger pan left the view as it was');
    const log = await game.log();
    assert.ok(!log.some((l) => /^Box Count/.test(l)), 'a gesture broke a block:\n' + log.join('\n'));
    await game.context.close();
  });

  test('a stage saved in the editor is still in My stages after a reload', async () => {
    const first = await open('input=/scenarios/editor-save-arch.txt');
    await played(first);
    await first.storageSettled();
    await first.close();
    const again = await open('input=/scenarios/my-stages-arch.txt', { context: first.context });
    await played(again);
    await first.context.close();
  });

  test('where the storage is refused the game plays and says so once', async () => {
    const game = await open('input=/scenarios/title.txt', {
      before: (page) => page.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('The user denied permission to access the database.', 'SecurityError');
        };
      }),
    });
    await played(game);
    const notices = await game.page.evaluate(() => window.hintcubeNoticeLog || []);
    assert.deepEqual(notices, ['This browser does not let the game keep anything: your progress will not be kept.']);
    await game.context.close();
  });

  test('a page without WebGL 2 says what is missing and starts nothing', async () => {
    const game = await open('', {
      before: (page) => page.evaluateOnNewDocument(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      }),
    });
    await sleep(500);
    assert.match(await game.message(), /WebGL 2/);
    assert.equal(await game.page.evaluate(() => typeof Module.hintcubeLog), 'undefined');
    await game.context.close();
  });

  test('an input script that is not there is named, and the game does not start', async () => {
    const game = await open('input=/scenarios/no-such-script.txt');
    const end = Date.now() + 20000;
    while (!(await game.message()).includes('could not be read') && Date.now() < end) await sleep(100);
    assert.match(await game.message(), /no-such-script\.txt: 404/);
    assert.ok(!(await game.log()).some((l) => l.startsWith('Loading Save')), 'the game started anyway');
    await game.context.close();
  });
});
