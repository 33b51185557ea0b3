#!/usr/bin/env python3
"""Plays a recorded GIF in headless Chromium and checks its speed.

Browsers stretch GIF delays below 2/100 s, so a GIF written at the
adapter's 70.086 Hz would play far too slowly; this checks that the
recorder's timing survives a real browser. The GIF holds synthetic frames
whose colour spells their index; the page shows it, and screenshots of its
first dot taken through the DevTools protocol tell which frame is on
screen when. Frame k must be on screen at k / 70.086 s.

    gif_in_browser.py FIXTURE       (exit 77: skipped, no chromium)
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

FRAMES = 350            # 5 s of show
REFRESH_HZ = 25175000 / 359200
TOLERANCE = 0.04        # of the speed


class WebSocket:
    """Just enough of RFC 6455 for the DevTools protocol on localhost."""

    def __init__(self, url):
        host_port, path = url[len("ws://"):].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        self.pending = b""
        while b"\r\n\r\n" not in self.pending:
            self.pending += self._receive()
        self.pending = self.pending.split(b"\r\n\r\n", 1)[1]
        self.last_id = 0
        self.events = []

    def _receive(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise EOFError("the browser closed the connection")
        return chunk

    def _take(self, count):
        while len(self.pending) < count:
            self.pending += self._receive()
        taken, self.pending = self.pending[:count], self.pending[count:]
        return taken

    def send(self, text):
        data = text.encode()
        length = len(data)
        if length < 126:
            header = bytes([0x81, 0x80 | length])
        elif length < 65536:
            header = bytes([0x81, 0x80 | 126]) + struct.pack(">H", length)
        else:
            header = bytes([0x81, 0x80 | 127]) + struct.pack(">Q", length)
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def receive(self):
        message = b""
        while True:
            first, second = self._take(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._take(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._take(8))[0]
            message += self._take(length)
            if first & 0x80:
                return message.decode()

    def call(self, method, **params):
        self.last_id += 1
        self.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            reply = json.loads(self.receive())
            if "method" in reply:
                self.events.append(reply["method"])
            elif reply.get("id") == self.last_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def wait_for(self, event):
        while event not in self.events:
            message = json.loads(self.receive())
            if "method" in message:
                self.events.append(message["method"])


def first_dot(png):
    """The RGB of the first dot of a PNG (its first row has no dot before it)."""
    offset, data = 8, b""
    while offset < len(png):
        length = struct.unpack(">I", png[offset:offset + 4])[0]
        if png[offset + 4:offset + 8] == b"IDAT":
            data += png[offset + 8:offset + 8 + length]
        offset += 12 + length
    row = zlib.decompress(data)
    return row[1], row[2], row[3]


def frame_index(rgb):
    red, green, blue = (component >> 2 for component in rgb)
    return red + 64 * green + 4096 * blue


def find_browser():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def main():
    fixture = sys.argv[1]
    browser = find_browser()
    if browser is None:
        print("skipped: chromium is not on the PATH (apt-get install chromium)")
        return 77
    work = tempfile.mkdtemp(prefix="bbsad-gif-")
    process = None
    try:
        subprocess.run([fixture, os.path.join(work, "show.gif"), str(FRAMES)], check=True)
        with open(os.path.join(work, "page.html"), "w") as page:
            page.write('<!DOCTYPE html><html><body style="margin:0"><img src="show.gif"></body></html>')
        profile = os.path.join(work, "profile")
        os.mkdir(profile)
        arguments = [browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={profile}", "--remote-debugging-port=0",
                     "--window-size=320,240", "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + 20
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.monotonic() > deadline or process.poll() is not None:
                print("FAILED: the browser did not open its DevTools port")
                return 1
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json", timeout=10) as reply:
            page_target = next(t for t in json.load(reply) if t["type"] == "page")
        devtools = WebSocket(page_target["webSocketDebuggerUrl"])
        devtools.call("Page.enable")
        devtools.call("Page.navigate", url="file://" + os.path.join(work, "page.html"))
        devtools.wait_for("Page.loadEventFired")

        # (seconds, index) whenever the index shown changes.
        seen = []
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            shot = devtools.call("Page.captureScreenshot", format="png",
                                 clip={"x": 0, "y": 0, "width": 1, "height": 1, "scale": 1})
            now = time.monotonic()
            index = frame_index(first_dot(base64.b64decode(shot["data"])))
            if index >= FRAMES:
                continue  # the page before the GIF appeared
            if not seen or seen[-1][1] != index:
                seen.append((now, index))
            if index == FRAMES - 1:
                break
    finally:
        if process is not None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)

    if len(seen) < 20:
        print(f"FAILED: only {len(seen)} different frames were seen")
        return 1
    if seen[-1][1] != FRAMES - 1:
        print(f"FAILED: it stopped at frame {seen[-1][1]}, not {FRAMES - 1}")
        return 1
    if any(later[1] < earlier[1] for earlier, later in zip(seen, seen[1:])):
        print("FAILED: the frames went backwards")
        return 1
    # Least squares of index on time: the frames a second it plays at.
    times = [t - seen[0][0] for t, _ in seen]
    indices = [index for _, index in seen]
    count = len(seen)
    mean_t, mean_i = sum(times) / count, sum(indices) / count
    slope = (sum((t - mean_t) * (i - mean_i) for t, i in zip(times, indices)) /
             sum((t - mean_t) ** 2 for t in times))
    played = times[-1]
    expected = (indices[-1] - indices[0]) / REFRESH_HZ
    print(f"played frames {indices[0]}..{indices[-1]} in {played:.3f} s (expected {expected:.3f} s): "
          f"{slope:.2f} frames a second, reference {REFRESH_HZ:.3f} ({count} samples)")
    if abs(slope / REFRESH_HZ - 1) > TOLERANCE:
        print(f"FAILED: it plays at {100 * slope / REFRESH_HZ:.1f} % of the show's speed")
        return 1
    # Sampling is one screenshot every few hundredths of a second.
    if abs(played - expected) > expected * TOLERANCE + 0.1:
        print("FAILED: the playing time is off")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
