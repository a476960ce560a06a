// A real lighting program's client against our server, one step at a time: each step prints one JSON
// line with what the client saw and waits for a line on stdin before the next, so the test can look
// at the simulated devices in between.
"use strict";
const { Client } = require("openrgb-sdk");
const readline = require("readline");

const port = Number(process.argv[2]);
const lines = readline.createInterface({ input: process.stdin });
const waiting = [];
lines.on("line", (line) => { const next = waiting.shift(); if (next) next(line); });
const nextLine = () => new Promise((resolve) => waiting.push(resolve));
const report = (step, what = {}) => console.log(JSON.stringify({ step, ...what }));

async function main() {
  const client = new Client("Desk lights", port, "127.0.0.1");
  await client.connect();
  let devices = await client.getAllControllerData();
  report("listed", {
    protocol: client.protocolVersion,
    devices: devices.map((d) => ({
      id: d.deviceId, type: d.type, name: d.name, vendor: d.vendor, location: d.location,
      version: d.version, leds: d.leds.length, colours: d.colors.length,
      modes: d.modes.map((m) => m.name),
      zones: d.zones.map((z) => ({ name: z.name, type: z.type, leds: z.ledsCount,
        height: z.matrix ? z.matrix.height : 0, width: z.matrix ? z.matrix.width : 0 })),
    })),
  });
  await nextLine();

  // Direct: every product in a colour of its own, the mouse's lights each in another.
  for (const d of devices) {
    client.setCustomMode(d.deviceId);
    const colours = d.leds.map((_, i) => d.type === 6
      ? { red: 10 * i, green: 100, blue: 200 }
      : { red: 20 * d.type, green: 30, blue: 40 + d.deviceId });
    client.updateLeds(d.deviceId, colours);
  }
  await client.getControllerCount();  // a round trip: the server has handled everything before it
  report("direct");
  await nextLine();

  const mouse = devices.find((d) => d.type === 6);
  await client.saveMode(mouse.deviceId, { name: "Static", brightness: 3,
                                          colors: [{ red: 7, green: 77, blue: 177 }] });
  await client.getControllerCount();
  report("mode", { mouse: mouse.deviceId });
  await nextLine();

  const profiles = await client.getProfileList();
  client.loadProfile("Desk");
  await client.getControllerCount();
  report("profile", { profiles });
  await nextLine();

  // The client acts on the notice only while it waits for an answer: keep one pending.
  const updated = new Promise((resolve) => client.once("deviceListUpdated", resolve));
  client.readMessage(100).catch(() => {});
  report("waiting");
  await updated;
  devices = await client.getAllControllerData();
  report("updated", { types: devices.map((d) => d.type) });
  await nextLine();
  client.disconnect();
  lines.close();
}

main().catch((error) => {
  report("error", { message: String(error && error.stack || error) });
  process.exit(1);
});
