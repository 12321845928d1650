// The browser build on a phone: loads, draws, shows the menu filling the screen upright and
// sideways with finger-sized controls and no testers' controls (the console only with
// ?console), lays no bridge for a drag the system cancelled, plays the first tutorial to a win
// with touch drags, keeps the progress and the sound switch across reloads, lets only one tab
// play on the stored progress, and starts again offline.
//   node tests/web/browser.test.mjs <served folder> [<screenshot file>]
import { mkdirSync } from "node:fs";
import { dirname } from "node:path";
import { firstFrame, kPhone, openPhone } from "./browser.mjs";

const [folder, shot = "build/browser-test/in-play.png"] = process.argv.slice(2);
if (!folder) {
  console.error("usage: browser.test.mjs <served folder> [<screenshot file>]");
  process.exit(2);
}
const kStoreKey = "pinbridge:/data";
const kLevelSeconds = 120; // game time runs slower than real time when frames are slow

let phone;
function check(condition, what) {
  if (!condition) throw new Error(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function probe() {
  const { page } = phone;
  const [p, box] = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [window.pinbridgeTest.probe(), { x: r.left, y: r.top }];
  });
  const at = (o) => ({ ...o, x: o.x + box.x, y: o.y + box.y });
  return { pins: p.pins.map(at), buttons: p.buttons.map(at) };
}

// Two frames of the page, so the game samples what was sent before the next touch.
async function frames(n = 2) {
  await phone.page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : resolve());
        step(count);
      }),
    n
  );
}

async function touch(type, point) {
  await phone.cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x: point.x, y: point.y, id: 1 }],
  });
}

// The system takes the finger (touchCancel): what was under it is not released on.
async function cancelTouch() {
  await phone.cdp.send("Input.dispatchTouchEvent", { type: "touchCancel", touchPoints: [] });
}

async function tap(point) {
  await touch("touchStart", point);
  await frames();
  await touch("touchEnd", point);
  await frames();
}

async function drag(from, to) {
  await touch("touchStart", from);
  await frames();
  const kSteps = 6;
  for (let i = 1; i <= kSteps; i++) {
    const t = i / kSteps;
    await touch("touchMove", { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
    await frames(1);
  }
  await frames();
  await touch("touchEnd", to);
  await frames();
}

async function stored() {
  const raw = await phone.page.evaluate((key) => localStorage.getItem(key), kStoreKey);
  if (!raw) return null;
  const prefs = JSON.parse(JSON.parse(raw).files["prefs.json"] || "{}");
  return { ints: prefs.ints || {}, floats: prefs.floats || {} };
}

async function button(name, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const found = (await probe()).buttons.find((b) => b.name === name);
    if (found) return found;
    if (Date.now() > until) throw new Error(`no "${name}" button on screen`);
    await sleep(100);
  }
}

// Controls only testers may see: the console's open button and everything on its panel.
const kTesterControls = /Console|Break|Reload/;
const kFingerCss = 44;

// The menu at the page's current size: the canvas fills the viewport, Play is there, and
// every button a tap would press is a player's and a finger wide on its short side.
async function checkMenu(what) {
  const { page } = phone;
  const viewport = page.viewportSize();
  await button("StartButton");
  const canvas = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { width: r.width, height: r.height };
  });
  check(
    Math.abs(canvas.width - viewport.width) <= 1 && Math.abs(canvas.height - viewport.height) <= 1,
    `${what}: the canvas is ${canvas.width} x ${canvas.height} on a ${viewport.width} x ${viewport.height} screen`
  );
  const { buttons } = await probe();
  for (const b of buttons) {
    check(!kTesterControls.test(b.name), `${what}: a tester's control "${b.name}" is on screen`);
    check(
      Math.min(b.w, b.h) >= kFingerCss,
      `${what}: "${b.name}" is ${b.w} x ${b.h} CSS px, under a finger's ${kFingerCss}`
    );
  }
  const sizes = buttons.map((b) => `${b.name} ${Math.round(b.w)}x${Math.round(b.h)}`).join(", ");
  console.log(`browser: menu ${what} (${viewport.width} x ${viewport.height}): ${sizes}`);
  const shot = `build/browser-test/menu-${what}.png`;
  mkdirSync(dirname(shot), { recursive: true });
  await page.screenshot({ path: shot });
}

