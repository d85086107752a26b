// The game's icon, drawn here rather than shipped as a picture: a pink shopping bag with its
// handle on the page's dark plum, with three speed lines behind it. Written as PNG at any size
// for the web manifest and the home screen. The bag keeps inside the middle 80 %, so the icon
// also serves as a maskable one (the launcher may cut it to a circle).
import { deflateSync } from 'node:zlib';

const background = [0x1b, 0x14, 0x20];
const pink = [0xee, 0x8c, 0x9e];
const light = [0xf6, 0xe7, 0xee];

// Signed distances in units of the icon's side (0..1, y down); negative inside.
function roundedBox(x, y, cx, cy, hw, hh, r) {
  const qx = Math.abs(x - cx) - hw + r;
  const qy = Math.abs(y - cy) - hh + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}
function ring(x, y, cx, cy, radius, thickness) {
  return Math.abs(Math.hypot(x - cx, y - cy) - radius) - thickness / 2;
}
function segment(x, y, ax, ay, bx, by, thickness) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(x - ax - t * dx, y - ay - t * dy) - thickness / 2;
}

// The colour of one point of the icon.
function shade(x, y) {
  // The bag leans forward a little, as if running.
  const lean = (0.62 - y) * 0.12;
  const bx = x + lean;
  const body = roundedBox(bx, y, 0.56, 0.6, 0.2, 0.2, 0.05);
  if (body < 0) {
    // A fold line across the top of the bag.
    return Math.abs(y - 0.47) < 0.012 && Math.abs(bx - 0.56) < 0.16 ? light : pink;
  }
  if (ring(bx, y, 0.56, 0.4, 0.1, 0.035) < 0 && y < 0.41) return light;
  const lines = [[0.14, 0.5, 0.3], [0.1, 0.6, 0.3], [0.16, 0.7, 0.3]];
  for (const [x0, ly, x1] of lines) {
    if (segment(x, y, x0, ly, x1, ly, 0.035) < 0) return pink;
  }
  return background;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// An RGB PNG of the icon, size x size pixels, each pixel the average of 4 x 4 samples.
export function drawIcon(size) {
  const rows = Buffer.alloc(size * (1 + size * 3));
  const n = 4;
  for (let py = 0; py < size; ++py) {
    const row = py * (1 + size * 3);
    rows[row] = 0; // no filter
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < n; ++sy) {
        for (let sx = 0; sx < n; ++sx) {
          const c = shade((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size);
          sum[0] += c[0]; sum[1] += c[1]; sum[2] += c[2];
        }
      }
      for (let k = 0; k < 3; ++k) rows[row + 1 + px * 3 + k] = Math.round(sum[k] / (n * n));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
