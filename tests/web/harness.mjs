// Each test file's browser and site, and what its tests say of the page.

import assert from 'node:assert/strict';
import { after, before } from 'node:test';

import { launchChromium, loadPage, newContext, openPage, serveSite } from './pageDriver.mjs';

export const site = {};
let browser;

before(async () => {
    Object.assign(site, await serveSite(process.env.SITE));
    browser = await launchChromium();
});

after(async () => {
    await browser?.close();
    await site.close?.();
});

export function newTestContext(options) {
    return newContext(browser, options);
}

// A tab of a context of its own, closed after the test.
export async function withPage(options, body, fragment = '') {
    const context = await newContext(browser, options);
    try {
        const page = await openPage(context, site.address, fragment);
        await body(page, context);
        assert.deepEqual(page.errors, []);
    } finally {
        await context.close();
    }
}

// For a suite of many short rows: one tab, the page loaded afresh for each row.
export function reusedPage() {
    let context;
    let page;
    before(async () => {
        context = await newContext(browser);
        page = await openPage(context, site.address);
    });
    after(() => context.close());
    return (body) => async () => {
        await loadPage(page, site.address);
        page.errors.length = 0;
        await body(page);
        assert.deepEqual(page.errors, []);
    };
}

// Long enough a run for keys and clicks to come in the middle of it, on any machine.
export async function slowDown(page) {
    const session = await page.context().newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate: 8 });
}

// The run's steps held after the one START makes at once and the next `passing`, as on a
// machine too slow to make more before the test's keys and clicks come; the returned function
// lets them go on. A run returns to the event loop between its steps through a message to
// itself, which waits here.
export async function holdRun(page, { passing = 0 } = {}) {
    await page.evaluate((passed) => {
        const post = MessagePort.prototype.postMessage;
        const held = [];
        MessagePort.prototype.postMessage = function (...message) {
            if (passed-- > 0) {
                post.apply(this, message);
            } else {
                held.push(() => post.apply(this, message));
            }
        };
        window.runIsHeld = () => held.length > 0;
        window.releaseRun = () => {
            MessagePort.prototype.postMessage = post;
            held.forEach((send) => send());
        };
    }, passing);
    return () => page.evaluate(() => window.releaseRun());
}

export const beeps = (page) => page.evaluate(() => window.beeps);
export const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
export const errorBoxOpen = (page) => page.$eval('#error-box', (box) => box.open);
export const errorText = (page) => page.$eval('#error-message', (message) => message.textContent);

// The focus order the tests expect: the window's, then the page's own button.
export const windowFocusOrder = ['MaskEdit1', 'SpinEdit4', 'MaskEdit3', 'MaskEdit4', 'MaskEdit5',
    'MaskEdit6', 'SpinEdit2', 'CheckBox1', 'SpinEdit3', 'Button1', 'Memo1', 'Button2', 'CopyLink'];

export const maskError = 'Invalid input value.  Use escape key to abandon changes.';
