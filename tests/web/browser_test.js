// Plays the web build in Debian's Chromium, headless, through the DevTools protocol
// (puppeteer-core): a phone's viewport with touch, its language, its safe area, an offline
// start from the service worker, the record kept in IndexedDB, and the layout against the
// headless desktop build's.
//
// Usage: node browser_test.js CASE
// Env: LIFTLOAD_WEB (the site, build/web), LIFTLOAD_WEB_TOOLS (where puppeteer-core is
// installed), LIFTLOAD_BIN (the desktop executable, for the layout cases), CHROMIUM (default
// /usr/bin/chromium).
"use strict";

const assert = require("assert");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const site = process.env.LIFTLOAD_WEB;
const tools = process.env.LIFTLOAD_WEB_TOOLS;
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
if (!site || !fs.existsSync(path.join(site, "index.html"))) {
  console.error("browser_test: no web build at LIFTLOAD_WEB (make web builds it)");
  process.exit(1);
}
if (!fs.existsSync(chromium)) {
  console.error(`browser_test: no Chromium at ${chromium} (scripts/setup web installs it)`);
  process.exit(1);
}
const puppeteer = require(path.join(tools || "", "node_modules", "puppeteer-core"));

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// 9:16 at a device scale of 3: the 1080 x 1920 screen of the headless device.
const NINE_BY_SIXTEEN = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const GAME_START_MS = 60000;
const STEP_MS = 30000;

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// Serves the site on 127.0.0.1 at a free port; close() stops it and drops open connections.
function serve() {
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(done); }),
    });
  }));
}

async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "liftload-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    userDataDir: profile,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--no-first-run", "--no-default-browser-check", ...extraArgs],
  });
  browser.profile = profile;
  return browser;
}

// A page that keeps what the game printed.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  page.logs = [];
  page.on("console", (message) => page.logs.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => page.logs.push(`pageerror: ${error.message}`));
  await page.setViewport(viewport);
  return page;
}

async function waitForGame(page) {
  await page.waitForFunction(() => document.documentElement.dataset.game, { timeout: GAME_START_MS });
  const state = await page.evaluate(() => document.documentElement.dataset.game);
  assert.strictEqual(state, "shown", `the game did not start:\n${page.logs.join("\n")}`);
}

async function visit(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await waitForGame(page);
}

// The game's state dump (the same JSON as the desktop's dump step).
async function dump(page) {
  const text = await page.evaluate(() => {
    const code = Module.runScript("dump /tmp/dump.json");
    return code === 0 ? Module.readText("/tmp/dump.json") : null;
  });
  assert.ok(text, `the dump step failed:\n${page.logs.join("\n")}`);
  return JSON.parse(text);
}

async function runScript(page, text) {
  return page.evaluate((script) => Module.runScript(script), text);
}

function element(state, ending) {
  const found = state.ui.filter((e) => e.visible && (e.path === ending || e.path.endsWith("/" + ending)));
  return found[0];
}

// Waits, frame by frame of the page, until the dump shows what test() looks for.
async function waitForState(page, what, test) {
  const started = Date.now();
  for (;;) {
    const state = await dump(page);
    if (test(state)) return state;
    if (Date.now() - started > STEP_MS) {
      throw new Error(`waited ${STEP_MS / 1000} s for ${what}:\n${page.logs.join("\n")}`);
    }
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
  }
}

// Page coordinates (CSS pixels) of a point of the game's screen.
// (Screen points from stagePoints are in pixels of the game's screen.)
async function toPage(page, point) {
  const points = await page.evaluate(() => Module.stagePoints());
  return { x: (point[0] + points.offset[0]) / points.ratio, y: (point[1] + points.offset[1]) / points.ratio };
}

