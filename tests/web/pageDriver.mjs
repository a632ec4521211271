// What the page's tests share: the site served on 127.0.0.1, Debian's Chromium driven through
// playwright-core with real key, mouse and touch events, and the field scripts' notation.

import { execFileSync } from 'node:child_process';
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { extname, join, normalize, resolve } from 'node:path';

// The npm packages are the page's, pinned in web/package-lock.json.
const require = createRequire(new URL('../../web/package.json', import.meta.url));
export const { chromium } = require('playwright-core');
export const axeSource = require.resolve('axe-core/axe.min.js');

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.woff2': 'font/woff2',
};

// The site's folder as any static host would serve it; files of the caller's beside it, by
// their path: an HTML page's text, or {type, body}.
export async function serveSite(folder, extraFiles = {}) {
    const root = resolve(folder);
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        if (Object.hasOwn(extraFiles, path)) {
            const file = extraFiles[path];
            const { type, body } = typeof file === 'string' ? { type: types['.html'], body: file } : file;
            response.writeHead(200, { 'Content-Type': type }).end(body);
            return;
        }
        let file = normalize(join(root, path));
        try {
            if (!file.startsWith(root)) {
                throw new Error('outside the site');
            }
            if ((await stat(file)).isDirectory()) {
                file = join(file, 'index.html');
            }
            await stat(file);
        } catch {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
        createReadStream(file).pipe(response);
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    return {
        address: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    };
}

// Debian's chromium, found on PATH; playwright downloads no browser of its own.
export async function launchChromium() {
    const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
    return chromium.launch({
        executablePath,
        args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--no-first-run', '--lang=ru-RU'],
    });
}

// A context of its own for each test; without the service worker, which caches the whole site
// first, unless the test is about it.
export async function newContext(browser, options = {}) {
    const context = await browser.newContext({
        locale: 'ru-RU', viewport: { width: 1280, height: 800 }, serviceWorkers: 'block', ...options,
    });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    return context;
}

// Opens the page and waits until its first focus is given.
export async function openPage(context, address, fragment = '') {
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await loadPage(page, address + fragment);
    return page;
}

// Loads the page afresh in the same tab, as a new start of the window.
export async function loadPage(page, address) {
    await page.goto('about:blank');
    await page.goto(address);
    await page.waitForSelector('html[data-ready][data-log-ready]');
    await page.evaluate(() => {
        window.beeps = 0;
        document.addEventListener('beep', () => { ++window.beeps; });
    });
}

// "12|3": the caret after "2"; "1[23]": "2" and "3" selected.
export function describe({ value, start, end }) {
    if (start === end) {
        return value.slice(0, start) + '|' + value.slice(start);
    }
    return value.slice(0, start) + '[' + value.slice(start, end) + ']' + value.slice(end);
}

export async function describeField(page, name) {
    return describe(await page.$eval(`#${name}`, (input) => ({
        value: input.value, start: input.selectionStart, end: input.selectionEnd,
    })));
}

export function textOf(state) {
    return state.replace(/[|[\]]/g, '');
}

// The selection a state names, placed as a user would have left it.
export async function placeCaret(page, name, state) {
    const open = state.indexOf('[');
    const [start, end] = open >= 0 ? [open, state.indexOf(']') - 1]
        : state.includes('|') ? [state.indexOf('|'), state.indexOf('|')] : [null, null];
    if (start !== null) {
        await page.$eval(`#${name}`, (input, [from, to]) => input.setSelectionRange(from, to),
                         [start, end]);
    }
}

const namedKeys = {
    Del: 'Delete', BS: 'Backspace', Esc: 'Escape', Enter: 'Enter', Tab: 'Tab',
    BackTab: 'Shift+Tab', Space: 'Space', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home',
    End: 'End', Up: 'ArrowUp', Down: 'ArrowDown', 'S-Left': 'Shift+ArrowLeft',
    'S-Right': 'Shift+ArrowRight', 'C-v': 'Control+v', 'C-x': 'Control+x', 'C-z': 'Control+z',
    'C-a': 'Control+a',
};

// Plays space-separated tokens with real keys: "<Del>" and the other named keys, and any other
// token for typing its characters.
export async function play(page, keys) {
    for (const token of keys.split(' ').filter(Boolean)) {
        const named = /^<(.+)>$/.exec(token);
        if (named && token.length > 2) {
            const key = namedKeys[named[1]];
            if (!key) {
                throw new Error(`no key for ${token}`);
            }
            await page.keyboard.press(key);
        } else {
            await page.keyboard.type(token);
        }
    }
}

export async function setClipboard(page, text) {
    await page.evaluate((value) => navigator.clipboard.writeText(value), text);
}
