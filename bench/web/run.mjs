// The run of the largest log (1000 experiments of 30 items at 100 %) in WebAssembly against the
// native runner, in turn in one loop: in headless Chromium, each round in a new tab of a new
// context that only loads the module, the page's START in steps run to its end with the log
// handed to JavaScript as the page takes it; the runner started as a process writing to
// /dev/null. Prints the medians and their ratio (the goal is at most 1.5).
//   SITE=build-web/site ENCHANT_RUN=build/enchant-run node bench/web/run.mjs [ROUNDS]

import { spawnSync } from 'node:child_process';
import { openSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { launchChromium, newContext, serveSite } from '../../tests/web/pageDriver.mjs';

const rounds = Number(process.argv[2] ?? 20);
const runner = process.env.ENCHANT_RUN ?? 'build/enchant-run';
const blank = `<!doctype html><meta charset="utf-8"><title>run</title>
<script type="module">
import createEnchantModule from './enchant.js';
window.enchant = await createEnchantModule();
document.documentElement.dataset.ready = '';
</script>`;

// The module's JavaScript as emscripten wrote it, beside the site, which holds it bundled.
const siteFolder = process.env.SITE ?? 'build-web/site';
const moduleScript = { type: 'text/javascript', body: readFileSync(join(siteFolder, '..', 'enchant.js')) };
const site = await serveSite(siteFolder, { '/run.html': blank, '/enchant.js': moduleScript });
const browser = await launchChromium();
const devNull = openSync('/dev/null', 'w');

// Milliseconds of the first START in the module, from its call to the log's text in JavaScript,
// and of a second START in the same tab, on the code the browser has optimised meanwhile.
async function wasmRuns(seed) {
    const context = await newContext(browser);
    try {
        const page = await context.newPage();
        await page.goto(`${site.address}run.html`);
        await page.waitForSelector('html[data-ready]');
        const run = () => page.evaluate((seedText) => {
            // As the page's log takes the run's text: each piece decoded as it comes.
            const utf8 = new TextDecoder();
            let text = '';
            let pieces = [];
            const log = {
                text: () => text, clear: () => { text = ''; },
                appendLine: (line) => { text = text === '' ? line : `${text}\n${line}`; },
                setHiddenText: (bytes) => { pieces = [utf8.decode(bytes)]; },
                appendHiddenText: (bytes) => { pieces.push(utf8.decode(bytes)); },
                show() {},
                hide() {}, setCaption() {},
            };
            const page = new window.enchant.Page(log);
            const fields = page.fields();
            fields.applyLink(window.enchant.readLink(`items=30&chance=100&experiments=1000&seed=${seedText}`));
            const start = performance.now();
            page.start(',');
            while (page.continueRun() !== 'over') {
                // the page would let the browser in here
            }
            const elapsed = performance.now() - start;
            if (pieces.reduce((length, piece) => length + piece.length, 0) < 1_000_000) {
                throw new Error('the log is not the largest');
            }
            page.delete();
            return elapsed;
        }, String(seed));
        const first = await run();
        // The browser optimises a module's hot functions in the background.
        await page.waitForTimeout(500);
        return [first, await run()];
    } finally {
        await context.close();
    }
}

function nativeRun(seed) {
    const start = process.hrtime.bigint();
    const run = spawnSync(runner, ['--items', '30', '--chance', '100', '--experiments', '1000',
                                   '--seed', String(seed)], { stdio: ['ignore', devNull, 'inherit'] });
    const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
    if (run.status !== 0) {
        throw new Error(`${runner} failed: ${run.status}`);
    }
    return elapsed;
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

const times = { wasm: [], later: [], native: [] };
for (let round = 0; round < rounds; ++round) {
    const order = round % 2 === 0 ? ['wasm', 'native'] : ['native', 'wasm'];
    for (const which of order) {
        if (which === 'wasm') {
            const [first, later] = await wasmRuns(round);
            times.wasm.push(first);
            times.later.push(later);
        } else {
            times.native.push(nativeRun(round));
        }
    }
}
await browser.close();
await site.close();

const wasm = median(times.wasm);
const later = median(times.later);
const native = median(times.native);
console.log(`WebAssembly in Chromium, a tab's first START: median ${wasm.toFixed(1)} ms over ${rounds} rounds`);
console.log(`WebAssembly in Chromium, a later START: median ${later.toFixed(1)} ms`);
console.log(`native runner process: median ${native.toFixed(1)} ms`);
console.log(`ratio of the first START: ${(wasm / native).toFixed(2)} (goal at most 1.5)`);
console.log(`ratio of a later START: ${(later / native).toFixed(2)}`);