// Turns the phone: the page lays the canvas out again and the game follows a frame later.
async function turn(width, height) {
  await phone.page.setViewportSize({ width, height });
  await frames(4);
}

async function load(what) {
  const ms = await firstFrame(phone.page);
  console.log(`browser: ${what}: first frame ${Math.round(ms)} ms after navigation`);
}

// The pins once the camera has come to rest, as a player's drag would wait for.
async function restingPins(timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const { pins } = await probe();
    await sleep(150);
    const again = (await probe()).pins;
    const still = again.length === pins.length && again.every((p, i) => Math.hypot(p.x - pins[i].x, p.y - pins[i].y) < 1);
    if (still && pins.some((p) => p.hero)) return pins;
    check(Date.now() < until, "the level never came to rest");
  }
}

// A drag from the hero's pin onto another that the system takes mid-way lays no bridge: the
// hero stays on its pin and the pin stays free.
async function checkCancelledDrag() {
  const pins = await restingPins();
  const hero = pins.find((p) => p.hero);
  const distance = (p) => Math.hypot(p.x - hero.x, p.y - hero.y);
  const target = pins.filter((p) => !p.hero && !p.taken).sort((a, b) => distance(a) - distance(b))[0];
  check(target, "no free pin to drag to");
  await touch("touchStart", hero);
  await frames();
  const kSteps = 6;
  for (let i = 1; i <= kSteps; i++) {
    const t = i / kSteps;
    await touch("touchMove", { x: hero.x + (target.x - hero.x) * t, y: hero.y + (target.y - hero.y) * t });
    await frames(1);
  }
  await frames();
  await cancelTouch();
  // A bridge laid would send the hero running within a few frames; watch for a second.
  const until = Date.now() + 1000;
  while (Date.now() < until) {
    await frames(2);
    const now = (await probe()).pins;
    const stands = now.find((p) => p.hero);
    check(stands && Math.hypot(stands.x - hero.x, stands.y - hero.y) < 4, "the hero left its pin after a cancelled drag");
    check(!now.some((p) => p.taken && Math.hypot(p.x - target.x, p.y - target.y) < 4), "the pin was taken after a cancelled drag");
  }
  console.log("browser: a drag the system cancelled laid no bridge; the hero stays");
}

