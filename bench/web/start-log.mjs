// START on the largest log (1000 experiments of 30 items at 100 %) to its end shown, against one
// `textarea.value =` of the same text and the frame after it, in turn in one loop in headless
// Chromium. Each round opens the page afresh in a new context, so that neither side finds the
// other's memory, code or layout warm: START is clicked in the page; the textarea, of the log's
// size and font, takes the place of the log in the same page. Each time runs to the end of the
// first frame after it. Prints the medians and their ratio (the goal is at most 1.2).
//   SITE=build-web/site ENCHANT_RUN=build/enchant-run node bench/web/start-log.mjs [ROUNDS]

import { spawnSync } from 'node:child_process';

import { launchChromium, newContext, openPage, serveSite } from '../../tests/web/pageDriver.mjs';

const rounds = Number(process.argv[2] ?? 20);
const runner = process.env.ENCHANT_RUN ?? 'build/enchant-run';
const link = '#items=30&chance=100&experiments=1000&seed=5';
const text = spawnSync(runner, ['--items', '30', '--chance', '100', '--experiments', '1000', '--seed', '5',
                                '--decimal-separator', ','], { encoding: 'utf8', maxBuffer: 1 << 26 })
    .stdout.replace(/\n$/, '');

const site = await serveSite(process.env.SITE ?? 'build-web/site');
const browser = await launchChromium();

// Resolves with the milliseconds from the start to the end of the first frame after done().
const untilFrameAfter = `(start) => new Promise((resolve) => requestAnimationFrame(() =>
    setTimeout(() => resolve(performance.now() - start), 0)))`;

async function start() {
    const context = await newContext(browser);
    try {
        const page = await openPage(context, site.address, link);
        const elapsed = await page.evaluate(`new Promise((resolve) => {
            const frameAfter = ${untilFrameAfter};
            const start = performance.now();
            document.getElementById('Button1').click();
            const shown = () => (window.enchantPage.running() ? setTimeout(shown, 0) : frameAfter(start).then(resolve));
            shown();
        })`);
        if (await page.evaluate(() => window.enchantPage.logText()) !== text) {
            throw new Error('the page\'s log is not the runner\'s');
        }
        return elapsed;
    } finally {
        await context.close();
    }
}

async function textarea() {
    const context = await newContext(browser);
    try {
        const page = await openPage(context, site.address, link);
        return await page.evaluate(`((text) => {
            const log = document.querySelector('.log');
            const box = log.getBoundingClientRect();
            const style = getComputedStyle(log.querySelector('.cm-content'));
            const area = document.createElement('textarea');
            Object.assign(area.style, { position: 'fixed', left: box.left + 'px', top: box.top + 'px',
                width: box.width + 'px', height: box.height + 'px', font: style.font, whiteSpace: 'pre',
                boxSizing: 'border-box' });
            area.wrap = 'off';
            log.hidden = true;
            document.body.append(area);
            area.getBoundingClientRect();
            const frameAfter = ${untilFrameAfter};
            const start = performance.now();
            area.value = text;
            return frameAfter(start);
        })(${JSON.stringify(text)})`);
    } finally {
        await context.close();
    }
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

const times = { start: [], textarea: [] };
for (let round = 0; round < rounds; ++round) {
    const order = round % 2 === 0 ? ['start', 'textarea'] : ['textarea', 'start'];
    for (const which of order) {
        times[which].push(which === 'start' ? await start() : await textarea());
    }
}
await browser.close();
await site.close();

const startMedian = median(times.start);
const textareaMedian = median(times.textarea);
console.log(`START to the log's end shown: median ${startMedian.toFixed(0)} ms over ${rounds} rounds`);
console.log(`textarea.value of the same text and its frame: median ${textareaMedian.toFixed(0)} ms`);
console.log(`ratio: ${(startMedian / textareaMedian).toFixed(2)} (goal at most 1.2)`);
