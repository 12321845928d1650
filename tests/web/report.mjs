// What a phone downloads and how soon the game shows:
//   node tests/web/report.mjs <served folder> [--runs N] [--floor F] [--payload-only | --sends-only]
// Every file of the folder raw, gzip -9 and brotli (what a host that compresses sends; the
// precompressed .gz and .br copies beside them are that, so they are not counted, only checked
// to be there and to unpack to their file). Then, in headless chromium as a phone, on
// localhost: the time from navigation to the first drawn frame of the game and of the smallest
// WebGL 2 page (the floor, folder F, built by the web preset), N loads each (7 unless told),
// alternating, each in a fresh browser context (nothing cached). Then over a slow mobile link
// (1.6 Mbit/s shared, 150 ms per response, gzip -9): a first visit's first frame against the
// time the payload alone needs at that rate, how often each file was sent (the offline copy
// included), a returning visit, and the floor's first visit.
// Exits 1 when the payload is over its budget or a precompressed copy is wrong, the game's
// median first frame on localhost is over 1.3 times the floor's, the slow first visit over 1.25
// times the payload's time, a file was sent twice or the returning visit was sent a file again.
// --sends-only (for the test command, where timings would be flaky) runs only the slow link and
// checks only the sends.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { brotliCompressSync, brotliDecompressSync, constants, gunzipSync, gzipSync } from "node:zlib";

const kPayloadBudget = 560 * 1024;
const kFloorRatioBudget = 1.3;
const kSlowRatioBudget = 1.25;
const kSlowLink = { bytesPerSecond: 1.6e6 / 8, latencyMs: 150 };

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = args[at + 1];
  args.splice(at, 2);
  return value;
};
const runs = Number(option("--runs", "7"));
const floor = option("--floor", "build/web/web-minimal");
const payloadOnly = args.includes("--payload-only");
const sendsOnly = args.includes("--sends-only");
const folder = args.find((a) => !a.startsWith("--"));
if (!folder || !Number.isInteger(runs) || runs < 1) {
  console.error("usage: report.mjs <served folder> [--runs N] [--floor F] [--payload-only | --sends-only]");
  process.exit(2);
}

function listFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? listFiles(path) : [path];
  });
}