async function nextFrames(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

async function touchTap(page, point) {
  const at = await toPage(page, point);
  await page.touchscreen.touchStart(at.x, at.y);
  await nextFrames(page, 2);
  await page.touchscreen.touchEnd();
  await nextFrames(page, 2);
}

async function touchDrag(page, from, to) {
  const a = await toPage(page, from);
  const b = await toPage(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  await nextFrames(page, 2);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await nextFrames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await nextFrames(page, 2);
}

function centre(e) {
  return [e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2];
}

// A dump's rectangles are in canvas units (the pixels of a 1080-wide screen of the same shape).
async function tapElement(page, ending) {
  const state = await waitForState(page, `${ending} to show`, (s) => element(s, ending));
  const scale = state.screen.w / state.canvas.w;
  await touchTap(page, centre(element(state, ending)).map((v) => v * scale));
}

// From the title into stage 1 and through it, by touch only.
async function playFirstStage(page) {
  await tapElement(page, "ButtonStart");
  await tapElement(page, "StageButton1");
  await waitForState(page, "stage 1", (s) => {
    const title = element(s, "StageUI/TextStage");
    return title && title.text === "Stage 1";
  });
  const started = Date.now();
  for (;;) {
    const state = await dump(page);
    if (element(state, "StageClearUI")) return state;
    const points = await page.evaluate(() => Module.stagePoints());
    const person = points.characters.find((c) => c.ready && !c.boarded && c.touch);
    const drop = person && points.elevators[person.answer].drop;
    if (person && drop) {
      await touchDrag(page, person.touch, drop);
    } else {
      await nextFrames(page, 5);
    }
    if (Date.now() - started > 4 * STEP_MS) {
      throw new Error(`stage 1 was not cleared by touch:\n${JSON.stringify(points)}\n${page.logs.join("\n")}`);
    }
  }
}

// Waits until the record has been written back to IndexedDB.
async function waitForStoredRecord(page) {
  await page.waitForFunction(() => new Promise((resolve) => {
    const open = indexedDB.open("/liftload");
    open.onsuccess = () => {
      const db = open.result;
      const request = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/liftload/UserData.dat");
      request.onsuccess = () => resolve(Boolean(request.result));
      request.onerror = () => resolve(false);
    };
    open.onerror = () => resolve(false);
  }), { timeout: STEP_MS, polling: 200 });
}

// The desktop build's headless dumps of a script (written by its dump steps into a fresh data
// folder), by the names the script gives them.
function headlessDumps(script, names, extraArgs = []) {
  const bin = process.env.LIFTLOAD_BIN;
  assert.ok(bin && fs.existsSync(bin), "LIFTLOAD_BIN names no executable");
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "liftload-headless-"));
  const scriptPath = path.join(data, "layout.script");
  fs.writeFileSync(scriptPath, script);
  execFileSync(bin, ["--headless", "--data-dir", data, "--lang", "en", ...extraArgs, "--script", scriptPath],
               { cwd: data, stdio: ["ignore", "inherit", "inherit"] });
  const dumps = names.map((n) => JSON.parse(fs.readFileSync(path.join(data, n), "utf8")));
  fs.rmSync(data, { recursive: true, force: true });
  return dumps;
}

// The browser's dumps of the same script, run by the page's automation entry.
async function browserDumps(page, script, names) {
  const code = await runScript(page, script.replace(/dump (\S+)/g, "dump /tmp/$1"));
  assert.strictEqual(code, 0, `the script failed in the page:\n${page.logs.join("\n")}`);
  return page.evaluate((files) => files.map((f) => JSON.parse(Module.readText("/tmp/" + f))), names);
}

// Every element shown in both dumps sits in the same rectangle (within a pixel), and the same
// elements are shown.
function assertSameLayout(web, desktop, what) {
  const shown = (state) => new Map(state.ui.filter((e) => e.visible).map((e) => [e.path, e.rect]));
  const a = shown(web);
  const b = shown(desktop);
  const differences = [];
  for (const [name, rect] of b) {
    const other = a.get(name);
    if (!other) {
      differences.push(`${name}: shown on the desktop only`);
    } else if (["x", "y", "w", "h"].some((k) => Math.abs(rect[k] - other[k]) > 1)) {
      differences.push(`${name}: ${JSON.stringify(other)} in the browser, ${JSON.stringify(rect)} on the desktop`);
    }
  }
  for (const name of a.keys()) if (!b.has(name)) differences.push(`${name}: shown in the browser only`);
  assert.deepStrictEqual(differences, [], `${what}: the layouts differ`);
}

// The title and stage 1, dumped (web/scripts/layout.script, also in the data package).
const LAYOUT_SCRIPT = fs.readFileSync(path.join(__dirname, "../../web/scripts/layout.script"), "utf8");
const LAYOUT_DUMPS = ["title.json", "stage1.json"];

