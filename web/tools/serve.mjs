// A small static file server for the browser build (no packages needed):
//   node web/tools/serve.mjs <folder> [--host H] [--port P]
// Serves only the regular files inside <folder> (GET and HEAD; a link only when its target is
// inside too), with the types browsers insist on (application/wasm for streaming compilation,
// the manifest's own type). It keeps answering whatever is asked and whatever happens to the
// files meanwhile. Every file is sent with `no-cache` and a validator of its content, so a
// browser asks each time and an unchanged file costs a 304 only, even after a rebuild.
import { createHash } from "node:crypto";
import { constants, statSync } from "node:fs";
import { open, realpath } from "node:fs/promises";
import { createServer } from "node:http";
import { networkInterfaces } from "node:os";
import { extname, join, resolve, sep } from "node:path";
import { pipeline } from "node:stream";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

const kReasons = { 400: "bad request", 403: "forbidden", 404: "not found", 500: "cannot read" };

// A refusal the request earned, answered with its status.
class Refused extends Error {
  constructor(status) {
    super(kReasons[status]);
    this.status = status;
  }
}

// What a failed file call means for the one asking.
function statusOf(error) {
  if (error instanceof Refused) return error.status;
  switch (error.code) {
    case "ENOENT":
    case "ENOTDIR":
    case "ENAMETOOLONG":
      return 404;
    case "EACCES":
    case "EPERM":
    case "ELOOP":
      return 403;
    default:
      return 500;
  }
}

function inside(folder, path) {
  return path === folder || path.startsWith(folder + sep);
}

// The request's path inside root, as asked (links not yet followed); refuses what cannot name
// a file there.
function askedFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(url.split("?")[0].split("#")[0]);
  } catch {
    throw new Refused(400);
  }
  if (path.includes("\0")) throw new Refused(400);
  const file = resolve(root, "." + path);
  if (!inside(root, file)) throw new Refused(403);
  return file;
}

// Opens the file a request names: its real path (every link followed) must stay inside the
// folder's real path, it is opened without following a link and without blocking (a FIFO or a
// device never hangs the server), and only a regular file is served; a folder serves its
// index.html. Resolves to the open handle, its stat and its name inside the folder.
async function openServed(root, url) {
  const realRoot = await realpath(root);
  let file = askedFor(resolve(root), url);
  for (let depth = 0; depth < 2; depth++) {
    const real = await realpath(file);
    if (!inside(realRoot, real)) throw new Refused(403);
    const handle = await open(real, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
    let keep = false;
    try {
      const stat = await handle.stat();
      if (stat.isFile()) {
        keep = true;
        return { handle, stat, name: real.slice(realRoot.length) };
      }
      if (!stat.isDirectory() || depth > 0) throw new Refused(403);
      file = join(real, "index.html");
    } finally {
      if (!keep) await handle.close().catch(() => {});
    }
  }
  throw new Refused(404);
}

// The ETag is a hash of the content, so a rebuild that writes the same bytes keeps it (a
// size-and-time tag would change with every copy). Hashes are kept per file while its inode,
// size and times stay the same; the table is emptied when it grows past what a folder holds.
const kTagsKept = 1000;
const tags = new Map();

async function contentTag(handle, stat) {
  const key = `${stat.dev}:${stat.ino}`;
  const stamp = `${stat.size}:${stat.mtimeMs}:${stat.ctimeMs}`;
  const kept = tags.get(key);
  if (kept && kept.stamp === stamp) return kept.tag;
  const hash = createHash("sha256");
  const buffer = Buffer.alloc(64 * 1024);
  for (let at = 0; at < stat.size; ) {
    const { bytesRead } = await handle.read(buffer, 0, Math.min(buffer.length, stat.size - at), at);
    if (bytesRead === 0) break;
    hash.update(buffer.subarray(0, bytesRead));
    at += bytesRead;
  }
  const tag = `"${hash.digest("base64url").slice(0, 22)}"`;
  if (tags.size >= kTagsKept) tags.clear();
  tags.set(key, { stamp, tag });
  return tag;
}

// Whether the browser's copy is still this one: If-None-Match when sent, else If-Modified-Since.
function unchanged(request, tag, modified) {
  const match = request.headers["if-none-match"];
  if (match !== undefined) return match.split(",").some((t) => t.trim().replace(/^W\//, "") === tag || t.trim() === "*");
  const since = Date.parse(request.headers["if-modified-since"] || "");
  return Number.isFinite(since) && Math.floor(modified / 1000) <= Math.floor(since / 1000);
}

function refuse(response, status) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  response
    .writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "X-Content-Type-Options": "nosniff" })
    .end(kReasons[status] + "\n");
}

