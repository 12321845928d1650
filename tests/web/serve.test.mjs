// The local web server as a phone on the network meets it: every request answered with the
// right status, nothing outside its folder served (through links, climbing paths or a link
// swapped in while it runs), and still up after 1,000 requests while its files are renamed
// away and back. The server runs as its own process, as `scripts/web --serve` starts it (as
// an unprivileged user when the test runs as root, so a file without read permission is one).
//   node tests/web/serve.test.mjs
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, chownSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { rename, symlink, unlink } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const kServer = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "web", "tools", "serve.mjs");
const kSecret = "the secret outside the served folder";
const kNobody = 65534;

const top = mkdtempSync(join(tmpdir(), "pb-serve-"));
const folder = join(top, "site");
const outside = join(top, "outside");
const big = Buffer.alloc(512 * 1024, "b"); // long enough to be read in many chunks
const script = "console.log('a');\n";
let server;
let port;

function makeFolder() {
  mkdirSync(join(folder, "sub"), { recursive: true });
  mkdirSync(join(folder, "empty"));
  mkdirSync(outside);
  writeFileSync(join(outside, "secret.txt"), kSecret);
  writeFileSync(join(folder, "index.html"), "<!doctype html>home\n");
  writeFileSync(join(folder, "sub", "index.html"), "sub home\n");
  writeFileSync(join(folder, "a.js"), script);
  writeFileSync(join(folder, "big.data"), big);
  writeFileSync(join(folder, "locked.js"), "locked\n");
  chmodSync(join(folder, "locked.js"), 0o000);
  symlinkSync("a.js", join(folder, "inside.js"));
  symlinkSync(join(outside, "secret.txt"), join(folder, "leak.txt"));
  symlinkSync(outside, join(folder, "out"));
  execFileSync("mkfifo", [join(folder, "pipe.data")]);
  if (process.getuid() === 0) {
    // Root reads any file; the server runs as nobody so the locked file is unreadable to it.
    for (const path of [top, folder, join(folder, "sub"), join(folder, "empty"), outside])
      chmodSync(path, 0o777);
    chownSync(folder, kNobody, kNobody);
  }
}

// One request on a raw path (no URL clean-up on the way), answered with status, headers, body.
function ask(path, method = "GET", headers = {}) {
  return new Promise((resolve, reject) => {
    const r = request({ host: "127.0.0.1", port, path, method, headers, agent: false }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () =>
        resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) })
      );
      response.on("error", reject);
    });
    r.on("error", reject);
    r.end();
  });
}

before(async () => {
  makeFolder();
  const asNobody = process.getuid() === 0 ? { uid: kNobody, gid: kNobody } : {};
  server = spawn(process.execPath, [kServer, folder, "--host", "127.0.0.1", "--port", "0"], {
    stdio: ["ignore", "pipe", "pipe"],
    ...asNobody,
  });
  server.stderr.setEncoding("utf8");
  server.stderr.on("data", (text) => process.stderr.write(`[server] ${text}`));
  port = await new Promise((resolve, reject) => {
    let out = "";
    server.stdout.setEncoding("utf8");
    server.stdout.on("data", (text) => {
      out += text;
      const found = /localhost:(\d+)\//.exec(out);
      if (found) resolve(Number(found[1]));
    });
    server.once("exit", (code) => reject(new Error(`the server exited at start (${code})`)));
  });
});

after(() => {
  server?.kill();
  rmSync(top, { recursive: true, force: true });
});

function alive() {
  assert.equal(server.exitCode, null, "the server exited");
  assert.equal(server.signalCode, null, "the server was killed");
}

test("each kind of request gets its answer and nothing outside the folder is served", async () => {
  const cases = [
    // path, method, status, what the body holds or the caching it is sent with
    ["/", "GET", 200, { body: "<!doctype html>home\n", cache: "no-cache", type: /^text\/html/ }],
    ["/a.js?v=1#x", "GET", 200, { body: script, cache: "no-cache", type: /^text\/javascript/ }],
    ["/a.js", "HEAD", 200, { body: "", length: String(script.length) }],
    ["/inside.js", "GET", 200, { body: script }], // a link that stays inside
    ["/sub", "GET", 200, { body: "sub home\n" }],
    ["/sub/", "GET", 200, { body: "sub home\n" }],
    ["/big.data", "GET", 200, { length: String(big.length), type: /^application\/octet-stream/ }],
    ["/empty/", "GET", 404, {}],
    ["/missing.js", "GET", 404, {}],
    ["/a.js/more", "GET", 404, {}],
    ["/leak.txt", "GET", 403, {}], // a link to a file outside
    ["/out/secret.txt", "GET", 403, {}], // through a linked folder outside
    ["/pipe.data", "GET", 403, {}], // a FIFO: refused at once, never waited on
    ["/locked.js", "GET", 403, {}],
    ["/../outside/secret.txt", "GET", 403, {}],
    ["/..%2foutside%2fsecret.txt", "GET", 403, {}],
    ["/%2e%2e/outside/secret.txt", "GET", 403, {}],
    ["/%", "GET", 400, {}],
    ["/a%00.js", "GET", 400, {}],
    ["/a.js", "POST", 405, {}],
  ];
  for (const [path, method, status, want] of cases) {
    const got = await ask(path, method);
    const what = `${method} ${path}`;
    assert.equal(got.status, status, what);
    assert.ok(!got.body.toString().includes(kSecret), `${what} served the secret`);
    if (want.body !== undefined) assert.equal(got.body.toString(), want.body, what);
    if (want.cache) assert.equal(got.headers["cache-control"], want.cache, what);
    if (want.type) assert.match(got.headers["content-type"], want.type, what);
    if (want.length) assert.equal(got.headers["content-length"], want.length, what);
    if (status === 200) assert.equal(got.headers["x-content-type-options"], "nosniff", what);
  }
  alive();
});

