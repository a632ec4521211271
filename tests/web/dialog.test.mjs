// The exact odds dialog on the page, driven with real keys, clicks and taps: F2 and the credit
// label, both pages against the Linux runner's --exact and --plan, the target level chosen with
// keys and the mouse, the chart's boxes against the exact probabilities, "Копировать" against the
// desktop dialogs' text, a modal dialog that keeps the focus, and a phone's screen.
//   SITE=build-web/site ENCHANT_RUN=build/enchant-run COPIED_TEXT=copied-text.js node --test

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { describe as suite, test } from 'node:test';

import { errorText, focused, holdRun, maskError, slowDown, withPage } from './harness.mjs';
import { play } from './pageDriver.mjs';

const runner = process.env.ENCHANT_RUN;
const needsRunner = runner ? {} : { skip: 'no Linux runner given (ENCHANT_RUN)' };

const prices = 'item-price=50000&scroll-price=1500&blessed-price=7000&crystals=12&crystal-price=300';
const settings = `#${prices}&items=15&chance=40`;
const runnerPrices = ['--item-price', '50000', '--scroll-price', '1500', '--blessed-price', '7000',
                      '--crystals', '12', '--crystal-price', '300'];

function run(...options) {
    return execFileSync(runner, [...runnerPrices, '--chance', '40', ...options],
                        { encoding: 'utf8', maxBuffer: 1 << 26 });
}

// What the form's contents give "Копировать" for the same settings, compiled as the page is.
function copiedText(page) {
    return execFileSync(process.execPath, ['--no-experimental-fetch', process.env.COPIED_TEXT, ',', page],
                        { encoding: 'utf8' });
}

const dialogOpen = (page) => page.$eval('#exact-odds', (dialog) => dialog.open);
const cells = (page, selector) => page.$$eval(`${selector} tr`, (rows) => rows.map((row) =>
    [...row.children].map((cell) => cell.textContent)));
const openWithF2 = async (page) => {
    await page.keyboard.press('F2');
    await page.waitForSelector('#exact-odds[open]');
};

suite('the dialog opens as the desktop windows\' F2 does', () => {
    test('F2 and the credit label open it; Escape and Закрыть close it, the focus back where it was', () => withPage({}, async (page) => {
        await openWithF2(page);
        assert.equal(await page.textContent('#exact-odds-title'), 'Точный расчет');
        assert.equal(await focused(page), 'exact-odds-close');
        await page.keyboard.press('Escape');
        assert.equal(await dialogOpen(page), false);
        assert.equal(await focused(page), 'MaskEdit1');

        assert.equal(await page.textContent('#Label13'), 'Шансы, план:\nF2, щелчок');
        await page.click('#Label13');
        assert.equal(await dialogOpen(page), true);
        await page.click('#exact-odds-close');
        assert.equal(await dialogOpen(page), false);
    }, settings));

    test('F2 does nothing during a run, and a money field being edited refuses to let it open', () => withPage({}, async (page) => {
        await slowDown(page);
        const release = await holdRun(page);
        await page.click('#Button1');
        await page.keyboard.press('F2');
        assert.equal(await page.evaluate(() => window.enchantPage.running()), true, 'F2 during the run');
        assert.equal(await dialogOpen(page), false);
        await release();
        await page.waitForFunction(() => !window.enchantPage.running());
        await page.click('#MaskEdit1');
        await page.keyboard.press('Delete');
        await page.keyboard.press('F2');
        assert.equal(await errorText(page), maskError);
        assert.equal(await dialogOpen(page), false);
        await page.click('#error-ok');
        assert.equal(await focused(page), 'MaskEdit1');
    }, '#items=30&chance=100&experiments=1000'));

    test('the focus stays in the dialog: Tab goes round its controls', () => withPage({}, async (page) => {
        await openWithF2(page);
        const stops = [];
        for (let i = 0; i < 5; ++i) {
            await page.keyboard.press('Tab');
            stops.push(await focused(page));
        }
        assert.deepEqual(stops, ['exact-odds-tab-0', 'exact-odds-odds', 'exact-odds-copy', 'exact-odds-close',
                                 'exact-odds-tab-0']);
        await page.keyboard.press('Shift+Tab');
        assert.equal(await focused(page), 'exact-odds-close');
        // The arrows turn the pages on the tabs.
        await page.keyboard.press('Tab');
        await page.keyboard.press('ArrowRight');
        assert.equal(await focused(page), 'exact-odds-tab-1');
        assert.equal(await page.isVisible('#target-level'), true);
        await page.mouse.click(5, 5);  // outside the dialog: nothing under it takes the click
        assert.equal(await dialogOpen(page), true);
    }, settings));
});

