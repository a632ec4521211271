// The field scripts of tests/form/FieldScripts.h, which the models and the desktop windows play
// too, played on the page's fields with real keys.
//   SITE=build-web/site FIELD_SCRIPTS=build-web/tests/web/field-scripts.json node --test

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe as suite, test } from 'node:test';

import {
    beeps, errorBoxOpen, focused, reusedPage, withPage, windowFocusOrder,
} from './harness.mjs';
import { describeField, placeCaret, play, setClipboard, textOf } from './pageDriver.mjs';

const scripts = JSON.parse(readFileSync(process.env.FIELD_SCRIPTS, 'utf8'));

suite('the money fields play the form scripts', () => {
    const withRow = reusedPage();
    for (const row of scripts.moneyEditing) {
        test(row.name, withRow(async (page) => {
            assert.equal(await focused(page), 'MaskEdit1');
            await setClipboard(page, row.clipboard);
            await placeCaret(page, 'MaskEdit1', row.start);

            await play(page, row.keys);

            assert.equal(await describeField(page, 'MaskEdit1'), row.expected);
            assert.equal(await beeps(page), row.beeps);
            assert.equal(await errorBoxOpen(page), false);
            assert.equal(await focused(page), 'MaskEdit1');
        }));
    }

    test('texts set by the program', () => withPage({}, async (page) => {
        for (const row of scripts.moneyTextsFromCode) {
            await page.evaluate((text) => window.enchantPage.setText('MaskEdit3', text), row.text);
            assert.equal(await page.$eval('#MaskEdit3', (input) => input.value), row.shown, row.name);
            assert.equal(await page.evaluate(() => window.enchantPage.fieldText('MaskEdit3')),
                         row.fieldText, row.name);
        }
    }));
});

suite('the spin fields play the form scripts', () => {
    const withRow = reusedPage();
    const separate = (text) => text.replaceAll(scripts.separatorToken, ',');

    // The field holds the start's text and is entered by Tab from the control before it.
    async function enterByTab(page, name, text) {
        await page.evaluate(([field, value]) => window.enchantPage.setText(field, value), [name, text]);
        const before = windowFocusOrder[windowFocusOrder.indexOf(name) - 1];
        await page.focus(`#${before}`);
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), name);
    }

    for (const row of scripts.spinTyping) {
        test(row.name, withRow(async (page) => {
            const start = separate(row.start);
            assert.equal(await page.evaluate(() => window.enchantPage.decimalSeparator), ',');
            await setClipboard(page, row.clipboard);
            await enterByTab(page, row.control, textOf(start));
            await placeCaret(page, row.control, start);

            await play(page, separate(row.keys));

            assert.equal(await describeField(page, row.control), separate(row.expected));
            assert.equal(await beeps(page), row.beeps);
        }));
    }

    for (const row of scripts.spinReading) {
        test(`read and left: ${row.name}`, withRow(async (page) => {
            await enterByTab(page, row.control, separate(row.text));
            assert.equal(await page.evaluate((name) => window.enchantPage.value(name), row.control),
                         row.value);

            await page.keyboard.press('Tab');

            assert.notEqual(await focused(page), row.control);
            assert.equal(await page.$eval(`#${row.control}`, (input) => input.value),
                         separate(row.textAfterLeaving));
            assert.equal(await page.evaluate((name) => window.enchantPage.value(name), row.control),
                         row.valueAfterLeaving);
        }));
    }

    test('a held step button repeats after 400 ms, then every 100 ms', withRow(async (page) => {
        // The page's timers on a clock of the test's own, so that a busy machine cannot move them.
        await page.clock.install();
        await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 1000);
        const value = async () => Number(await page.$eval('#SpinEdit3', (input) => input.value));
        const area = await (await page.$('#SpinEdit3 + .step-buttons .step.up')).boundingBox();
        await page.mouse.move(area.x + area.width / 2, area.y + area.height / 2);
        await page.mouse.down();
        assert.equal(await value(), 101);
        await page.clock.runFor(399);
        assert.equal(await value(), 101);
        await page.clock.runFor(1);
        assert.equal(await value(), 102);
        await page.clock.runFor(99);
        assert.equal(await value(), 102);
        await page.clock.runFor(1);
        assert.equal(await value(), 103);
        await page.clock.runFor(100);
        assert.equal(await value(), 104);
        await page.mouse.up();
        await page.clock.runFor(1000);
        assert.equal(await value(), 104);
        assert.equal(await focused(page), 'SpinEdit3');
        assert.equal(await describeField(page, 'SpinEdit3'), '[104]');
    }));
});


suite('the budget field of the plan\'s page plays the form scripts', () => {
    const withRow = reusedPage();
    const separate = (text) => text.replaceAll(scripts.separatorToken, ',');

    for (const row of scripts.budgetEditing) {
        test(row.name, withRow(async (page) => {
            // The field entered by Tab from the target box, then its text set.
            if (!(await page.$eval('#exact-odds', (dialog) => dialog.open))) {
                await page.keyboard.press('F2');
                await page.click('#exact-odds-tab-1');
            }
            await page.focus('#target-level');
            await page.keyboard.press('Tab');
            assert.equal(await focused(page), 'budget');
            await page.evaluate((text) => window.enchantPage.setText('budget', text), textOf(row.start));
            await setClipboard(page, row.clipboard);
            await placeCaret(page, 'budget', row.start);
            const beepsBefore = await beeps(page);

            await play(page, separate(row.keys));

            assert.equal(await describeField(page, 'budget'), row.expected);
            assert.equal(await beeps(page) - beepsBefore, row.beeps);
        }));
    }
});
