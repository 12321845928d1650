// The frame rate while playing the first level on the phone (390 x 844 CSS pixels at device
// scale 3) against the same phone at pixel ratio 1, in one browser, alternating:
//   node tests/web/frame-rate.mjs <served folder> [--rounds N] [--seconds S] [--shot FILE]
// Each round loads the game fresh, starts the level, lays a bridge so the hero runs, and counts
// the page's animation frames for S seconds. Prints each round (with the share of the canvas's
// resolution the scene settled at), the medians and their ratio; FILE gets the first round's
// picture at scale 3.
import { kPhone, openPhone } from "./browser.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const rounds = option("--rounds", 3);
const seconds = option("--seconds", 5);
const shotAt = args.indexOf("--shot");
const shot = shotAt >= 0 ? args[shotAt + 1] : null;
const folder = args.find((a, i) => !a.startsWith("--") && !["--rounds", "--seconds", "--shot"].includes(args[i - 1]));
if (!folder || !Number.isInteger(rounds) || rounds < 1 || !(seconds > 0)) {
  console.error("usage: frame-rate.mjs <served folder> [--rounds N] [--seconds S]");
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function probe(page) {
  return page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    const p = window.pinbridgeTest.probe();
    const at = (o) => ({ ...o, x: o.x + r.left, y: o.y + r.top });
    return { pins: p.pins.map(at), buttons: p.buttons.map(at) };
  });
}

async function until(what, page, found, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const seen = found(await probe(page));
    if (seen) return seen;
    if (Date.now() > end) throw new Error(`${what} never showed`);
    await sleep(100);
  }
}

async function touch(cdp, type, point) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x: point.x, y: point.y, id: 1 }],
  });
  await sleep(50);
}

// Frames per second and the 95th percentile of the frame time, from the page's own clock.
async function measure(page) {
  return page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const times = [];
        const step = (t) => {
          times.push(t);
          if (t - times[0] < ms) requestAnimationFrame(step);
          else {
            const gaps = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
            resolve({
              fps: (gaps.length * 1000) / (t - times[0]),
              p95: gaps[Math.floor(gaps.length * 0.95)],
              buffer: `${document.getElementById("canvas").width} x ${document.getElementById("canvas").height}`,
            });
          }
        };
        requestAnimationFrame(step);
      }),
    seconds * 1000
  );
}

async function playRound(browser, url, ratio, shotFile) {
  const context = await browser.newContext({ ...kPhone, deviceScaleFactor: ratio });
  try {
    const page = await context.newPage();
    let scene = "100 %";
    page.on("console", (m) => {
      const drawn = /the scene drawn at (\d+ %)/.exec(m.text());
      if (drawn) scene = drawn[1];
    });
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    await page.waitForFunction(() => typeof window.pinbridgeFirstFrame === "number", null, { timeout: 60000 });
    const start = await until("the Play button", page, (p) => p.buttons.find((b) => b.name === "StartButton"));
    await touch(cdp, "touchStart", start);
    await touch(cdp, "touchEnd", start);
    const pins = await until("the hero's pin", page, (p) => (p.pins.some((q) => q.hero) ? p.pins : null));
    await sleep(1500); // the camera comes to rest
    const now = (await probe(page)).pins;
    const hero = now.find((p) => p.hero) || pins.find((p) => p.hero);
    const free = now.filter((p) => !p.hero && !p.taken);
    const target = free.sort((a, b) => Math.hypot(a.x - hero.x, a.y - hero.y) - Math.hypot(b.x - hero.x, b.y - hero.y))[0];
    if (target) {
      await touch(cdp, "touchStart", hero);
      for (let i = 1; i <= 6; i++)
        await touch(cdp, "touchMove", { x: hero.x + ((target.x - hero.x) * i) / 6, y: hero.y + ((target.y - hero.y) * i) / 6 });
      await touch(cdp, "touchEnd", target);
    }
    const m = await measure(page);
    if (shotFile) await page.screenshot({ path: shotFile });
    return { ...m, scene };
  } finally {
    await context.close();
  }
}

const phone = await openPhone(folder);
const results = { 3: [], 1: [] };
try {
  for (let r = 0; r < rounds; r++) {
    for (const ratio of [3, 1]) {
      const m = await playRound(phone.browser, phone.url, ratio, r === 0 && ratio === 3 ? shot : null);
      results[ratio].push(m);
      console.log(
        `frame rate: round ${r + 1}, pixel ratio ${ratio}: ${m.fps.toFixed(1)} fps, p95 frame ${m.p95.toFixed(1)} ms, drawing buffer ${m.buffer}, scene at ${m.scene}`
      );
    }
  }
} finally {
  await phone.close();
}
const median = (list) => {
  const s = [...list].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
const at3 = median(results[3].map((m) => m.fps));
const at1 = median(results[1].map((m) => m.fps));
console.log(
  `frame rate: median ${at3.toFixed(1)} fps at pixel ratio 3, ${at1.toFixed(1)} at pixel ratio 1: ` +
    `${(at1 / at3).toFixed(2)} times`
);
