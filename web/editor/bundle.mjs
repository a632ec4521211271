// Bundles the log's editor and CodeMirror into one minified module for the site.
//   node web/editor/bundle.mjs OUTPUT_FILE

import { build } from 'esbuild';

await build({
    entryPoints: [new URL('logEditor.js', import.meta.url).pathname],
    outfile: process.argv[2],
    bundle: true,
    format: 'esm',
    minify: true,
    target: 'es2022',
    banner: { js: '// CodeMirror 6 (MIT licence), https://codemirror.net/' },
    logLevel: 'warning',
});
