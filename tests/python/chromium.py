"""Headless Chromium through the DevTools protocol, with the standard library
only: the browser started with a fresh profile and one page to drive. Used
by the tests and benchmarks that run in a real browser.

    with Chromium(width=640, height=480) as browser:   # None: no chromium
        page = browser.page
        page.navigate("file:///.../bbsad.html#headless&frames=10&trace")
        page.wait_for("document.title === 'done'")
        text = page.evaluate("document.getElementById('trace').textContent")
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request

# The exit status that ctest counts as a skipped test.
SKIPPED = 77


def find_browser():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class WebSocket:
    """Just enough of RFC 6455 for the DevTools protocol on localhost."""

    def __init__(self, url, timeout=60):
        host_port, path = url[len("ws://"):].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        self.pending = b""
        while b"\r\n\r\n" not in self.pending:
            self.pending += self._receive()
        self.pending = self.pending.split(b"\r\n\r\n", 1)[1]
        self.last_id = 0
        self.events = []    # the methods of the events not waited for yet
        self.requests = []  # with Network.enable: the URL of every request
        self.problems = []  # with Runtime.enable and Log.enable: errors and warnings logged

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

    def _note(self, event):
        self.events.append(event["method"])
        if event["method"] == "Network.requestWillBeSent":
            self.requests.append(event["params"]["request"]["url"])
        elif event["method"] == "Runtime.exceptionThrown":
            details = event["params"]["exceptionDetails"]
            self.problems.append(details.get("exception", {}).get("description", details["text"]))
        elif event["method"] == "Runtime.consoleAPICalled" and \
                event["params"]["type"] in ("error", "warning", "assert"):
            self.problems.append(" ".join(str(arg.get("value", arg.get("description")))
                                          for arg in event["params"]["args"]))
        elif event["method"] == "Log.entryAdded" and \
                event["params"]["entry"]["level"] in ("error", "warning"):
            self.problems.append(event["params"]["entry"]["text"])

    def call(self, method, **params):
        self.last_id += 1
        self.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            reply = json.loads(self.receive())
            if "method" in reply:
                self._note(reply)
            elif reply.get("id") == self.last_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def wait_for(self, event):
        while event not in self.events:
            message = json.loads(self.receive())
            if "method" in message:
                self._note(message)
        self.events.remove(event)


class Page:
    """The browser's one page."""

    def __init__(self, devtools):
        self.devtools = devtools
        devtools.call("Page.enable")

    def navigate(self, url):
        """Opens `url` and returns once its load event has fired."""
        self.devtools.events.clear()
        self.devtools.call("Page.navigate", url=url)
        self.devtools.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (JSON types)."""
        reply = self.devtools.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in reply:
            raise RuntimeError(f"{expression}: {reply['exceptionDetails'].get('text')}")
        return reply["result"].get("value")

    def wait_for(self, expression, timeout=60, interval=0.02):
        """Waits until `expression` is true in the page; False on timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(interval)
        return False

    def screenshot(self, clip=None):
        """A PNG of the page as it is shown (or of `clip`: x, y, width, height)."""
        params = {"format": "png"}
        if clip is not None:
            x, y, width, height = clip
            params["clip"] = {"x": x, "y": y, "width": width, "height": height, "scale": 1}
        return base64.b64decode(self.devtools.call("Page.captureScreenshot", **params)["data"])


class Chromium:
    """Headless Chromium with a fresh profile, stopped on leaving the block;
    None from `start` where no chromium is installed."""

    FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"]

    def __init__(self, width=800, height=600, extra_flags=()):
        self.browser = find_browser()
        self.width, self.height = width, height
        self.extra_flags = list(extra_flags)
        self.work = None
        self.process = None
        self.page = None

    def __enter__(self):
        if self.browser is None:
            return None
        self.work = tempfile.mkdtemp(prefix="bbsad-chromium-")
        profile = os.path.join(self.work, "profile")
        os.mkdir(profile)
        arguments = [self.browser, *self.FLAGS, f"--user-data-dir={profile}",
                     "--remote-debugging-port=0", f"--window-size={self.width},{self.height}",
                     *self.extra_flags, "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # Chromium's sandbox refuses root
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + 20
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.__exit__(None, None, None)
                raise RuntimeError("the browser did not open its DevTools port")
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json", timeout=10) as reply:
            target = next(t for t in json.load(reply) if t["type"] == "page")
        self.page = Page(WebSocket(target["webSocketDebuggerUrl"]))
        return self

    def __exit__(self, *exception):
        if self.process is not None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None
        if self.work is not None:
            shutil.rmtree(self.work, ignore_errors=True)
            self.work = None
        return False