// The layout script's dumps, played from the address before the game's first frame, as the
// desktop plays a script.
async function layoutDumps(page, url) {
  await visit(page, url + (url.includes("?") ? "&" : "?") + "script=layout");
  return page.evaluate((files) => files.map((f) => {
    const text = Module.readText("/" + f);
    return text && JSON.parse(text);
  }), LAYOUT_DUMPS);
}

// No two pressable elements overlap, and every shown element lies on the screen.
function assertFits(state, what) {
  const shown = state.ui.filter((e) => e.visible && e.rect && e.rect.w > 0 && e.rect.h > 0);
  const problems = [];
  for (const e of shown) {
    const r = e.rect;
    if (r.x < -1 || r.y < -1 || r.x + r.w > state.canvas.w + 1 || r.y + r.h > state.canvas.h + 1) {
      problems.push(`${e.path} is cut off: ${JSON.stringify(r)} on ${state.canvas.w}x${state.canvas.h}`);
    }
  }
  const buttons = shown.filter((e) => e.pressable);
  for (let i = 0; i < buttons.length; ++i) {
    for (let j = i + 1; j < buttons.length; ++j) {
      const a = buttons[i].rect;
      const b = buttons[j].rect;
      const overlap = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x) > 1 &&
                      Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y) > 1;
      const nested = buttons[j].path.startsWith(buttons[i].path + "/") ||
                     buttons[i].path.startsWith(buttons[j].path + "/");
      if (overlap && !nested) problems.push(`${buttons[i].path} overlaps ${buttons[j].path}`);
    }
  }
  assert.deepStrictEqual(problems, [], what);
}

// The bars of the title and of a stage: what sits at the screen's top edge and at its foot.
const BARS = [["Buttons/ButtonHelp", "Buttons/ButtonCollection"], ["Buttons/ButtonPause", "Coins"]];

// On a taller screen each bar keeps the distance from its edge that it has at 9:16.
function assertBarsAtEdges(states, references, what) {
  const problems = [];
  states.forEach((state, i) => {
    const [top, bottom] = BARS[i];
    const gapTop = (s) => element(s, top).rect.y;
    const gapBottom = (s) => s.canvas.h - (element(s, bottom).rect.y + element(s, bottom).rect.h);
    for (const [name, gap] of [[top, gapTop], [bottom, gapBottom]]) {
      assert.ok(element(state, name) && element(references[i], name), `${name} is not shown`);
      const [a, b] = [gap(state), gap(references[i])];
      if (Math.abs(a - b) > 1) problems.push(`${name}: ${a.toFixed(1)} from its edge, ${b.toFixed(1)} at 9:16`);
    }
  });
  assert.deepStrictEqual(problems, [], `${what}: the bars do not keep to the screen's edges`);
}

const CASES = {
  // The title, stage 1 cleared by touch drags, the clear with its coin, and after a reload the
  // record holds both.
  async touch_play(browser, server) {
    const page = await openPage(browser, PHONE);
    await visit(page, server.url);
    const title = await waitForState(page, "the title", (s) => element(s, "ButtonStart"));
    assert.strictEqual(title.screen.w, 1170, "the canvas is the viewport times the pixel ratio");
    const cleared = await playFirstStage(page);
    assert.strictEqual(element(cleared, "StageClearUI/TextStageClear").text, "Stage 1 Clear!");
    assert.strictEqual(element(cleared, "StageClearUI/Coins/Text").text, "You got 1 coin!");
    await waitForStoredRecord(page);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
    await page.reload({ waitUntil: "load" });
    await waitForGame(page);
    const after = await dump(page);
    assert.strictEqual(after.record.coins, 1, "the coin is kept");
    assert.strictEqual(after.record.clears["1"], 1, "the clear is kept");
  },

  // Japanese first among the browser's languages: the title in Japanese.
  async japanese(browser, server) {
    const page = await openPage(browser, PHONE);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, "languages", { get: () => ["ja-JP", "ja", "en-US"] });
      Object.defineProperty(navigator, "language", { get: () => "ja-JP" });
    });
    await visit(page, server.url);
    const state = await waitForState(page, "the title", (s) => element(s, "ButtonStart"));
    const start = element(state, "ButtonStart/Text") || element(state, "ButtonStart");
    assert.ok(/[\u3040-\u30ff\u4e00-\u9fff]/.test(start.text || ""), `not Japanese: ${start.text}`);
  },
};