suite('both pages say what the runner says', needsRunner, () => {
    test('"Шансы": the levels of --exact, with the last run\'s shares beside them in the chart', () => withPage({}, async (page) => {
        await page.click('#Button1');
        await page.waitForFunction(() => !window.enchantPage.running());
        await openWithF2(page);
        const levels = (await cells(page, '#exact-odds-odds table:first-of-type'));
        assert.deepEqual(levels[0], ['Уровень', 'Закончится на нем', 'На нем или выше']);
        const exact = run('--exact', '--items', '15', '--decimal-separator', ',').split('\n')
            .filter((line) => /^\+\d+ : /.test(line));
        assert.deepEqual(levels.slice(1).map(([level, here, higher]) => `${level} : ${here} (на ${level} или выше: ${higher})`),
                         exact);
        const legend = await page.$$eval('#exact-odds .chart text', (texts) => texts.slice(0, 2).map((text) => text.textContent));
        assert.deepEqual(legend, ['Точно', 'Последний расчет, экспериментов: 100']);
    }, settings));

    test('"План": the plan of --plan for the target chosen with keys and with the mouse', () => withPage({}, async (page) => {
        await openWithF2(page);
        await page.click('#exact-odds-tab-1');
        const planOf = async (level, ...options) => {
            const lines = run('--plan', '--target-level', String(level), '--decimal-separator', ',', ...options)
                .split('\n');
            // The runner writes the choices in two blocks, each row starting with its batch and
            // scroll kind; the page's table has them side by side.
            const blocks = lines.filter((line) => /^\d+ предмет/.test(line)).map((line) => line.replace(/ +/g, ' ').trim());
            const half = blocks.length / 2;
            const rows = blocks.slice(0, half).map((row, index) =>
                `${row} ${blocks[half + index].split(' ').slice(3).join(' ')}`);
            // The sentences, wrapped within 80 columns, between the last row and the end.
            const lastRow = lines.findLastIndex((line) => /^\d+ предмет/.test(line));
            const end = lines.findIndex((line, index) => index > lastRow && line.startsWith('---'));
            const best = lines.slice(lastRow + 1, end).join(' ');
            return { rows, best };
        };
        const shown = async () => ({
            rows: (await cells(page, '#exact-odds .plan-tables tbody')).map((row) => row.join(' ').replace(/ +/g, ' ')),
            best: (await page.$$eval('#exact-odds .sentences p', (sentences) =>
                sentences.map((sentence) => sentence.textContent))).join(' '),
        });
        assert.equal(await page.$eval('#target-level', (box) => box.value), '10');
        assert.deepEqual(await shown(), await planOf(10));
        // Keys: the box reached with Tab, then the arrows.
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'target-level');
        await page.keyboard.press('ArrowDown');
        assert.equal(await page.$eval('#target-level', (box) => box.value), '11');
        assert.deepEqual(await shown(), await planOf(11));
        assert.match((await cells(page, '#exact-odds .plan-tables thead'))[0][2], /^Шанс на \+11$/);
        // The mouse: the list opened with a click, a level picked in it.
        await page.click('#target-level');
        await page.keyboard.press('Home');
        await page.keyboard.press('Enter');
        assert.equal(await page.$eval('#target-level', (box) => box.value), '4');
        assert.deepEqual(await shown(), await planOf(4));
        // A budget typed grouped, as a player writes it: the chances within it beside the others,
        // and the choice with the best of them; emptied, the plan without a budget again.
        await page.click('#budget');
        await page.keyboard.type("2'000'000");
        assert.equal(await page.$eval('#budget', (input) => input.value), '2000000');
        assert.deepEqual(await shown(), await planOf(4, '--budget', '2000000'));
        await page.keyboard.press('Control+a');
        await page.keyboard.press('Delete');
        assert.deepEqual(await shown(), await planOf(4));
    }, settings));

    test('the chart\'s bars from the layout: as long as their exact probabilities, every text whole', () => withPage({}, async (page) => {
        await openWithF2(page);
        const chart = await page.evaluate(() => {
            const svg = document.querySelector('#exact-odds .chart svg');
            const box = (element) => { const b = element.getBBox(); return { left: b.x, top: b.y, width: b.width, height: b.height }; };
            const rects = [...svg.querySelectorAll('rect')].map((rect) => ({ ...box(rect), fill: rect.getAttribute('fill') }));
            const texts = [...svg.querySelectorAll('text')].map((text) => ({ ...box(text), text: text.textContent,
                anchor: text.getAttribute('text-anchor'), x: Number(text.getAttribute('x')) }));
            return { width: svg.width.baseVal.value, rects, texts };
        });
        const levels = JSON.parse(run('--exact', '--items', '15', '--format', 'json')).levels;
        const [swatch, ...others] = chart.rects;
        const axis = others.pop();
        assert.equal(others.length, levels.length, 'one bar per level, one series');
        const largest = Math.max(...levels.map((level) => level.probability));
        const plot = Math.max(...others.map((bar) => bar.width));
        others.forEach((bar, i) => {
            const expected = levels[i].probability > 0 ? Math.max(1, Math.round(levels[i].probability / largest * plot)) : 0;
            assert.ok(Math.abs(bar.width - expected) <= 1, `+${levels[i].level}: ${bar.width} for ${expected}`);
            assert.equal(bar.left, axis.left + 1, 'every bar starts at the axis');
            assert.equal(bar.fill, swatch.fill);
        });
        // Texts: the legend's name after its swatch, the level names right-aligned before the axis,
        // each value after its bar, all inside the chart.
        const [name, ...rest] = chart.texts;
        assert.ok(name.left >= swatch.left + swatch.width);
        const rowNames = rest.filter((text) => text.anchor === 'end');
        const values = rest.filter((text) => text.anchor !== 'end');
        assert.deepEqual(rowNames.map((text) => text.text), levels.map((level) => `+${level.level}`));
        assert.ok(rowNames.every((text) => text.left + text.width <= axis.left + 0.5), 'names before the axis');
        values.forEach((text, i) => {
            assert.ok(text.left >= others[i].left + others[i].width, `${text.text} after its bar`);
            assert.ok(text.left + text.width <= chart.width, `${text.text} inside the chart`);
        });
    }, settings));
});