// A second tab on the same stored progress says so and never starts the game; once the first
// closes, it starts.
async function checkSecondTab() {
  const { context, url } = phone;
  const second = await context.newPage();
  second.on("console", (m) => phone.log.push(`[second tab ${m.type()}] ${m.text()}`));
  second.on("pageerror", (e) => phone.log.push(`[second tab error] ${e.message}`));
  await second.goto(url);
  await second.waitForFunction(() => !document.getElementById("message").hidden, null, { timeout: 20000 });
  await sleep(1000);
  const seen = await second.evaluate(() => ({
    text: document.querySelector("#message .text").textContent,
    started: typeof window.Module !== "undefined" || !!document.querySelector('script[src*="pinbridge-web"]'),
  }));
  check(seen.text === "Pin Bridge is already open in another tab. Close it there to play here.", `second tab: "${seen.text}"`);
  check(!seen.started, "the second tab started the game");
  const shotOfSecond = "build/browser-test/second-tab.png";
  mkdirSync(dirname(shotOfSecond), { recursive: true });
  await second.screenshot({ path: shotOfSecond });
  console.log(`browser: a second tab says the game is open in another and starts nothing (${shotOfSecond})`);

  // Where the browser offers no Web Locks (plain http from another machine, as a phone on
  // the network loads it), the tabs ask each other on a channel: of two opened at once one
  // plays, and a third opened later is told too.
  const unlocked = await phone.browser.newContext(kPhone);
  await unlocked.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, "locks", { value: undefined });
  });
  const tabs = [await unlocked.newPage(), await unlocked.newPage()];
  await Promise.all(tabs.map((tab) => tab.goto(url)));
  const outcome = async (tab) => {
    await tab.waitForFunction(
      () => typeof window.pinbridgeFirstFrame === "number" || !document.getElementById("message").hidden,
      null,
      { timeout: 60000 }
    );
    return tab.evaluate(() => ({
      locks: navigator.locks !== undefined,
      plays: typeof window.Module !== "undefined",
      text: document.getElementById("message").hidden ? "" : document.querySelector("#message .text").textContent,
    }));
  };
  await Promise.all(tabs.map(outcome));
  await sleep(1000);
  tabs.push(await unlocked.newPage());
  await tabs[2].goto(url);
  await outcome(tabs[2]);
  await sleep(1000);
  const seenWithout = await Promise.all(tabs.map(outcome));
  check(!seenWithout.some((t) => t.locks), "the page still sees Web Locks");
  const playing = seenWithout.filter((t) => t.plays).length;
  check(playing === 1, `without Web Locks ${playing} of three tabs play`);
  check(!seenWithout[2].plays, "without Web Locks the tab opened later plays");
  for (const t of seenWithout.filter((t) => !t.plays))
    check(t.text === seen.text, `a tab without Web Locks: "${t.text}"`);
  await unlocked.close();
  console.log("browser: without Web Locks, of two tabs opened at once one plays, and a later one is told too");

  await phone.page.close();
  phone.page = second;
  phone.cdp = await context.newCDPSession(second);
  await load("second tab, once the first closed");
  await button("StartButton");
  check(await second.evaluate(() => document.getElementById("message").hidden), "the message stays over the game");
  console.log("browser: once the first tab closed, the second starts the game");
}

// Plays the level on screen: from the hero's pin to the nearest pin not yet taken, until the
// stored level number passes `level`.
async function playLevel(level) {
  const until = Date.now() + kLevelSeconds * 1000;
  let moves = 0;
  let shotTaken = false;
  for (;;) {
    const now = await stored();
    if (now && (now.ints.level_num || 0) > level) {
      check(shotTaken, "the hero was never seen crossing a bridge");
      return moves;
    }
    check(Date.now() < until, `level ${level} not won after ${kLevelSeconds} s (${moves} drags)`);
    // Drags start once the camera has come to rest, as a player's would.
    const { pins } = await probe();
    await sleep(150);
    const again = (await probe()).pins;
    const hero = pins.find((p) => p.hero);
    const targets = pins.filter((p) => !p.hero && !p.taken);
    const still = again.length === pins.length && again.every((p, i) => Math.hypot(p.x - pins[i].x, p.y - pins[i].y) < 1);
    if (!hero || targets.length === 0 || !still) {
      await sleep(100);
      continue;
    }
    const distance = (p) => Math.hypot(p.x - hero.x, p.y - hero.y);
    targets.sort((a, b) => distance(a) - distance(b));
    await drag(hero, targets[0]);
    moves++;
    // The hero runs over and fights; the next drag waits until it stands on a new pin.
    const waitUntil = Date.now() + 20000;
    for (;;) {
      const next = (await probe()).pins.find((p) => p.hero);
      if (!next && !shotTaken) {
        // On its way over the bridge: the picture of the level in play.
        mkdirSync(dirname(shot), { recursive: true });
        await phone.page.screenshot({ path: shot });
        console.log(`browser: screenshot of the level in play: ${shot}`);
        shotTaken = true;
      }
      if (next && Math.hypot(next.x - hero.x, next.y - hero.y) > 4) break;
      if ((await stored())?.ints.level_num > level || Date.now() > waitUntil) break;
      await sleep(100);
    }
  }
}

