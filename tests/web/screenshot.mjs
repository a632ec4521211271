// Pictures of the page at a desktop's and a phone's size, opened from a link: after a run, and
// with the exact odds open (a desktop's on "Шансы" and on "План", a phone's on "План"), a budget
// of 2'000'000 typed on "План", and of its error box.
//   SITE=build-web/site node tests/web/screenshot.mjs OUTPUT_FOLDER
// writes web-page.png, web-page-dialog.png, web-page-plan.png, web-phone.png,
// web-phone-dialog.png and web-page-error.png.

import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { launchChromium, newContext, openPage, play, serveSite } from './pageDriver.mjs';

const output = process.argv[2] ?? 'build-web/screenshots';
mkdirSync(output, { recursive: true });
const link = '#item-price=50000&scroll-price=1500&blessed-price=7000&crystals=12&crystal-price=300&' +
    'items=30&chance=70&experiments=1000&seed=7';
const site = await serveSite(process.env.SITE ?? 'build-web/site');
const browser = await launchChromium();

async function afterRun(page) {
    await page.evaluate(() => document.fonts.ready);
    await page.click('#Button1');
    await page.waitForFunction(() => !window.enchantPage.running());
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
}

try {
    const desktop = await newContext(browser, { viewport: { width: 1280, height: 800 } });
    let page = await openPage(desktop, site.address, link);
    await afterRun(page);
    await page.screenshot({ path: join(output, 'web-page.png') });
    await page.keyboard.press('F2');
    await page.waitForSelector('#exact-odds[open] svg');
    await page.screenshot({ path: join(output, 'web-page-dialog.png') });
    await page.click('#exact-odds-tab-1');
    await page.click('#budget');
    await page.keyboard.type("2'000'000");
    await page.screenshot({ path: join(output, 'web-page-plan.png') });
    page = await openPage(desktop, site.address, link);
    await play(page, '<Del> <Tab>');
    await page.screenshot({ path: join(output, 'web-page-error.png') });
    await desktop.close();

    const phone = await newContext(browser, {
        viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
    });
    page = await openPage(phone, site.address, link);
    await afterRun(page);
    // The log in view, with the end of the run in it.
    await page.$eval('.log', (log) => log.scrollIntoView({ block: 'end' }));
    await page.screenshot({ path: join(output, 'web-phone.png') });
    await page.tap('#Label13');
    await page.waitForSelector('#exact-odds[open]');
    await page.tap('#exact-odds-tab-1');
    await page.tap('#budget');
    await page.keyboard.type('2000000');
    await page.screenshot({ path: join(output, 'web-phone-dialog.png') });
    await phone.close();
} finally {
    await browser.close();
    await site.close();
}
console.log(`Pictures in ${output}`);