suite('Копировать copies what the desktop dialogs copy', () => {
    test('"Шансы": both tables of the odds', () => withPage({}, async (page) => {
        await openWithF2(page);
        await page.click('#exact-odds-copy');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), copiedText('rare-odds'));
    }, `#${prices}&items=30&chance=1`));

    test('"План": the plan at the target shown', () => withPage({}, async (page) => {
        await openWithF2(page);
        await page.click('#exact-odds-tab-1');
        await page.click('#exact-odds-copy');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), copiedText('plan'));
    }, settings));
});

test('a money field the plan reads that does not convert leaves its page with the message', () => withPage({}, async (page) => {
    await openWithF2(page);
    await page.click('#exact-odds-tab-1');
    assert.equal(await page.$eval('#target-level', (box) => box.disabled), true);
    assert.equal(await page.textContent('#exact-odds .sentences'), '\'999999999999\' is not a valid integer value');
    assert.equal(await page.isVisible('#exact-odds .plan-tables'), false);
}, '#blessed-price=999999999999'));

test('on a phone the dialog takes the screen, every control at least 44 pixels high', () => withPage(
    { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true }, async (page) => {
        await page.tap('#Label13');
        await page.waitForSelector('#exact-odds[open]');
        const sizes = await page.evaluate(() => {
            const dialog = document.getElementById('exact-odds').getBoundingClientRect();
            const controls = [...document.querySelectorAll('#exact-odds button, #exact-odds select')]
                .filter((control) => control.checkVisibility())
                .map((control) => ({ id: control.id || control.textContent, height: control.getBoundingClientRect().height }));
            return { dialog: [dialog.width, dialog.height], controls, scrollWidth: document.documentElement.scrollWidth };
        });
        assert.deepEqual(sizes.dialog, [360, 740]);
        assert.equal(sizes.scrollWidth, 360);
        for (const control of sizes.controls) {
            assert.ok(control.height >= 44, `${control.id}: ${control.height}`);
        }
        await page.tap('#exact-odds-tab-1');
        assert.equal(await page.isVisible('#target-level'), true);
        assert.ok((await page.$eval('#target-level', (box) => box.getBoundingClientRect().height)) >= 44);
        assert.equal(await page.isVisible('#exact-odds .chart'), false);
        await page.tap('#exact-odds-close');
        assert.equal(await page.$eval('#exact-odds', (dialog) => dialog.open), false);
    }, settings));

test('keys typed into a field after the dialog closed go where they went before', () => withPage({}, async (page) => {
    await play(page, '0');
    await openWithF2(page);
    await page.keyboard.press('Escape');
    await play(page, '7');
    assert.equal(await page.$eval('#MaskEdit1', (input) => input.value), '070\'000\'000\'000');
}));