// The game's log lines reach the console at their own level, so its filters tell warnings and
// errors from the rest. Counts the game's lines (tagged "[type] ") by console type from now on;
// the returned function stops counting and checks them.
const kConsoleTypeOfTag = { log: "log", warning: "warning", error: "error", assert: "error", exception: "error" };
function countConsoleLevels(page) {
  const seen = {};
  const wrong = [];
  const listener = (m) => {
    const tag = /^\[(\w+)\] /.exec(m.text())?.[1];
    if (!Object.hasOwn(kConsoleTypeOfTag, tag)) return;
    seen[m.type()] = (seen[m.type()] || 0) + 1;
    if (m.type() !== kConsoleTypeOfTag[tag]) wrong.push(`console.${m.type()}: ${m.text()}`);
  };
  page.on("console", listener);
  return async () => {
    // A lost graphics context is a warning, its return a plain line.
    await page.evaluate(async () => {
      const gl = document.getElementById("canvas").getContext("webgl2");
      const lose = gl.getExtension("WEBGL_lose_context");
      lose.loseContext();
      await new Promise((r) => setTimeout(r, 200));
      lose.restoreContext();
      await new Promise((r) => setTimeout(r, 200));
    });
    await frames(4);
    page.off("console", listener);
    const counts = Object.entries(seen).map(([type, n]) => `${n} ${type}`).join(", ");
    check(wrong.length === 0, `game lines at the wrong console level: ${wrong.join("; ")}`);
    check(seen.log > 0 && seen.warning > 0, `game lines by console type: ${counts || "none"}`);
    check(!seen.error, `errors in the console during the level: ${counts}`);
    console.log(`browser: the game's console lines over the level and a lost context, by type: ${counts}`);
  };
}

async function main() {
  phone = await openPhone(folder);
  const { page } = phone;
  await page.goto(phone.url);
  await load("fresh start");
  check((await stored()) === null || ((await stored()).ints.level_num || 0) === 0, "a fresh browser starts at level 0");

  await checkMenu("upright");
  await turn(kPhone.viewport.height, kPhone.viewport.width);
  await checkMenu("sideways");
  await turn(kPhone.viewport.width, kPhone.viewport.height);

  const checkConsoleLevels = countConsoleLevels(page);
  await tap(await button("StartButton"));
  await checkCancelledDrag();
  const moves = await playLevel(0);
  console.log(`browser: the first tutorial won with ${moves} touch drags`);
  await checkConsoleLevels();

  await page.reload();
  await load("after the win");
  const afterWin = await stored();
  check(afterWin && afterWin.ints.level_num === 1, `level number after reload: ${afterWin?.ints.level_num}`);
  console.log("browser: after a reload the level number is 1");

  await tap(await button("MusicOn"));
  await button("MusicOff");
  await page.reload();
  await load("after switching the sound off");
  await button("MusicOff");
  check(!(await probe()).buttons.some((b) => b.name === "MusicOn"), "the sound is on again after a reload");
  console.log("browser: the sound stays off across a reload");

  // Testers ask for the console in the address.
  await page.goto(phone.url + "?console");
  await load("with ?console");
  await button("ConsoleOpenButton");
  console.log("browser: with ?console the testers' console button is on screen");
  await page.goto(phone.url);
  await load("without ?console");
  await button("StartButton");
  check(!(await probe()).buttons.some((b) => b.name === "ConsoleOpenButton"), "the console's button without ?console");

  await checkSecondTab();

  // Once loaded, it plays without a network: the offline copy answers.
  await phone.page.evaluate(() => navigator.serviceWorker.ready);
  await phone.context.setOffline(true);
  await phone.page.reload();
  await load("offline");
  await button("StartButton");
  console.log("browser: offline, the page loads from its offline copy and the game starts");
}

main().then(
  async () => {
    await phone.close();
    console.log("browser: all checks passed");
  },
  async (error) => {
    console.error(`browser: FAILED: ${error.message}`);
    if (phone) {
      console.error(phone.log.slice(-40).join("\n"));
      await phone.page.screenshot({ path: shot.replace(/\.png$/, "-failed.png") }).catch(() => {});
      await phone.close();
    }
    process.exit(1);
  }
);
