// A slow mobile link in front of the local server: every response waits its latency, then all
// of them share one rate, their bodies gzip -9 (what a host that compresses sends). It counts
// what it sends of each file, whole (200) or confirmed (304).
import { request as ask, createServer } from "node:http";
import { gzipSync } from "node:zlib";
import { startServer } from "../../web/tools/serve.mjs";

const kTickMs = 4;
const kPacketBytes = 1460;

// One rate shared by every body in flight, handed out a packet at a time in turn.
class Link {
  constructor(bytesPerSecond) {
    this.rate = bytesPerSecond;
    this.sending = [];
    this.credit = 0;
    this.next = 0; // whose turn it is, kept across ticks
    this.timer = null;
  }

  send(response, body) {
    return new Promise((done) => {
      this.sending.push({ response, body, at: 0, done });
      if (!this.timer) {
        this.last = performance.now();
        this.timer = setInterval(() => this.tick(), kTickMs);
      }
    });
  }

  tick() {
    const now = performance.now();
    this.credit += ((now - this.last) * this.rate) / 1000;
    this.last = now;
    while (this.sending.length > 0 && this.credit >= kPacketBytes) {
      const i = this.next % this.sending.length;
      const s = this.sending[i];
      const n = Math.min(kPacketBytes, s.body.length - s.at);
      if (!s.response.destroyed) s.response.write(s.body.subarray(s.at, s.at + n));
      s.at += n;
      this.credit -= n;
      if (s.at >= s.body.length || s.response.destroyed) {
        this.sending.splice(i, 1);
        if (!s.response.destroyed) s.response.end();
        s.done();
      } else {
        this.next = i + 1;
      }
    }
    if (this.sending.length === 0) {
      clearInterval(this.timer);
      this.timer = null;
      this.credit = 0;
    }
  }
}

// Starts the folder's server and the link in front of it; resolves to its address, the counts
// ({path: {sent, confirmed, bytes}}, bytes once the body is through) and close().
export async function startSlowLink({ root, bytesPerSecond, latencyMs }) {
  const upstream = await startServer({ root, host: "127.0.0.1", port: 0 });
  const link = new Link(bytesPerSecond);
  const counts = {};
  const packed = new Map(); // ETag -> gzipped body
  const server = createServer((request, response) => {
    const asked = performance.now();
    response.on("error", () => {}); // the browser went away mid-body
    const forward = ask(
      {
        host: "127.0.0.1",
        port: upstream.address().port,
        path: request.url,
        method: request.method,
        headers: { ...request.headers, "accept-encoding": "identity" },
        agent: false,
      },
      (answer) => {
        const parts = [];
        answer.on("data", (p) => parts.push(p));
        answer.on("end", async () => {
          let body = Buffer.concat(parts);
          const headers = { ...answer.headers };
          const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "");
          if (answer.statusCode === 200 && gzip && body.length > 0) {
            const tag = headers.etag;
            body = (tag && packed.get(tag)) || gzipSync(body, { level: 9 });
            if (tag) packed.set(tag, body);
            headers["content-encoding"] = "gzip";
            headers["content-length"] = String(body.length);
            headers.vary = "Accept-Encoding";
          }
          const path = request.url.split("?")[0];
          const count = (counts[path] ||= { sent: 0, confirmed: 0, bytes: 0 });
          if (answer.statusCode === 200) count.sent++;
          if (answer.statusCode === 304) count.confirmed++;
          await new Promise((r) => setTimeout(r, Math.max(0, latencyMs - (performance.now() - asked))));
          response.writeHead(answer.statusCode, headers);
          if (request.method === "HEAD" || body.length === 0) response.end();
          else await link.send(response, body);
          count.bytes += body.length;
        });
      }
    );
    forward.on("error", () => response.destroy());
    forward.end();
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    counts,
    close: async () => {
      server.closeAllConnections?.();
      await new Promise((r) => server.close(r));
      upstream.closeAllConnections?.();
      await new Promise((r) => upstream.close(r));
    },
  };
}
