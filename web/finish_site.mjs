// The last step of the page's build (web/CMakeLists.txt):
//   node web/finish_site.mjs SITE PAGE WORKER FILE...
// writes the page into the folder SITE from PAGE, with the size of the wasm that
// the start screen's progress bar counts to; the service worker from the script
// WORKER, with the page's FILEs and a hash of their names and bytes for the build's
// version; then
// beside each file (and the worker) its Brotli (.br) and gzip (.gz) copies, which
// the server sends to browsers that accept them. A file whose bytes would not
// change is left alone, so its time (and ETag) stays.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// Writes `bytes` to `path` unless the file already holds them.
function update(path, bytes) {
  try {
    if (readFileSync(path).equals(bytes)) return;
  } catch {
    // not there yet
  }
  writeFileSync(path, bytes);
}

const [site, page, workerSource, ...names] = process.argv.slice(2);
if (!site || !page || !workerSource || names.length === 0) {
  console.error('usage: node web/finish_site.mjs SITE PAGE WORKER FILE...');
  process.exit(2);
}
const wasmBytes = readFileSync(join(site, 'veldrox.wasm')).length;
update(join(site, 'index.html'), Buffer.from(readFileSync(page, 'utf8').replace('@WASM_BYTES@', wasmBytes)));
const hash = createHash('sha256');
for (const name of names) {
  hash.update(`${name}\0`);
  hash.update(readFileSync(join(site, name)));
}
const worker = basename(workerSource);
const script = readFileSync(workerSource, 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(names));
update(join(site, worker), Buffer.from(script));

for (const name of [...names, worker]) {
  // PNG files are compressed already.
  if (name.endsWith('.png')) continue;
  const bytes = readFileSync(join(site, name));
  update(join(site, `${name}.br`), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
  update(join(site, `${name}.gz`), gzipSync(bytes, { level: 9 }));
}
