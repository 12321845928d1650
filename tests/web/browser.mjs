// Starting the built page in Debian's chromium: a local server on its own port, the browser
// with a phone's screen (390 x 844 CSS pixels at device scale 3, touch), and touches through
// the browser's own input, so the game gets real touch events.
import { chromium } from "playwright-core";
import { startServer } from "../../web/tools/serve.mjs";

export const kPhone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// Headless chromium without a GPU draws WebGL 2 in software (SwiftShader through ANGLE).
const kChromiumArgs = [
  "--disable-gpu",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--autoplay-policy=no-user-gesture-required",
];

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.PB_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: kChromiumArgs,
  });
}

export async function openPhone(folder) {
  const server = await startServer({ root: folder, host: "127.0.0.1", port: 0 });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(`[page ${m.type()}] ${m.text()}`));
  page.on("pageerror", (e) => log.push(`[page error] ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const close = async () => {
    await browser.close().catch(() => {});
    await new Promise((r) => server.close(r));
  };
  return { url, browser, context, page, cdp, log, close };
}

// Resolves once the game has drawn its first frame; the time since navigation, in ms.
export async function firstFrame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => typeof window.pinbridgeFirstFrame === "number", null, {
    timeout: timeoutMs,
    polling: 20,
  });
  return page.evaluate(() => window.pinbridgeFirstFrame);
}