// Every request is answered (with the file, or 400, 403, 404, 405 or 500) and none can end the
// server: files vanish while a build is replaced, and anyone on the network may ask anything.
async function answer(root, request, response, log) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  let served;
  try {
    served = await openServed(root, request.url || "/");
  } catch (error) {
    const status = statusOf(error);
    if (log) console.log(`${request.method} ${request.url} ${status}`);
    refuse(response, status);
    return;
  }
  const { handle, stat, name } = served;
  let tag;
  try {
    tag = await contentTag(handle, stat);
  } catch (error) {
    await handle.close().catch(() => {});
    const status = statusOf(error);
    if (log) console.log(`${request.method} ${request.url} ${status}`);
    refuse(response, status);
    return;
  }
  const validators = {
    // Asked again at every use, so a new build shows on the next load; unchanged, it is a 304.
    "Cache-Control": "no-cache",
    ETag: tag,
    "Last-Modified": new Date(stat.mtimeMs).toUTCString(),
  };
  if (unchanged(request, tag, stat.mtimeMs)) {
    await handle.close().catch(() => {});
    if (log) console.log(`${request.method} ${request.url} 304`);
    response.writeHead(304, validators).end();
    return;
  }
  if (log) console.log(`${request.method} ${request.url} 200`);
  response.writeHead(200, {
    "Content-Type": kTypes[extname(name)] || "application/octet-stream",
    "Content-Length": stat.size,
    ...validators,
    "X-Content-Type-Options": "nosniff",
  });
  if (request.method === "HEAD") {
    await handle.close().catch(() => {});
    response.end();
    return;
  }
  // A read that fails half way (the file cut short, a disk error) ends this response only; the
  // handle is closed either way.
  pipeline(handle.createReadStream({ start: 0, autoClose: true }), response, (error) => {
    if (error) response.destroy();
  });
}

export function startServer({ root, host = "127.0.0.1", port = 0, log = false }) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    answer(base, request, response, log).catch(() => refuse(response, 500));
  });
  // A client that sends garbage or goes away mid-request ends its own connection only.
  server.on("clientError", (_error, socket) => {
    if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
    else socket.destroy();
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      server.off("error", reject);
      server.on("error", (error) => console.error(`serve: ${error.message}`));
      resolvePromise(server);
    });
  });
}

function lanAddresses() {
  const out = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || []) if (a.family === "IPv4" && !a.internal) out.push(a.address);
  return out;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    if (i < 0) return fallback;
    const value = args[i + 1];
    args.splice(i, 2);
    return value;
  };
  const host = option("--host", "0.0.0.0");
  const portGiven = args.includes("--port");
  const port = Number(option("--port", "8080"));
  const root = args[0];
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: serve.mjs <folder> [--host H] [--port P]");
    process.exit(2);
  }
  try {
    statSync(join(root, "index.html"));
  } catch {
    console.error(`serve: ${root} has no index.html: build it first (scripts/web)`);
    process.exit(1);
  }
  // Without --port, a taken 8080 moves on to the next free one of a few.
  const listen = async () => {
    for (let p = port; ; p++) {
      try {
        return await startServer({ root, host, port: p });
      } catch (error) {
        if (portGiven || error.code !== "EADDRINUSE" || p >= port + 10) throw error;
      }
    }
  };
  listen().then(
    (server) => {
      const bound = server.address().port;
      console.log(`serve: Pin Bridge at http://localhost:${bound}/`);
      if (host === "0.0.0.0")
        for (const a of lanAddresses()) console.log(`serve: on a phone in the same network: http://${a}:${bound}/`);
      console.log("serve: Ctrl+C stops it");
    },
    (error) => {
      console.error(`serve: cannot listen on ${host}:${port}: ${error.message} (--port P picks another)`);
      process.exit(1);
    }
  );
}