// The game's safe area follows the page's env(safe-area-inset-*), as --safe-area does on the
// desktop: at 9:16 (the 1080 x 1920 screen) insets of 20 and 15 CSS pixels are 60 and 45 pixels.
CASES.safe_area = async (browser, server) => {
  const page = await openPage(browser, NINE_BY_SIXTEEN);
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 20, bottom: 15, left: 0, right: 0 } });
  await visit(page, server.url);
  const [web] = await browserDumps(page, "wait 3\ndump title.json\n", ["title.json"]);
  const [inset] = headlessDumps("wait 3\ndump title.json\nquit\n", ["title.json"], ["--safe-area", "0,60,0,45"]);
  const [plain] = headlessDumps("wait 3\ndump title.json\nquit\n", ["title.json"]);
  assertSameLayout(web, inset, "insets of 20 and 15 CSS pixels against --safe-area 0,60,0,45");
  assert.notDeepStrictEqual(element(web, "ButtonStart").rect, element(plain, "ButtonStart").rect,
                            "the insets moved nothing");

  // On a phone taller than 9:16 the insets keep their height in canvas units: 26 and 13 CSS
  // pixels at a device scale of 3 on a 1170-pixel-wide screen are 72 and 36 units.
  const phone = await openPage(browser, PHONE);
  const phoneCdp = await phone.createCDPSession();
  await phoneCdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 26, bottom: 13, left: 0, right: 0 } });
  await visit(phone, server.url);
  const [tall] = await browserDumps(phone, "wait 3\ndump title.json\n", ["title.json"]);
  const [tallInset] = headlessDumps("wait 3\ndump title.json\nquit\n", ["title.json"],
                                    ["--window", "390x844", "--safe-area", "0,72,0,36"]);
  assertSameLayout(tall, tallInset, "at 390 x 844, insets of 26 and 13 CSS pixels against --safe-area 0,72,0,36");
};

// At 9:16 the title and stage 1 are laid out as on the headless desktop build.
CASES.layout_9x16 = async (browser, server) => {
  const page = await openPage(browser, NINE_BY_SIXTEEN);
  const web = await layoutDumps(page, server.url + "?seed=7");
  const desktop = headlessDumps(LAYOUT_SCRIPT + "quit\n", LAYOUT_DUMPS, ["--seed", "7"]);
  assert.strictEqual(web[0].screen.w, 1080);
  assert.strictEqual(web[0].screen.h, 1920);
  assertSameLayout(web[0], desktop[0], "the title");
  assertSameLayout(web[1], desktop[1], "stage 1");
};

// On phones taller than 9:16 nothing is cut off and no two buttons overlap, on the title and
// in stage 1.
for (const [name, viewport] of [["layout_390x844", PHONE],
                                ["layout_360x800", { ...PHONE, width: 360, height: 800 }]]) {
  CASES[name] = async (browser, server) => {
    const page = await openPage(browser, viewport);
    const [title, stage] = await layoutDumps(page, server.url);
    assert.ok(title.canvas.h > 1921, `the canvas did not grow taller: ${JSON.stringify(title.canvas)}`);
    assertFits(title, "the title");
    assertFits(stage, "stage 1");
    assertBarsAtEdges([title, stage], headlessDumps(LAYOUT_SCRIPT + "quit\n", LAYOUT_DUMPS), name);
  };
}

// The second visit starts with the server gone: every file comes from the service worker.
CASES.offline = async (browser, server) => {
  const page = await openPage(browser, PHONE);
  await visit(page, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    if (names.length === 0) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length >= 5;
  }, { timeout: STEP_MS, polling: 200 });
  await server.close();
  await page.reload({ waitUntil: "load" });
  await waitForGame(page);
  const state = await waitForState(page, "the title offline", (s) => element(s, "ButtonStart"));
  assert.ok(element(state, "ButtonStart"));
};

