// The page around the game: checks for WebGL 2, lays out the canvas, downloads the build with a
// progress bar (compiling the code as it arrives), starts it, and offers the game for offline
// play once it shows.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const status = loading.querySelector(".status");

  function showMessage(text) {
    loading.classList.add("done");
    const box = document.getElementById("message");
    box.querySelector(".text").textContent = text;
    box.hidden = false;
  }

  function hideMessage() {
    document.getElementById("message").hidden = true;
    loading.classList.remove("done");
  }

  // The canvas fills the stage (the screen inside its safe areas) in either orientation: the
  // game lays its interface out for upright and sideways screens alike.
  function layout() {
    const style = getComputedStyle(stage);
    const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    canvas.style.width = Math.max(0, width) + "px";
    canvas.style.height = Math.max(0, height) + "px";
  }
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  layout();

  // Nothing the page does is a gesture for the browser: no context menu, no double-tap zoom.
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault());

  // Compiling starts before the checks below, which take a moment of their own.
  const game = loadGame();

  if (!document.createElement("canvas").getContext("webgl2")) {
    showMessage(
      "This game draws with WebGL 2, which this browser does not offer (or has switched off). " +
        "Any current version of Chrome, Firefox, Safari or Edge has it; turning hardware " +
        "acceleration on in the browser's settings may also help."
    );
    return;
  }

  // The offline copy is made once the game shows, from what the page has just loaded (the
  // browser's cache answers the worker), so nothing is downloaded twice and nothing competes
  // with the first load.
  function keepOfflineCopy() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("offline copy: " + e));
  }

  function progress(done, total) {
    const percent = total > 0 ? Math.min(100, Math.round((100 * done) / total)) : 0;
    fill.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
  }

  async function fetchOk(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    return response;
  }

  // The body of `response` with each part counted as it arrives.
  function counted(response, onBytes) {
    return response.body.pipeThrough(
      new TransformStream({
        transform(part, out) {
          onBytes(part.byteLength);
          out.enqueue(part);
        },
      })
    );
  }

  // The whole body of `response`, its bytes counted as they arrive.
  async function bytesOf(response, onBytes) {
    if (!response.body) {
      const whole = await response.arrayBuffer();
      onBytes(whole.byteLength);
      return whole;
    }
    return new Response(counted(response, onBytes)).arrayBuffer();
  }

  // Compiles the game's code while it downloads, counting its bytes. A host that serves it
  // without the wasm type cannot stream it: it is then compiled once it is all there.
  async function compile(name, onBytes) {
    const response = await fetchOk(name);
    const type = response.headers.get("Content-Type") || "";
    if (typeof WebAssembly.compileStreaming === "function" && response.body && type.startsWith("application/wasm"))
      return WebAssembly.compileStreaming(
        new Response(counted(response, onBytes), { headers: { "Content-Type": "application/wasm" } })
      );
    return WebAssembly.compile(await bytesOf(response, onBytes));
  }

  // Asks for the game's files (already on their way: index.html preloads them) and compiles
  // its code as it arrives; start() waits for the parts it needs.
  function loadGame() {
    const link = (part) => document.getElementById("game-" + part);
    const names = { js: link("js").getAttribute("href"), wasm: link("wasm").getAttribute("href"), data: link("data").getAttribute("href") };
    // The build writes each file's size into its link, for the bar.
    const total = Object.keys(names).reduce((sum, part) => sum + (Number(link(part).dataset.bytes) || 0), 0);
    let done = 0;
    const onBytes = (n) => {
      done += n;
      progress(done, total);
    };
    const code = compile(names.wasm, onBytes);
    code.then(() => (status.textContent = "Starting\u2026")).catch(() => {}); // failures: where start() takes them
    const data = fetchOk(names.data).then((response) => bytesOf(response, onBytes));
    // The glue is fetched rather than preloaded as a script: a tab that never plays would
    // leave a script preload unused. It runs from its bytes once the content is in.
    const glue = fetchOk(names.js).then((response) => bytesOf(response, onBytes));
    data.catch(() => {});
    glue.catch(() => {});
    return { names, code, data, glue };
  }

  async function start() {
    const { names, code } = game;
    const data = await game.data;
    const glue = await game.glue;

    window.Module = {
      canvas: canvas,
      // Testers open the page with ?console for the in-game console; players never see it.
      arguments: new URLSearchParams(location.search).has("console") ? ["--console"] : [],
      // The code compiled above; the glue only makes the instance.
      instantiateWasm: (imports, receive) => {
        code
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => [instance, module]))
          .then(([instance, module]) => {
            // For the web report: how much of the time to the first frame is loading.
            performance.mark("pinbridge:instantiated");
            receive(instance, module);
          })
          .catch((e) => {
            console.error(e);
            showMessage("The game could not be loaded: " + e.message + ". Check the connection and reload.");
          });
        return {};
      },
      // The content package, already downloaded above.
      getPreloadedPackage: (name) => (name.endsWith(names.data) ? data : null),
      locateFile: (path) => path,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onFirstFrame: () => {
        window.pinbridgeFirstFrame = performance.now();
        loading.classList.add("done");
        keepOfflineCopy();
      },
      onStartFailed: (why) =>
        showMessage("The game could not start here: " + why + ". A current browser with hardware acceleration on should run it."),
      onAbort: (what) => showMessage("The game stopped with an error (" + what + "). Reloading the page starts it again; your progress is kept."),
    };
    // Read only: where a finger would go (pins and buttons, in CSS pixels of the canvas).
    window.pinbridgeTest = Object.freeze({
      probe: () => JSON.parse(window.Module.UTF8ToString(window.Module._pb_screen_probe())),
    });
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([glue], { type: "text/javascript" }));
    script.onload = () => URL.revokeObjectURL(script.src);
    document.body.appendChild(script);
  }

  // One game per stored progress: each tab rewrites the whole stored folder, so a second one
  // would overwrite the first's progress. The tab that holds the lock plays; another says so and
  // starts nothing. The lock is named after the storage key the game keeps its folder under.
  const kStorageKey = "pinbridge:/data";
  const kAlreadyOpen = "Pin Bridge is already open in another tab. Close it there to play here.";

  function play() {
    start().catch((e) => {
      console.error(e);
      showMessage("The game could not be loaded: " + e.message + ". Check the connection and reload.");
    });
  }

  // Held until the page goes away. Once the other tab closes, the lock comes here and the game
  // starts, reading the progress the other tab left.
  function playWithLock() {
    const holdAndPlay = () => {
      play();
      return new Promise(() => {});
    };
    navigator.locks
      .request(kStorageKey, { ifAvailable: true }, (lock) => {
        if (lock) return holdAndPlay();
        showMessage(kAlreadyOpen);
        navigator.locks
          .request(kStorageKey, () => {
            hideMessage();
            return holdAndPlay();
          })
          .catch((e) => console.warn("tab lock: " + e));
        return undefined;
      })
      .catch((e) => {
        console.warn("tab lock: " + e);
        play();
      });
  }

  // Without Web Locks (pages served over plain http from another machine, a phone on the same
  // network): a tab asks the others on a channel and plays unless one answers that it plays (or
  // asked first and waits to play).
  function playUnlessAnswered() {
    const channel = new BroadcastChannel(kStorageKey);
    const me = { kind: "ask", at: performance.timeOrigin + performance.now(), id: Math.random() };
    const earlier = (m) => m.at < me.at || (m.at === me.at && m.id < me.id);
    let state = "asking";
    channel.onmessage = (e) => {
      const m = e.data || {};
      // A later asker is told too while this tab still waits: it would otherwise play as well.
      if (m.kind === "ask" && (state === "playing" || (state === "asking" && !earlier(m))))
        channel.postMessage({ kind: "playing" });
      if (state === "asking" && (m.kind === "playing" || (m.kind === "ask" && earlier(m)))) {
        state = "refused";
        channel.close();
        showMessage(kAlreadyOpen);
      }
    };
    channel.postMessage(me);
    setTimeout(() => {
      if (state !== "asking") return;
      state = "playing";
      play();
    }, 250);
  }

  if (navigator.locks && typeof navigator.locks.request === "function") playWithLock();
  else if (typeof BroadcastChannel === "function") playUnlessAnswered();
  else play();
})();
