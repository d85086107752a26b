// Where the bytes of the game's WebAssembly module go: the size of each section, and the code
// section by area (the first two names of each function's C++ name, from the symbol map the link
// writes next to the module, since the module itself carries no names).
//   node web/wasm-sizes.mjs build/web/bin/bagdash.wasm build/web/bin/bagdash.js.symbols [--top N]
import { readFileSync } from 'node:fs';

const [wasmPath, symbolsPath] = process.argv.slice(2);
const topArg = process.argv.indexOf('--top');
const top = topArg > 0 ? Number(process.argv[topArg + 1]) : 40;
if (!wasmPath) {
  console.error('usage: node web/wasm-sizes.mjs MODULE.wasm [MODULE.js.symbols] [--top N]');
  process.exit(2);
}
const bytes = readFileSync(wasmPath);
let at = 8;
function leb() {
  let result = 0, shift = 0, b;
  do {
    b = bytes[at++];
    result += (b & 0x7f) * 2 ** shift;
    shift += 7;
  } while (b & 0x80);
  return result;
}
const sectionNames = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export', 'start',
  'element', 'code', 'data', 'data count', 'tag'];
const sections = [];
let importedFunctions = 0;
const bodies = [];
while (at < bytes.length) {
  const id = bytes[at++];
  const size = leb();
  const start = at;
  let name = sectionNames[id] ?? `#${id}`;
  if (id === 0) {
    const length = leb();
    name = `custom "${bytes.subarray(at, at + length).toString()}"`;
  } else if (id === 2) {
    for (let n = leb(); n > 0; --n) {
      at += leb(); at += leb(); // module and field names
      const kind = bytes[at++];
      if (kind === 0) { leb(); ++importedFunctions; }
      else if (kind === 1) { at++; const flags = leb(); leb(); if (flags & 1) leb(); }
      else if (kind === 2) { const flags = leb(); leb(); if (flags & 1) leb(); }
      else if (kind === 3) { at += 2; }
      else if (kind === 4) { at++; leb(); }
    }
  } else if (id === 10) {
    for (let n = leb(), i = 0; i < n; ++i) {
      const length = leb();
      bodies.push(length);
      at += length;
    }
  }
  sections.push({ name, size });
  at = start + size;
}

const kb = (b) => (b / 1024).toFixed(1).padStart(8);
console.log(`${wasmPath}: ${kb(bytes.length)} KB`);
for (const s of sections) console.log(`  ${kb(s.size)} KB  ${s.name}`);

if (symbolsPath) {
  const names = new Map();
  for (const line of readFileSync(symbolsPath, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    if (colon > 0) names.set(Number(line.slice(0, colon)), line.slice(colon + 1));
  }
  // The area of a name: its first two components outside template arguments and parameter lists
  // (Engine::FontAtlas, std::__2, nlohmann::json_abi_v3_11_2, ...); plain C names are the runtime.
  const area = (raw) => {
    if (!raw) return '(unnamed)';
    const name = raw.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)))
      .replace(/^byn\$[^$]*\$/, '');
    const parts = [];
    let depth = 0, current = '';
    for (let i = 0; i < name.length && parts.length < 2; ++i) {
      const c = name[i];
      if (c === '<' || c === '(') ++depth;
      else if (c === '>' || c === ')') --depth;
      if (depth === 0 && name.startsWith('::', i)) {
        parts.push(current);
        current = '';
        ++i;
      } else if (depth === 0 && c !== '>' && c !== ')') {
        current += c;
      } else if (depth > 0 && parts.length === 0 && current.startsWith('(anonymous')) {
        current += c;
      }
    }
    if (parts.length === 0) return '(C: libc, malloc, GL glue)';
    return parts.join('::');
  };
  const byArea = new Map();
  bodies.forEach((size, i) => {
    const key = area(names.get(importedFunctions + i));
    const entry = byArea.get(key) ?? { size: 0, count: 0 };
    entry.size += size;
    entry.count += 1;
    byArea.set(key, entry);
  });
  const rows = [...byArea.entries()].sort((a, b) => b[1].size - a[1].size);
  console.log(`\ncode by area (top ${top} of ${rows.length}):`);
  for (const [key, { size, count }] of rows.slice(0, top)) {
    console.log(`  ${kb(size)} KB  ${String(count).padStart(5)} functions  ${key}`);
  }
}
