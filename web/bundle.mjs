// Bundles the site's scripts with esbuild, each into one minified module, so that the browser
// fetches and starts two files rather than a dozen: the page's own modules with the module's
// JavaScript (js/page.js), and the log's editor with CodeMirror (js/logEditor.js), which the
// page loads once it is usable. The modules bundled are then taken out of the site.
//   node web/bundle.mjs SITE_FOLDER

import { build } from 'esbuild';
import { readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';

const site = process.argv[2];
const common = { bundle: true, format: 'esm', minify: true, target: 'es2022', logLevel: 'warning' };

await build({
    ...common,
    entryPoints: [join(site, 'js', 'main.js')],
    outfile: join(site, 'js', 'page.js'),
    external: ['./logEditor.js'],
});
await build({
    ...common,
    entryPoints: [new URL('editor/logEditor.js', import.meta.url).pathname],
    outfile: join(site, 'js', 'logEditor.js'),
    banner: { js: '// CodeMirror 6 (MIT licence), https://codemirror.net/' },
});

for (const file of readdirSync(join(site, 'js'))) {
    if (file !== 'page.js' && file !== 'logEditor.js') {
        rmSync(join(site, 'js', file));
    }
}
rmSync(join(site, 'enchant.js'));
