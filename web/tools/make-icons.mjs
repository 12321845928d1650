// Draws the home-screen icons (web/page/icons/icon-<size>.png): two pins on a sky with a rope
// bridge sagging between them. Run again after changing the look: node web/tools/make-icons.mjs
import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
function png(size, rgb) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; y++) rgb.copy(rows, y * (1 + size * 3) + 1, y * size * 3, (y + 1) * size * 3);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The picture in unit coordinates (0..1, y down): the colour at a point.
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const kSkyTop = [0.2, 0.42, 0.72], kSkyBottom = [0.62, 0.8, 0.95];
const kPin = [0.9, 0.93, 0.97], kPinSide = [0.66, 0.72, 0.8];
const kHero = [0.16, 0.45, 0.86], kRope = [0.55, 0.36, 0.2], kCrown = [0.96, 0.66, 0.18];
function ropeY(x) {
  // A sag between the pin tops at (0.25, 0.5) and (0.75, 0.5).
  const t = (x - 0.25) / 0.5;
  return 0.5 + 0.12 * 4 * t * (1 - t);
}
function colourAt(x, y) {
  let c = mix(kSkyTop, kSkyBottom, y);
  for (const px of [0.25, 0.75]) {
    if (Math.abs(x - px) < 0.07 && y > 0.5) c = Math.abs(x - px) < 0.045 ? kPin : kPinSide;
    if ((x - px) ** 2 / 0.07 ** 2 + (y - 0.5) ** 2 / 0.025 ** 2 < 1) c = kPin;
  }
  if (x > 0.25 && x < 0.75 && Math.abs(y - ropeY(x)) < 0.014) c = kRope;
  // The hero on the left pin, the crown over the right one.
  if ((x - 0.25) ** 2 + (y - 0.4) ** 2 < 0.055 ** 2) c = kHero;
  if ((x - 0.25) ** 2 + (y - 0.3) ** 2 < 0.04 ** 2) c = kHero;
  const cx = x - 0.75, cy = y - 0.36;
  if (cy < 0.03 && cy > -0.03 && Math.abs(cx) < 0.07 && cy > -0.03 + 0.05 * Math.abs(Math.sin(cx * 45))) c = kCrown;
  return c;
}

function draw(size) {
  const kSamples = 4; // per axis, for smooth edges
  const rgb = Buffer.alloc(size * size * 3);
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      let sum = [0, 0, 0];
      for (let sy = 0; sy < kSamples; sy++)
        for (let sx = 0; sx < kSamples; sx++) {
          const c = colourAt((x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size);
          sum = sum.map((v, i) => v + c[i]);
        }
      for (let i = 0; i < 3; i++) rgb[(y * size + x) * 3 + i] = Math.round((255 * sum[i]) / kSamples ** 2);
    }
  return png(size, rgb);
}

const folder = join(dirname(fileURLToPath(import.meta.url)), "..", "page", "icons");
for (const size of [192, 512]) {
  writeFileSync(join(folder, `icon-${size}.png`), draw(size));
  console.log(`make-icons: icons/icon-${size}.png`);
}