// A record damaged in IndexedDB is handled as on the desktop: the player is told, the file is
// kept aside, and the game starts afresh.
CASES.corrupt_record = async (browser, server) => {
  const page = await openPage(browser, PHONE);
  await visit(page, server.url);
  await runScript(page, "wait 0.5\n");
  await page.evaluate(() => {
    FS.writeFile("/liftload/UserData.dat", "this is no player record \u0000\u00ff");
    Module._liftload_record_write_back();
  });
  await waitForStoredRecord(page);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
  page.logs = [];
  await page.reload({ waitUntil: "load" });
  await waitForGame(page);
  const state = await waitForState(page, "the title", (s) => element(s, "ButtonStart"));
  assert.ok(page.logs.some((line) => /player record .* is damaged/.test(line)),
            `no word of the damaged record:\n${page.logs.join("\n")}`);
  const files = await page.evaluate(() => FS.readdir("/liftload"));
  assert.ok(files.some((f) => f.startsWith("UserData.dat") && f !== "UserData.dat"),
            `the damaged record was not kept aside: ${files}`);
  assert.strictEqual(state.record.coins, 0);
  assert.ok(state.notices.some((n) => n.key.startsWith("RECORD_")),
            `the player was not told: ${JSON.stringify(state.notices)}`);
};

// A browser that refuses storage (no IndexedDB, as in some private windows): the player is told
// that saving does not work, and the game plays on in memory.
CASES.storage_refused = async (browser, server) => {
  const page = await openPage(browser, PHONE);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "indexedDB", { get: () => undefined });
  });
  await visit(page, server.url);
  const state = await waitForState(page, "the save notice", (s) => s.notices.some((n) => n.key === "SAVE_FAILED"));
  assert.ok(element(state, "ButtonStart"), "the title is not shown");
  assert.strictEqual(await runScript(page, "tap ButtonStart\nwait 1\nexpect-visible StageSelectUI\n"), 0,
                     `the game does not play on:\n${page.logs.join("\n")}`);
};

// Share from the clear of stage 1: the browser's share sheet gets the game's message; without
// one, the clipboard gets it and a notice says so. Rate opens the store page in a new tab.
const TO_THE_CLEAR = ["tap ButtonStart", "wait 1", "tap StageButton1", "wait 2.5", "solve", "wait 1.5",
                      "expect-visible StageClearUI", ""].join("\n");

async function pageWithSystem(browser, server, withShare) {
  const page = await openPage(browser, PHONE);
  await page.evaluateOnNewDocument((share) => {
    window.handedOver = { shared: [], copied: [], opened: [] };
    Object.defineProperty(navigator, "share", {
      get: () => (share ? (data) => { window.handedOver.shared.push(data.text); return Promise.resolve(); } : undefined),
    });
    Object.defineProperty(navigator, "clipboard", {
      get: () => ({ writeText: (text) => { window.handedOver.copied.push(text); return Promise.resolve(); } }),
    });
    window.open = (url, target, features) => { window.handedOver.opened.push([url, target, features]); return null; };
  }, withShare);
  await visit(page, server.url);
  assert.strictEqual(await runScript(page, TO_THE_CLEAR), 0, `no clear:\n${page.logs.join("\n")}`);
  return page;
}

CASES.share = async (browser, server) => {
  const page = await pageWithSystem(browser, server, true);
  assert.strictEqual(await runScript(page, "tap StageClearUI/ButtonShare\nwait 0.5\n"), 0, page.logs.join("\n"));
  const handed = await page.evaluate(() => window.handedOver);
  assert.strictEqual(handed.shared.length, 1, JSON.stringify(handed));
  assert.ok(handed.shared[0].includes("[Android]:"), handed.shared[0]);
  assert.deepStrictEqual(handed.copied, [], "shared and copied too");

  assert.strictEqual(await runScript(page, "tap StageClearUI/ButtonReview\nwait 0.5\n"), 0, page.logs.join("\n"));
  const opened = (await page.evaluate(() => window.handedOver.opened));
  assert.strictEqual(opened.length, 1, JSON.stringify(opened));
  assert.ok(/^https:\/\/[^ ]+\?id=[A-Za-z0-9._~%-]+$/.test(opened[0][0]), opened[0][0]);
  assert.strictEqual(opened[0][1], "_blank");
  assert.ok(opened[0][2].includes("noopener"), opened[0][2]);
};

