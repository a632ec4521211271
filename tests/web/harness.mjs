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

export const beeps = (page) => page.evaluate(() => window.beeps);
export const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
export const errorBoxOpen = (page) => page.$eval('#error-box', (box) => box.open);
export const errorText = (page) => page.$eval('#error-message', (message) => message.textContent);

// The focus order the tests expect: the window's, then the page's own button.
export const windowFocusOrder = ['MaskEdit1', 'SpinEdit4', 'MaskEdit3', 'MaskEdit4', 'MaskEdit5',
    'MaskEdit6', 'SpinEdit2', 'CheckBox1', 'SpinEdit3', 'Button1', 'Memo1', 'Button2', 'CopyLink'];

export const maskError = 'Invalid input value.  Use escape key to abandon changes.';
