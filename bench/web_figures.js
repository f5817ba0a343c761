#!/usr/bin/env node
// The web build's figures in headless Chromium (SwiftShader's WebGL 2 on this machine's cores):
// what a first visit downloads (gzip, as a web server would send it), the time from navigation
// to the title's first picture, and the frame times on the title with its building after a
// minute, at a phone's size (390 x 844, device scale 3: a 1170 x 2532 canvas).
// Usage: node bench/web_figures.js   (after make web)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const root = path.resolve(__dirname, "..");
process.env.LIFTLOAD_WEB = process.env.LIFTLOAD_WEB || path.join(root, "build/web");
process.env.LIFTLOAD_WEB_TOOLS = process.env.LIFTLOAD_WEB_TOOLS || path.join(root, "build/web-tools");
const web = require(path.join(root, "tests/web/browser_test.js"));

const SETTLE_SECONDS = Number(process.env.SETTLE_SECONDS || 60);
const MEASURED_SECONDS = 10;
const VISITS = 3;

function transferSizes(site) {
  const rows = fs.readdirSync(site).filter((n) => fs.statSync(path.join(site, n)).isFile()).sort().map((name) => {
    const bytes = fs.readFileSync(path.join(site, name));
    return { name, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 6 }).length };
  });
  return rows;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function main() {
  const sizes = transferSizes(process.env.LIFTLOAD_WEB);
  let total = 0;
  let totalRaw = 0;
  console.log("first visit, gzip level 6 (raw):");
  for (const row of sizes) {
    total += row.gzip;
    totalRaw += row.bytes;
    console.log(`  ${row.name.padEnd(22)} ${(row.gzip / 1024).toFixed(1).padStart(8)} KiB (${(row.bytes / 1024).toFixed(1)} KiB)`);
  }
  console.log(`  ${"total".padEnd(22)} ${(total / 1048576).toFixed(2).padStart(8)} MiB (${(totalRaw / 1048576).toFixed(2)} MiB)`);

  const server = await web.serve();
  try {
    const times = [];
    for (let i = 0; i < VISITS; ++i) {
      const browser = await web.launch();
      const page = await web.openPage(browser, web.PHONE);
      const started = Date.now();
      await web.visit(page, server.url);
      times.push(Date.now() - started);
      await browser.close();
    }
    console.log(`navigation to the title's first picture, first visits: ${times.join(", ")} ms`);

    const browser = await web.launch();
    const page = await web.openPage(browser, web.PHONE);
    await web.visit(page, server.url);
    await page.evaluate((s) => new Promise((resolve) => setTimeout(resolve, s * 1000)), SETTLE_SECONDS);
    await page.evaluate(() => Module.takeFrameTimes());
    const intervals = await page.evaluate((s) => new Promise((resolve) => {
      const seen = [];
      let last = performance.now();
      const end = last + s * 1000;
      const step = (now) => {
        seen.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(step); else resolve(seen);
      };
      requestAnimationFrame(step);
    }), MEASURED_SECONDS);
    const work = await page.evaluate(() => Module.takeFrameTimes());
    await browser.close();
    const line = (what, values) => `${what}: ${values.length} frames, median ${percentile(values, 50).toFixed(2)} ms, ` +
                                    `p99 ${percentile(values, 99).toFixed(2)} ms`;
    console.log(`the title after ${SETTLE_SECONDS} s, over ${MEASURED_SECONDS} s:`);
    console.log("  " + line("work of a frame (step and drawing calls)", work));
    console.log("  " + line("between animation frames", intervals));
  } finally {
    await server.close();
  }
}

main().catch((error) => {
  console.error(`web_figures: ${error.stack || error}`);
  process.exit(1);
});