CASES.share_without_sheet = async (browser, server) => {
  const page = await pageWithSystem(browser, server, false);
  assert.strictEqual(await runScript(page, "tap StageClearUI/ButtonShare\nwait 0.5\n"), 0, page.logs.join("\n"));
  const handed = await page.evaluate(() => window.handedOver);
  assert.strictEqual(handed.copied.length, 1, JSON.stringify(handed));
  assert.ok(handed.copied[0].includes("[Android]:"), handed.copied[0]);
};

// A script name that the data package does not hold: a clear line in the console, and the game
// plays on.
CASES.unknown_script = async (browser, server) => {
  const page = await openPage(browser, PHONE);
  await visit(page, server.url + "?script=no_such_script");
  const state = await waitForState(page, "the title", (s) => element(s, "ButtonStart"));
  assert.ok(element(state, "ButtonStart"));
  assert.ok(page.logs.some((line) => line.startsWith("error:") && line.includes("no_such_script")),
            `no console error names the script:\n${page.logs.join("\n")}`);
  const before = state.frame;
  await nextFrames(page, 10);
  assert.ok((await dump(page)).frame > before, "the game stopped");
};

// A named script of the data package plays from the address.
CASES.named_script = async (browser, server) => {
  const page = await openPage(browser, PHONE);
  await visit(page, server.url + "?script=title_start");
  const state = await dump(page);
  assert.ok(!element(state, "ButtonStart"), "the script's tap on START did not happen");
  assert.ok(!page.logs.some((line) => line.startsWith("error:")), page.logs.join("\n"));
};

// Two fingers: the first one plays; a second one put down over the elevators and moved meanwhile
// neither takes the person elsewhere nor stops the drag: the person boards the answer's elevator.
CASES.second_finger = async (browser, server) => {
  const page = await openPage(browser, PHONE);
  await visit(page, server.url);
  assert.strictEqual(await runScript(page, "tap ButtonStart\nwait 1\ntap StageButton1\nwait 2.5\n"), 0,
                     page.logs.join("\n"));
  const points = await page.evaluate(() => Module.stagePoints());
  const person = points.characters.find((c) => c.ready && !c.boarded && c.touch);
  assert.ok(person, JSON.stringify(points));
  const from = await toPage(page, person.touch);
  const to = await toPage(page, points.elevators[person.answer].drop);
  const other = { x: 20, y: 400 };
  const cdp = await page.createCDPSession();
  const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  const first = (p) => ({ x: p.x, y: p.y, id: 0 });
  const second = (p) => ({ x: p.x, y: p.y, id: 1 });
  await touch("touchStart", [first(from)]);
  await nextFrames(page, 2);
  await touch("touchStart", [first(from), second(other)]);
  await nextFrames(page, 2);
  for (let i = 1; i <= 8; ++i) {
    const at = { x: from.x + ((to.x - from.x) * i) / 8, y: from.y + ((to.y - from.y) * i) / 8 };
    await touch("touchMove", [first(at), second({ x: other.x + 5 * i, y: other.y - 10 * i })]);
    await nextFrames(page, 1);
  }
  await touch("touchEnd", [second(other)]);
  await nextFrames(page, 2);
  await touch("touchEnd", []);
  await page.waitForFunction((index) => Module.stagePoints().characters.find((c) => c.index === index).boarded,
                             { timeout: STEP_MS, polling: 100 }, person.index);
};

async function main() {
  const name = process.argv[2];
  const run = CASES[name];
  if (!run) {
    console.error(`browser_test: no case '${name}' (cases: ${Object.keys(CASES).join(", ")})`);
    process.exit(2);
  }
  const server = await serve();
  const browser = await launch();
  try {
    await run(browser, server);
    console.log(`browser_test ${name}: passed`);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(browser.profile, { recursive: true, force: true });
  }
}

if (require.main === module) {
  main().catch((error) => {
    console.error(`browser_test ${process.argv[2]}: FAILED: ${error.stack || error}`);
    process.exit(1);
  });
}

// For the tools that drive the page the same way (scripts/web-screenshots, bench/).
module.exports = { serve, launch, openPage, visit, waitForGame, dump, runScript, element,
                   waitForState, waitForStoredRecord, PHONE };
