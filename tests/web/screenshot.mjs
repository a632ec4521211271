// Pictures of the page at a desktop's and a phone's size, opened from a link, and of its error
// box.
//   SITE=build-web/site node tests/web/screenshot.mjs OUTPUT_FOLDER

import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { launchChromium, newContext, openPage, play, serveSite } from './pageDriver.mjs';

const output = process.argv[2] ?? 'build-web/screenshots';
mkdirSync(output, { recursive: true });
const link = '#item-price=50000&scroll-price=1500&blessed-price=7000&crystals=12&crystal-price=300&' +
    'items=30&chance=70&experiments=1000&blessed=1&seed=7';
const site = await serveSite(process.env.SITE ?? 'build-web/site');
const browser = await launchChromium();
try {
    const sizes = [
        { name: 'page-1280x800', options: { viewport: { width: 1280, height: 800 } } },
        { name: 'page-360x740', options: { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 } },
    ];
    for (const { name, options } of sizes) {
        const context = await newContext(browser, options);
        const page = await openPage(context, site.address, link);
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: join(output, `${name}.png`) });
        await play(page, '<Del> <Tab>');
        await page.screenshot({ path: join(output, `${name}-error.png`) });
        await context.close();
    }
} finally {
    await browser.close();
    await site.close();
}
console.log(`Pictures in ${output}`);
