// Headless chromium on the browser build: the server, a browser with WebGL 2 on SwiftShader,
// and a page of the game whose log, exit code and files the tests read.
import { mkdtempSync, rmSync } from 'node:fs';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../tools/web/serve.mjs';

export const SOURCE = new URL('../..', import.meta.url).pathname;

function chromiumPath() {
  // Debian's wrapper script adds flags of its own; the binary behind it takes ours alone.
  for (const path of ['/usr/lib/chromium/chromium', '/usr/bin/chromium']) if (existsSync(path)) return path;
  throw new Error('no chromium found: scripts/web installs Debian\'s chromium package');
}

export async function launch(webDir, extraMounts = {}) {
  const served = await startServer({ '/': webDir, '/scenarios/': join(SOURCE, 'tests/scenarios'), ...extraMounts });
  const profile = mkdtempSync(join(tmpdir(), 'hintcube-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=user-gesture-required',
  ];
  // Chromium's sandbox cannot start as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  if (process.env.HINTCUBE_CHROMIUM_FLAGS) args.push(...process.env.HINTCUBE_CHROMIUM_FLAGS.split(' '));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    protocolTimeout: 120000,
  });
  return {
    browser,
    url: served.url,
    stats: served.stats,
    async close() {
      await browser.close();
      served.server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the game in its own storage (a fresh browser context unless one is given).
export async function openGame(env, query = '', { context, viewport = { width: 1280, height: 720 }, before } = {}) {
  const ctx = context || (await env.browser.createBrowserContext());
  const page = await ctx.newPage();
  await page.setViewport(viewport);
  if (before) await before(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(env.url + (query ? '?' + query : ''), { waitUntil: 'load' });
  return new Game(ctx, page, errors);
}

export class Game {
  constructor(context, page, errors) {
    this.context = context;
    this.page = page;
    this.errors = errors;
  }

  async log() {
    return this.page.evaluate(() => (window.Module && Module.hintcubeLog ? Module.hintcubeLog.map((l) => l.line) : []));
  }

  async logText() {
    return (await this.log()).join('\n');
  }

  // What the page says instead of the game (a missing WebGL 2, a script that cannot be read).
  async message() {
    return this.page.evaluate(() => {
      const loading = document.getElementById('loading');
      return loading && getComputedStyle(loading).display !== 'none' ? document.getElementById('message').textContent : '';
    });
  }

  // Waits for the game to end (an input script's quit or failed check); its exit code.
  async exitCode(timeoutMs = 90000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      const code = await this.page.evaluate(() => (window.Module ? Module.hintcubeExitCode : undefined));
      if (code !== undefined) return code;
      if (this.errors.length) throw new Error('page error: ' + this.errors.join('; '));
      await sleep(100);
    }
    throw new Error(`the game did not end within ${timeoutMs / 1000} s; its log:\n${await this.logText()}`);
  }

  async waitForLog(text, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if ((await this.log()).some((l) => l.includes(text))) return;
      await sleep(100);
    }
    throw new Error(`no log line with "${text}" within ${timeoutMs / 1000} s; the log:\n${await this.logText()}`);
  }

  // Waits until everything written has been copied out to the browser's storage.
  async storageSettled(timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if (!(await this.page.evaluate(() => Module.hintcubeStorageBusy()))) return;
      await sleep(50);
    }
    throw new Error('the storage was still being written after ' + timeoutMs / 1000 + ' s');
  }

  // A file of the game's file system, as a Buffer.
  async readFile(path) {
    const bytes = await this.page.evaluate((p) => Array.from(Module.hintcubeReadFile(p)), path);
    return Buffer.from(bytes);
  }

  async close() {
    await this.page.close();
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Distinct colours and the share of the commonest one in a PNG, decoded by the browser.
export async function pictureSummary(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    let most = 0;
    for (const n of counts.values()) most = Math.max(most, n);
    return { width: bitmap.width, height: bitmap.height, colours: counts.size, commonest: most / (data.length / 4) };
  }, png.toString('base64'));
}
