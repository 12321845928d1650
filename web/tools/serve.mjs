// A small static file server for the browser build (no packages needed):
//   node web/tools/serve.mjs <folder> [--host H] [--port P]
// Serves only the files inside <folder> (GET and HEAD), with the types browsers insist on
// (application/wasm for streaming compilation, the manifest's own type).
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { networkInterfaces } from "node:os";
import { extname, join, resolve, sep } from "node:path";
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

// The file a request path names inside root, or null when it names nothing there.
function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split("?")[0].split("#")[0]);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  let file = resolve(root, "." + path);
  if (file !== root && !file.startsWith(root + sep)) return null;
  try {
    if (statSync(file).isDirectory()) file = join(file, "index.html");
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

export function startServer({ root, host = "127.0.0.1", port = 0, log = false }) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = fileFor(base, request.url || "/");
    if (log) console.log(`${request.method} ${request.url} ${file ? 200 : 404}`);
    if (!file) {
      response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
      return;
    }
    const name = file.slice(base.length);
    response.writeHead(200, {
      "Content-Type": kTypes[extname(file)] || "application/octet-stream",
      "Content-Length": statSync(file).size,
      // The page and the worker are checked each time, so a new build is picked up at once.
      "Cache-Control": /(index\.html|sw\.js|build\.json)$/.test(name) ? "no-cache" : "max-age=60",
      "X-Content-Type-Options": "nosniff",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolvePromise(server));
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
