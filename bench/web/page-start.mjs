// Navigation to a usable page (the window built, its first focus given: the page's mark
// "enchant-page-ready") against a blank page
// that only instantiates the same module, in turn in one loop, each in a new browser context so
// that no round finds the other's compiled code or cache. Prints the medians and their ratio
// (the goal is at most 1.2).
//   SITE=build-web/site node bench/web/page-start.mjs [ROUNDS]

import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { launchChromium, newContext, serveSite } from '../../tests/web/pageDriver.mjs';

const rounds = Number(process.argv[2] ?? 20);
const blank = `<!doctype html><meta charset="utf-8"><title>blank</title>
<script type="module">
import createEnchantModule from './enchant.js';
await createEnchantModule();
document.documentElement.dataset.ready = '';
performance.mark('enchant-page-ready');
</script>`;

// The module's JavaScript as emscripten wrote it, beside the site, which holds it bundled.
const siteFolder = process.env.SITE ?? 'build-web/site';
const moduleScript = { type: 'text/javascript', body: readFileSync(join(siteFolder, '..', 'enchant.js')) };
const site = await serveSite(siteFolder, { '/blank.html': blank, '/enchant.js': moduleScript });
const browser = await launchChromium();

// Milliseconds from the start of the navigation to the page's ready mark.
async function timeToReady(path) {
    const context = await newContext(browser);
    try {
        const page = await context.newPage();
        await page.goto(site.address + path);
        await page.waitForSelector('html[data-ready]');
        return await page.evaluate(
            () => performance.getEntriesByName('enchant-page-ready')[0].startTime);
    } finally {
        await context.close();
    }
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

const times = { page: [], blank: [] };
for (let round = 0; round < rounds; ++round) {
    const order = round % 2 === 0 ? ['page', 'blank'] : ['blank', 'page'];
    for (const which of order) {
        times[which].push(await timeToReady(which === 'page' ? '' : 'blank.html'));
    }
}
await browser.close();
await site.close();

const page = median(times.page);
const blankMedian = median(times.blank);
console.log(`usable page: median ${page.toFixed(0)} ms over ${rounds} rounds`);
console.log(`blank page with the module: median ${blankMedian.toFixed(0)} ms`);
console.log(`ratio: ${(page / blankMedian).toFixed(2)} (goal at most 1.2)`);
