// The content as the web build packs it: every file of content/ copied into one folder, the JSON
// written without the layout that makes it readable (a phone downloads it), notes for people left
// out. The game reads the same values; bagdash-validate checks the authored files.
//   node web/pack-content.mjs CONTENT_DIR OUT_DIR
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';

const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error('usage: node web/pack-content.mjs CONTENT_DIR OUT_DIR');
  process.exit(2);
}
function walk(folder) {
  return readdirSync(folder).sort().flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}
rmSync(to, { recursive: true, force: true });
let raw = 0;
let packed = 0;
for (const file of walk(from)) {
  const name = relative(from, file);
  if (name.endsWith('.md') || name.endsWith('.ttf')) continue;
  let bytes = readFileSync(file);
  raw += bytes.length;
  if (name.endsWith('.json')) {
    try {
      bytes = Buffer.from(JSON.stringify(JSON.parse(bytes.toString('utf8'))));
    } catch (error) {
      // Left as it is: the game reports the file and the problem when it reads it.
      console.error(`pack-content: ${name}: ${error.message} (copied unchanged)`);
    }
  }
  packed += bytes.length;
  mkdirSync(dirname(join(to, name)), { recursive: true });
  writeFileSync(join(to, name), bytes);
}
console.log(`pack-content: ${(raw / 1024).toFixed(0)} KB of content packed as ${(packed / 1024).toFixed(0)} KB`);
