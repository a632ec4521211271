// The exact odds' bar chart in SVG. Where each legend entry, level name, bar and value goes is the
// chart layout of form/, given the sizes of the texts in the page's font as a canvas measures
// them; this draws what it gives, one SVG unit a CSS pixel.

const svgNamespace = 'http://www.w3.org/2000/svg';
let measuring = null;

function svgElement(tag, attributes = {}, text = '') {
    const element = document.createElementNS(svgNamespace, tag);
    for (const [name, value] of Object.entries(attributes)) {
        element.setAttribute(name, String(value));
    }
    if (text) {
        element.textContent = text;
    }
    return element;
}

function rectangle(box, colour) {
    return svgElement('rect', { x: box.left, y: box.top, width: box.width, height: box.height, fill: colour });
}

// A text in its box, vertically centred: right-aligned for a level's name, left for the rest.
function label(box, text, right = false) {
    return svgElement('text', {
        x: right ? box.left + box.width : box.left, y: box.top + box.height / 2,
        'dominant-baseline': 'central', 'text-anchor': right ? 'end' : 'start',
    }, text);
}

// The measures of the element's font: its line height and a text's width, in whole pixels.
function fontMeasures(element) {
    const style = getComputedStyle(element);
    measuring ??= document.createElement('canvas').getContext('2d');
    measuring.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const line = measuring.measureText('Ag');
    const fontPixels = parseFloat(style.fontSize);
    // The font's own ascent and descent, where the browser tells them.
    const lineHeight = line.fontBoundingBoxAscent + line.fontBoundingBoxDescent || fontPixels * 1.2;
    return {
        fontPixels,
        lineHeight: Math.ceil(lineHeight),
        textWidth: (text) => Math.ceil(measuring.measureText(text).width),
    };
}

// Draws the chart of the odds' series and rows into the container, as wide as it is and no
// narrower than the layout's least width (it scrolls then). layOut(lineHeight, dpi, width,
// textWidth) is the module's; textPixels, the window font's height at 96 dpi, which the
// layout's margins are scaled from.
export function drawChart(container, odds, layOut, textPixels) {
    const { fontPixels, lineHeight, textWidth } = fontMeasures(container);
    const dpi = Math.round(96 * fontPixels / textPixels);
    const layout = layOut(lineHeight, dpi, container.clientWidth, textWidth);
    const width = Math.max(container.clientWidth, layout.minimumWidth);
    const svg = svgElement('svg', {
        width, height: layout.height, viewBox: `0 0 ${width} ${layout.height}`, role: 'img',
        'aria-label': odds.chartDescription,
    });
    odds.series.forEach((series, index) => {
        const entry = layout.legend[index];
        svg.append(rectangle(entry.mark, series.colour), label(entry.text, series.name));
    });
    odds.chartRows.forEach((row, rowIndex) => {
        svg.append(label(layout.rowNames[rowIndex], row.name, true));
        row.labels.forEach((text, index) => {
            const bar = layout.bars[rowIndex][index];
            svg.append(rectangle(bar.mark, odds.series[index].colour), label(bar.text, text));
        });
    });
    const axis = rectangle(layout.axis, 'currentColor');
    axis.setAttribute('class', 'axis');
    svg.append(axis);
    container.replaceChildren(svg);
    container.style.setProperty('--preferred-width', `${layout.preferredWidth}px`);
    container.style.setProperty('--minimum-width', `${layout.minimumWidth}px`);
    return layout;
}
