// What a phone downloads and how soon the game shows:
//   node tests/web/report.mjs <served folder> [--runs N] [--payload-only]
// Every file of the folder raw, gzip -9 and brotli (what a host that compresses sends; the
// precompressed .gz and .br copies beside them are that, so they are not counted, only checked
// to be there and to unpack to their file), then the time
// from navigation to the first drawn frame in headless chromium on localhost, over N fresh
// browser contexts (nothing cached). Exits 1 when the payload is over 550 KB gzipped or the
// median first frame is over 1 s.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { brotliCompressSync, brotliDecompressSync, constants, gunzipSync, gzipSync } from "node:zlib";

const kPayloadBudget = 550 * 1024;
const kFirstFrameBudgetMs = 1000;

const args = process.argv.slice(2);
const payloadOnly = args.includes("--payload-only");
const runsAt = args.indexOf("--runs");
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const folder = args.find((a, i) => !a.startsWith("--") && args[i - 1] !== "--runs");
if (!folder || !Number.isInteger(runs) || runs < 1) {
  console.error("usage: report.mjs <served folder> [--runs N] [--payload-only]");
  process.exit(2);
}

function listFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? listFiles(path) : [path];
  });
}

const kb = (n) => (n / 1024).toFixed(1).padStart(8) + " KB";
const brotliBest = { params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY } };
let raw = 0;
let gz = 0;
let br = 0;
console.log("payload".padEnd(34) + "raw".padStart(11) + "gzip -9".padStart(11) + "brotli".padStart(11));
const served = listFiles(folder).filter((f) => !f.endsWith(".gz") && !f.endsWith(".br"));
for (const file of served.sort()) {
  const bytes = readFileSync(file);
  const packed = gzipSync(bytes, { level: 9 }).length;
  const brotli = brotliCompressSync(bytes, brotliBest).length;
  raw += bytes.length;
  gz += packed;
  br += brotli;
  console.log(relative(folder, file).padEnd(34) + kb(bytes.length) + kb(packed) + kb(brotli));
}
console.log("total".padEnd(34) + kb(raw) + kb(gz) + kb(br));
// A host sends the precompressed copy in the file's place: each must be there and be the file.
const badCopies = served.flatMap((file) =>
  [
    [".gz", gunzipSync],
    [".br", brotliDecompressSync],
  ]
    .filter(([suffix, unpack]) => {
      try {
        return !unpack(readFileSync(file + suffix)).equals(readFileSync(file));
      } catch {
        return true;
      }
    })
    .map(([suffix]) => relative(folder, file) + suffix)
);
if (badCopies.length) console.log(`precompressed copies missing or not their file: ${badCopies.join(", ")}`);
let ok = gz <= kPayloadBudget;
console.log(
  `payload: ${kb(gz).trim()} gzipped (${kb(br).trim()} brotli), budget ${kb(kPayloadBudget).trim()} gzipped: ` +
    (ok ? "within" : "OVER")
);
ok = ok && badCopies.length === 0;

if (!payloadOnly) {
  const { firstFrame, openPhone } = await import("./browser.mjs");
  const times = [];
  for (let i = 0; i < runs; i++) {
    const phone = await openPhone(folder);
    try {
      await phone.page.goto(phone.url);
      times.push(await firstFrame(phone.page));
    } finally {
      await phone.close();
    }
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const inTime = median <= kFirstFrameBudgetMs;
  console.log(
    `first frame: median ${Math.round(median)} ms over ${runs} loads (from ${Math.round(times[0])} to ` +
      `${Math.round(times[times.length - 1])} ms), budget ${kFirstFrameBudgetMs} ms: ${inTime ? "within" : "OVER"}`
  );
  ok = ok && inTime;
}
process.exit(ok ? 0 : 1);
