// Puts the browser build together in one folder that any static host can serve:
//   node web/tools/assemble.mjs <emscripten output folder> <destination folder>
// It copies the page (web/page) and the three build outputs, writes the outputs' sizes into
// the page's preload links (for its loading bar) and gives the offline worker its version and
// file list. Beside every file it puts the file compressed, NAME.gz (gzip -9) and NAME.br
// (brotli at its best), for hosts that send a precompressed copy instead of compressing on each
// request.
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const kOutputs = { js: "pinbridge-web.js", wasm: "pinbridge-web.wasm", data: "pinbridge-web.data" };

function fail(message) {
  console.error("assemble: " + message);
  process.exit(1);
}

function listFiles(folder, base = folder) {
  const out = [];
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) out.push(...listFiles(path, base));
    else out.push(relative(base, path));
  }
  return out;
}

const [from, to] = process.argv.slice(2);
if (!from || !to) fail("usage: assemble.mjs <build output folder> <destination folder>");
const pageFolder = join(dirname(fileURLToPath(import.meta.url)), "..", "page");
for (const name of Object.values(kOutputs)) {
  try {
    statSync(join(from, name));
  } catch {
    fail(`${join(from, name)} is missing: build the web preset first (cmake --build --preset web)`);
  }
}

// The page asks for the three outputs by the names its preload links give.
const page = readFileSync(join(pageFolder, "index.html"), "utf8");
for (const [part, name] of Object.entries(kOutputs))
  if (!page.includes(`id="game-${part}" href="${name}"`)) fail(`index.html does not preload ${name} as game-${part}`);

rmSync(to, { recursive: true, force: true });
mkdirSync(to, { recursive: true });
const pageFiles = listFiles(pageFolder).filter((f) => f !== "sw.js");
for (const file of pageFiles) {
  mkdirSync(dirname(join(to, file)), { recursive: true });
  copyFileSync(join(pageFolder, file), join(to, file));
}
for (const name of Object.values(kOutputs)) copyFileSync(join(from, name), join(to, name));

// The toolchain writes a random package id into the glue on every link (it is only read by a
// package cache this build does not use); the data file's hash in its place makes two builds
// of the same sources the same files, so returning players download only what changed.
function fixPackageId(glueFile, dataFile) {
  const glue = readFileSync(glueFile, "utf8");
  const ids = glue.match(/"package_uuid":"[0-9a-f-]{36}"/g) || [];
  if (ids.length !== 1) fail(`${glueFile}: expected one package id in the glue, found ${ids.length}`);
  const h = createHash("sha256").update(readFileSync(dataFile)).digest("hex");
  const id = [h.slice(0, 8), h.slice(8, 12), h.slice(12, 16), h.slice(16, 20), h.slice(20, 32)].join("-");
  writeFileSync(glueFile, glue.replace(ids[0], `"package_uuid":"${id}"`));
}
fixPackageId(join(to, kOutputs.js), join(to, kOutputs.data));

// The sizes travel in the page itself: a file of their own would wait behind the big downloads
// for a connection, leaving the bar empty until the end.
let html = page;
for (const [part, name] of Object.entries(kOutputs)) {
  const link = `id="game-${part}" href="${name}"`;
  html = html.replace(link, `${link} data-bytes="${statSync(join(to, name)).size}"`);
}
writeFileSync(join(to, "index.html"), html);

// The version is the content's: the same sources give the same worker, any change a new one.
const files = listFiles(to);
const hash = createHash("sha256");
for (const file of files) hash.update(file + "\0").update(readFileSync(join(to, file)));
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(pageFolder, "sw.js"), "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", files.map((f) => JSON.stringify(f.split("\\").join("/"))).join(", "));
writeFileSync(join(to, "sw.js"), worker);

// Both encoders give the same bytes for the same input (gzip's header carries no time).
for (const file of listFiles(to)) {
  const bytes = readFileSync(join(to, file));
  writeFileSync(join(to, file + ".gz"), gzipSync(bytes, { level: 9 }));
  const brotli = brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  writeFileSync(join(to, file + ".br"), brotli);
}
console.log(
  `assemble: ${basename(to)}/ holds ${files.length + 1} files (each also as .gz and .br), version ${version}`
);
