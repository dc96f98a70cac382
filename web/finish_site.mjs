// The last step of the page's build (web/CMakeLists.txt): node web/finish_site.mjs
// SITE FILE... writes beside each named file of the folder SITE its Brotli (.br) and
// gzip (.gz) copies, which the server sends to browsers that accept them. A copy
// whose bytes would not change is left alone, so its time (and ETag) stays.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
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

const [site, ...names] = process.argv.slice(2);
if (!site || names.length === 0) {
  console.error('usage: node web/finish_site.mjs SITE FILE...');
  process.exit(2);
}
for (const name of names) {
  const bytes = readFileSync(join(site, name));
  // PNG files are compressed already.
  if (name.endsWith('.png')) continue;
  update(join(site, `${name}.br`), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
  update(join(site, `${name}.gz`), gzipSync(bytes, { level: 9 }));
}