const kb = (n) => (n / 1024).toFixed(1).padStart(8) + " KB";
const say = (line) => sendsOnly || console.log(line);
const brotliBest = { params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY } };
let raw = 0;
let gz = 0;
let br = 0;
say("payload".padEnd(34) + "raw".padStart(11) + "gzip -9".padStart(11) + "brotli".padStart(11));
const served = listFiles(folder).filter((f) => !f.endsWith(".gz") && !f.endsWith(".br"));
for (const file of served.sort()) {
  const bytes = readFileSync(file);
  const packed = gzipSync(bytes, { level: 9 }).length;
  // Only the gzip total matters to the slow link; brotli at its best costs seconds.
  const brotli = sendsOnly ? 0 : brotliCompressSync(bytes, brotliBest).length;
  raw += bytes.length;
  gz += packed;
  br += brotli;
  say(relative(folder, file).padEnd(34) + kb(bytes.length) + kb(packed) + kb(brotli));
}
say("total".padEnd(34) + kb(raw) + kb(gz) + kb(br));
// A host sends the precompressed copy in the file's place: each must be there and be the file.
const badCopies = (sendsOnly ? [] : served).flatMap((file) =>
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
if (badCopies.length) say(`precompressed copies missing or not their file: ${badCopies.join(", ")}`);
let ok = sendsOnly || gz <= kPayloadBudget;
say(
  `payload: ${kb(gz).trim()} gzipped (${kb(br).trim()} brotli), budget ${kb(kPayloadBudget).trim()} gzipped: ` +
    (ok ? "within" : "OVER")
);
ok = ok && badCopies.length === 0;

if (!payloadOnly) {
  const { firstFrame, kPhone, launchChromium } = await import("./browser.mjs");
  const { startServer } = await import("../../web/tools/serve.mjs");
  const { startSlowLink } = await import("./slowlink.mjs");
  const ms = (t) => `${Math.round(t)} ms`;
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const spread = (list) => `${ms(Math.min(...list))} to ${ms(Math.max(...list))}`;
  const browser = await launchChromium();
  const instantiated = []; // when the game's code was ready, of each game load
  // One fresh phone (its own profile: no cache, no offline copy) for one load.
  const load = async (url, then) => {
    const context = await browser.newContext(kPhone);
    try {
      const page = await context.newPage();
      await page.goto(url);
      const time = await firstFrame(page);
      const loaded = await page.evaluate(() => performance.getEntriesByName("pinbridge:instantiated")[0]?.startTime);
      if (loaded !== undefined) instantiated.push(loaded);
      if (then) await then(page, time);
      return time;
    } finally {
      await context.close();
    }
  };
  try {
    if (!sendsOnly) await onLocalhost();
    await onSlowLink();
  } finally {
    await browser.close();
  }

  async function onLocalhost() {
    const game = await startServer({ root: folder });
    const least = await startServer({ root: floor });
    const address = (server) => `http://127.0.0.1:${server.address().port}/`;
    const times = { game: [], floor: [] };
    for (let i = 0; i < runs; i++) {
      times.game.push(await load(address(game)));
      times.floor.push(await load(address(least)));
    }
    await new Promise((r) => game.close(r));
    await new Promise((r) => least.close(r));
    const ratio = median(times.game) / median(times.floor);
    const near = ratio <= kFloorRatioBudget;
    console.log(`first frame on localhost, ${runs} loads each, alternating:`);
    const ready = instantiated.length ? `, its code instantiated at ${ms(median(instantiated))}` : "";
    console.log(`  game:  median ${ms(median(times.game))} (${spread(times.game)})${ready}`);
    console.log(`  floor: median ${ms(median(times.floor))} (${spread(times.floor)}), the smallest WebGL 2 page`);
    console.log(`  ratio ${ratio.toFixed(2)}, budget ${kFloorRatioBudget}: ${near ? "within" : "OVER"}`);
    ok = ok && near;
  }

  async function onSlowLink() {
    const rate = `${(kSlowLink.bytesPerSecond * 8) / 1e6} Mbit/s, ${kSlowLink.latencyMs} ms per response`;
    console.log(`slow link (${rate}, gzip -9):`);
    const link = await startSlowLink({ root: folder, ...kSlowLink });
    let atFirstFrame = 0;
    let back = 0;
    let sentAgain = 0;
    const first = await load(link.url, async (page) => {
      atFirstFrame = Object.values(link.counts).reduce((sum, c) => sum + c.bytes, 0);
      // The offline copy is made after the first frame: wait until it is complete.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const before = JSON.parse(JSON.stringify(link.counts));
      await page.reload();
      back = await firstFrame(page);
      const again = Object.entries(link.counts).filter(([path, c]) => c.sent > (before[path]?.sent || 0));
      sentAgain = again.length;
      console.log(
        `  returning visit: first frame ${ms(back)}, ` +
          (again.length ? `sent again: ${again.map(([path]) => path).join(", ")}` : "every file confirmed unchanged (304)")
      );
    });
    await link.close();
    const needs = (1000 * gz) / kSlowLink.bytesPerSecond;
    const slowRatio = first / needs;
    const inTime = slowRatio <= kSlowRatioBudget;
    console.log(
      `  first visit: first frame ${ms(first)}; the payload alone (${kb(gz).trim()}) needs ${ms(needs)}: ` +
        `ratio ${slowRatio.toFixed(2)}, budget ${kSlowRatioBudget}: ${inTime ? "within" : "OVER"}`
    );
    console.log(`  sent before the first frame: ${kb(atFirstFrame).trim()}`);
    const sends = Object.entries(link.counts).sort();
    const twice = sends.filter(([, c]) => c.sent > 1);
    console.log(
      "  sent whole / confirmed (304), first visit, offline copy and returning visit: " +
        sends.map(([path, c]) => `${path} ${c.sent}/${c.confirmed}`).join(", ")
    );
    console.log(`  files sent twice: ${twice.length ? twice.map(([path]) => path).join(", ") : "none"}`);
    ok = ok && (sendsOnly || inTime) && twice.length === 0 && sentAgain === 0;
    if (sendsOnly) return;
    const floorLink = await startSlowLink({ root: floor, ...kSlowLink });
    console.log(`  floor: first visit ${ms(await load(floorLink.url))}`);
    await floorLink.close();
  }
}
process.exit(ok ? 0 : 1);