test("a browser's copy is confirmed with a 304 while the content is the same, even rewritten", async () => {
  const first = await ask("/a.js");
  const tag = first.headers.etag;
  const modified = first.headers["last-modified"];
  assert.ok(tag && modified, "validators sent");
  const cases = [
    // what the browser sends, the status, why
    [{ "if-none-match": tag }, 304, "the same tag"],
    [{ "if-none-match": `"other", W/${tag}` }, 304, "the tag in a list, weak"],
    [{ "if-none-match": '"other"' }, 200, "another tag"],
    [{ "if-none-match": '"other"', "if-modified-since": modified }, 200, "the tag decides over the date"],
    [{ "if-modified-since": modified }, 304, "not modified since"],
    [{ "if-modified-since": new Date(Date.parse(modified) - 10000).toUTCString() }, 200, "modified since"],
  ];
  for (const [headers, status, why] of cases) {
    const got = await ask("/a.js", "GET", headers);
    assert.equal(got.status, status, why);
    assert.equal(got.headers.etag, tag, why);
    assert.equal(got.headers["cache-control"], "no-cache", why);
    assert.equal(got.body.toString(), status === 304 ? "" : script, why);
  }
  // A rebuild copies the same bytes anew: the tag stays. Changed bytes give a new tag.
  const at = join(folder, "a.js");
  writeFileSync(at + ".new", script);
  await rename(at + ".new", at);
  assert.equal((await ask("/a.js", "GET", { "if-none-match": tag })).status, 304, "the same bytes rewritten");
  writeFileSync(at + ".new", "console.log('b');\n");
  await rename(at + ".new", at);
  const changed = await ask("/a.js", "GET", { "if-none-match": tag });
  assert.equal(changed.status, 200, "changed bytes");
  assert.notEqual(changed.headers.etag, tag);
  writeFileSync(at + ".new", script);
  await rename(at + ".new", at);
  alive();
});

test("1,000 requests while files are renamed away and back leave it answering", async () => {
  const names = ["/big.data", "/a.js", "/index.html", "/leak.txt", "/locked.js", "/sub/"];
  let done = false;
  let turns = 0;
  // Renames files and the folder itself away and back, puts a link to the secret at a served
  // name for a moment, and takes the read permission from a served file and gives it back.
  const churn = (async () => {
    const at = (name) => join(folder, name);
    while (!done) {
      await rename(at("big.data"), at("big.data.away"));
      await rename(at("a.js"), at("a.js.away"));
      await symlink(join(outside, "secret.txt"), at("a.js"));
      chmodSync(at("index.html"), 0o000);
      await new Promise((r) => setImmediate(r));
      await unlink(at("a.js"));
      await rename(at("a.js.away"), at("a.js"));
      await rename(at("big.data.away"), at("big.data"));
      chmodSync(at("index.html"), 0o644);
      await rename(at("sub"), at("sub.away"));
      await new Promise((r) => setImmediate(r));
      await rename(at("sub.away"), at("sub"));
      // A rebuild replaces the whole folder.
      await rename(folder, folder + ".away");
      await new Promise((r) => setImmediate(r));
      await rename(folder + ".away", folder);
      turns++;
    }
  })();

  const statuses = new Map();
  const kRequests = 1000;
  const kAtOnce = 16;
  let next = 0;
  const worker = async () => {
    while (next < kRequests) {
      const path = names[next++ % names.length];
      const got = await ask(path);
      const what = `GET ${path}`;
      assert.ok(!got.body.toString().includes(kSecret), `${what} served the secret`);
      assert.ok([200, 403, 404].includes(got.status), `${what}: ${got.status}`);
      if (got.status === 200 && path === "/big.data") assert.ok(got.body.equals(big), `${what}: a whole copy`);
      if (got.status === 200 && path === "/a.js") assert.equal(got.body.toString(), script, what);
      const key = `${path} ${got.status}`;
      statuses.set(key, (statuses.get(key) || 0) + 1);
    }
  };
  try {
    await Promise.all(Array.from({ length: kAtOnce }, worker));
  } finally {
    done = true;
    await churn;
  }
  console.log(`serve: ${kRequests} requests over ${turns} rounds of renames: ` +
    [...statuses].sort().map(([k, n]) => `${k} x${n}`).join(", "));
  assert.ok(turns > 0, "the files were never renamed");
  assert.ok(statuses.get("/big.data 200") > 0, "the big file was never served whole");
  alive();
  assert.equal((await ask("/")).status, 200, "still answering afterwards");
});
