#!/usr/bin/env python3
"""The page as a visitor meets it on a site, in headless Chromium: served
over http from 127.0.0.1 with a strict Content-Security-Policy (nothing
allowed but inline scripts and styles, 'wasm-unsafe-eval' and its inline
icon), against the bbsad of the same build:

- it plays with an empty console, and the page itself is the only request
  the server and the browser see (its icon inline, no fetch of its
  WebAssembly); the save button saves a picture under the policy;
- an address fragment of someone else's (#top) is left alone: it plays;
- after the end screen is drawn no animation frame is asked for in a
  second, while the cursor still blinks on a timer; a key replays;
- Tab reaches the controls (replay, full screen, save picture) and their
  keys end nothing: the show goes on; the replay button starts it again;
- test mode's replay (the show again after its end) traces as bbsad does;
- in an iframe scrolled out of view the show has not started; scrolled
  into view it starts; opened hidden (a tab in the background) it waits
  until shown;
- the accessibility tree names the canvas with the board's title and holds
  every line of its pages; with prefers-reduced-motion the show waits for
  a click, which ends nothing; without scripts its <noscript> line shows.

With --screenshots DIR it saves the controls on a desktop and a phone
viewport as controls-desktop.png and controls-phone.png there.

    page_visitor_test.py PAGE BBSAD PAGES_TXT [--screenshots DIR]   (77: no chromium)
"""
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402

# What README names for a site's policy, and nothing else.
POLICY = ("default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; "
          "style-src 'unsafe-inline'; img-src data:")
# README's other policy, which plays too; and a common one without
# 'wasm-unsafe-eval', under which the page says why it cannot play.
OTHER_POLICY = "default-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; img-src 'self' data:"
NO_WASM_POLICY = "default-src 'self' 'unsafe-inline'; img-src data:"
WIDTH, HEIGHT = 800, 600

# The host page of an embedding: the page far below the fold, not lazy, so
# that it loads but is out of view.
EMBEDDING = """<!DOCTYPE html><html><head><title>embedding</title></head><body>
<div style="height: 4000px">a board's own page</div>
<iframe id="intro" src="bbsad.html" style="border: 0; width: 100%; aspect-ratio: 4 / 3"
        allowfullscreen></iframe>
</body></html>"""

# Every animation frame the page asks for, counted before its scripts run.
COUNT_FRAMES = """
window.framesAsked = 0;
const askFrame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = callback => { window.framesAsked++; return askFrame(callback); };
"""

# Opened as #as-if-hidden, the page is as in a tab in the background until
# the test shows it.
AS_IF_HIDDEN = """
if (location.hash === '#as-if-hidden') {
  window.asIfHidden = true;
  Object.defineProperty(document, 'hidden', {get: () => window.asIfHidden});
}
"""


class Site:
    """A static web host on 127.0.0.1 that sends the policy with the page
    (the embedding page is the site's own) and notes every path asked for."""

    def __init__(self, folder):
        site = self
        self.asked = []
        self.policy = POLICY

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def end_headers(self):
                if self.path.startswith("/bbsad.html"):
                    self.send_header("Content-Security-Policy", site.policy)
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def do_GET(self):
                site.asked.append(self.path)
                super().do_GET()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Checks:
    def __init__(self):
        self.failures = 0

    def check(self, what, good, detail=""):
        print(f"{'ok' if good else 'FAILED'}: {what}{': ' + detail if detail else ''}")
        if not good:
            self.failures += 1
        return good


def key(devtools, name, code, text="", modifiers=0):
    for kind in ("keyDown", "keyUp"):
        devtools.call("Input.dispatchKeyEvent", type=kind, key=name, code=code, text=text,
                      modifiers=modifiers)


def click(devtools, x=WIDTH // 2, y=HEIGHT // 2):
    for kind in ("mousePressed", "mouseReleased"):
        devtools.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)


def open_page(browser, url, width=WIDTH, height=HEIGHT, mobile=False):
    devtools = browser.page.devtools
    devtools.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=mobile)
    browser.page.navigate("about:blank")
    devtools.problems.clear()
    devtools.requests.clear()
    browser.page.navigate(url)


def playing(page, beyond=0, timeout=20):
    return page.wait_for(f"bbsadPage.shownFrame > {beyond}", timeout=timeout)


def native_trace(bbsad, work, keys):
    path = os.path.join(work, "native.csv")
    command = [bbsad, "--headless", "--trace", path]
    for frame in keys:
        command += ["--key-at", str(frame)]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return open(path).read()


def test_policy_and_requests(browser, site, checks, downloads):
    page, devtools = browser.page, browser.page.devtools
    site.asked.clear()
    open_page(browser, site.url + "bbsad.html")
    started = playing(page, 30)
    time.sleep(1)
    page.evaluate("0")  # takes in the events so far
    checks.check("under the strict policy it plays", started and
                 page.evaluate("document.body.className") == "")
    checks.check("the console holds no error", not devtools.problems, "; ".join(devtools.problems))
    checks.check("the server was asked for the page alone", site.asked == ["/bbsad.html"],
                 str(site.asked))
    checks.check("the browser asked for the page alone",
                 devtools.requests == [site.url + "bbsad.html"], str(devtools.requests))
    page.evaluate("document.getElementById('save').click()")
    saved = os.path.join(downloads, "bbsad-0001.png")
    deadline = time.monotonic() + 10
    while not os.path.exists(saved) and time.monotonic() < deadline:
        time.sleep(0.1)
    page.evaluate("0")
    checks.check("the save button saves a picture, with no error",
                 os.path.exists(saved) and not devtools.problems, "; ".join(devtools.problems))

    site.policy = OTHER_POLICY
    open_page(browser, site.url + "bbsad.html")
    started = playing(page, 30)
    page.evaluate("0")
    checks.check("under the other policy it plays with no error", started and not devtools.problems,
                 "; ".join(devtools.problems))
    site.policy = NO_WASM_POLICY
    open_page(browser, site.url + "bbsad.html")
    page.wait_for("document.body.className === 'message'", timeout=10)
    message = page.evaluate("document.getElementById('message').textContent")
    checks.check("without 'wasm-unsafe-eval' the page says why in one line",
                 message.startswith("bbsad: the page's WebAssembly did not start") and
                 "\n" not in message, message)
    site.policy = POLICY


def test_fragments(browser, site, checks):
    page = browser.page
    open_page(browser, site.url + "bbsad.html#top")
    checks.check("#top plays", playing(page, 10) and page.evaluate("document.body.className") == "")
    open_page(browser, site.url + "bbsad.html#top&headless&key-at=1&trace")
    page.wait_for("document.body.className !== ''")
    message = page.evaluate("document.getElementById('message').textContent")
    checks.check("in test mode an unknown item is named",
                 message.startswith("bbsad: unknown item 'top' in the page's address"), message)


def test_idle_after_the_end(browser, site, checks):
    page, devtools = browser.page, browser.page.devtools
    open_page(browser, site.url + "bbsad.html")
    playing(page)
    key(devtools, " ", "Space", " ")
    if not checks.check("a key ends the show",
                        page.wait_for("document.documentElement.classList.contains('ended')")):
        return
    asked, frame = page.evaluate("[framesAsked, bbsadPage.shownFrame]")
    time.sleep(1)
    asked_after, frame_after = page.evaluate("[framesAsked, bbsadPage.shownFrame]")
    checks.check("no animation frame is asked for in the second after the end screen",
                 asked_after == asked, f"{asked_after - asked} asked")
    checks.check("the end screen's cursor blinks on a timer", frame_after >= frame + 48,
                 f"frames {frame}..{frame_after}")
    key(devtools, " ", "Space", " ")
    checks.check("a key after the end replays",
                 page.wait_for("!document.documentElement.classList.contains('ended') && "
                               "document.getElementById('screen').width === 320", timeout=10))
    checks.check("the replay asks for animation frames again",
                 page.wait_for(f"framesAsked > {asked_after + 30}", timeout=10))


def test_controls(browser, site, checks):
    page, devtools = browser.page, browser.page.devtools
    open_page(browser, site.url + "bbsad.html")
    playing(page, 10)
    bar = "getComputedStyle(document.getElementById('bar')).opacity"
    checks.check("the controls are hidden during the show", page.evaluate(bar) == "0")
    seen = []
    for _ in range(3):
        key(devtools, "Tab", "Tab")
        seen.append(page.evaluate("document.activeElement.id"))
    checks.check("Tab reaches replay, full screen, save picture",
                 seen == ["replay", "full", "save"], str(seen))
    checks.check("the controls show while focused", page.wait_for(f"{bar} === '1'", timeout=5))
    key(devtools, "Tab", "Tab", modifiers=8)  # Shift+Tab: back to full screen
    key(devtools, "Enter", "Enter", "\r")
    went_full = page.wait_for("document.fullscreenElement !== null", timeout=5)
    key(devtools, " ", "Space", " ")
    checks.check("Enter and the space bar on the full screen button switch it on and off",
                 went_full and page.wait_for("document.fullscreenElement === null", timeout=5))
    frame = page.evaluate("bbsadPage.shownFrame")
    time.sleep(2)
    taken, width, later = page.evaluate("[bbsadPage.keysTaken, "
                                        "document.getElementById('screen').width, "
                                        "bbsadPage.shownFrame]")
    checks.check("the show goes on: no key reached it, still in graphics, frames on",
                 taken == 0 and width == 320 and later > frame + 100,
                 f"{taken} keys, {width} wide, frames {frame}..{later}")
    key(devtools, "Tab", "Tab", modifiers=8)  # back to replay
    key(devtools, "Enter", "Enter", "\r")
    checks.check("the replay button starts the show again",
                 page.wait_for(f"bbsadPage.shownFrame < {later} && bbsadPage.shownFrame > 0",
                               timeout=5) and page.evaluate("bbsadPage.keysTaken") == 0)


def test_replay_trace(browser, site, checks, bbsad, work):
    page = browser.page
    expected = native_trace(bbsad, work, [300])
    traces = []
    for items in ("headless&key-at=300&trace", "headless&key-at=300&replay&trace"):
        open_page(browser, site.url + "bbsad.html#" + items)
        page.wait_for("document.title === 'done'", timeout=120)
        traces.append(page.evaluate("document.getElementById('trace').textContent"))
    checks.check("the replay's trace is the first run's and bbsad's",
                 traces[0] == expected and traces[1] == expected,
                 f"{len(expected.splitlines())} lines; first run {traces[0] == expected}, "
                 f"replay {traces[1] == expected}")


def test_embedding(browser, site, checks):
    page = browser.page
    open_page(browser, site.url + "embedding.html")
    inner = "document.getElementById('intro').contentWindow"
    loaded = page.wait_for(f"{inner}.bbsadPage !== undefined && "
                           f"{inner}.document.readyState === 'complete'")
    time.sleep(1.5)
    checks.check("an iframe out of view has not started",
                 loaded and page.evaluate(f"{inner}.bbsadPage.shownFrame") == 0)
    page.evaluate("document.getElementById('intro').scrollIntoView()")
    checks.check("scrolled into view it starts", page.wait_for(f"{inner}.bbsadPage.shownFrame > 0"))
    shape = page.evaluate(f"(r => r.width / r.height)({inner}.document.getElementById('screen')"
                          ".getBoundingClientRect())")
    checks.check("in its box the picture is 4:3", abs(shape - 4 / 3) < 0.01, f"{shape:.3f}")


def test_hidden_start(browser, site, checks):
    page = browser.page
    open_page(browser, site.url + "bbsad.html#as-if-hidden")
    time.sleep(1.5)
    checks.check("a page opened hidden has not started", page.evaluate("bbsadPage.shownFrame") == 0)
    page.evaluate("asIfHidden = false; document.dispatchEvent(new Event('visibilitychange'))")
    checks.check("shown, it starts", playing(page))


def accessible_texts(devtools):
    nodes = devtools.call("Accessibility.getFullAXTree")["nodes"]
    found = []
    for node in nodes:
        role = node.get("role", {}).get("value")
        name = node.get("name", {}).get("value")
        if name:
            found.append((role, name))
    return found


def test_readers(browser, site, checks, pages_txt):
    page, devtools = browser.page, browser.page.devtools
    lines = [line.strip() for line in open(pages_txt, encoding="utf-8").read().splitlines()]
    lines = [line for line in lines if line]
    open_page(browser, site.url + "bbsad.html")
    playing(page)
    devtools.call("Accessibility.enable")
    texts = accessible_texts(devtools)
    devtools.call("Accessibility.disable")
    checks.check("the canvas is named after the board", ("image", lines[0]) in texts,
                 str([t for t in texts if t[0] == "image"]))
    names = {name for _, name in texts}
    missing = [line for line in lines if line not in names]
    checks.check("the accessibility tree holds every line of the pages", not missing,
                 f"missing {missing}")
    checks.check("the page is titled after the board", page.evaluate("document.title") == lines[0])

    devtools.call("Emulation.setEmulatedMedia",
                  features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
    open_page(browser, site.url + "bbsad.html")
    page.wait_for("document.documentElement.classList.contains('waiting')", timeout=10)
    time.sleep(1)
    checks.check("with reduced motion the show waits",
                 page.evaluate("bbsadPage.shownFrame") == 0 and
                 page.evaluate("getComputedStyle(document.getElementById('start')).display")
                 == "block")
    click(devtools)
    started = playing(page, 60)
    checks.check("a click starts it, and ends nothing", started and
                 page.evaluate("bbsadPage.keysTaken") == 0 and
                 page.evaluate("document.getElementById('screen').width") == 320)
    devtools.call("Emulation.setEmulatedMedia", features=[])


def test_without_scripts(browser, site, checks):
    page, devtools = browser.page, browser.page.devtools
    devtools.call("Emulation.setScriptExecutionDisabled", value=True)
    open_page(browser, site.url + "bbsad.html")
    line = page.evaluate("(p => p && p.offsetHeight > 0 ? p.textContent : null)"
                         "(document.querySelector('noscript p'))")
    devtools.call("Emulation.setScriptExecutionDisabled", value=False)
    checks.check("without scripts the page shows its <noscript> line",
                 line == "bbsad: this page's show needs JavaScript.", str(line))


def save_screenshots(browser, site, folder):
    page, devtools = browser.page, browser.page.devtools
    os.makedirs(folder, exist_ok=True)
    open_page(browser, site.url + "bbsad.html", 1024, 640)
    playing(page, 200)
    devtools.call("Input.dispatchMouseEvent", type="mouseMoved", x=512, y=600)
    page.wait_for("getComputedStyle(document.getElementById('bar')).opacity === '1'")
    time.sleep(0.4)
    open(os.path.join(folder, "controls-desktop.png"), "wb").write(page.screenshot())
    open_page(browser, site.url + "bbsad.html", 390, 844, mobile=True)
    devtools.call("Emulation.setTouchEmulationEnabled", enabled=True)
    playing(page, 100)
    for kind, points in (("touchStart", [{"x": 195, "y": 300}]), ("touchEnd", [])):
        devtools.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
    page.wait_for("document.documentElement.classList.contains('ended')")
    time.sleep(0.5)
    open(os.path.join(folder, "controls-phone.png"), "wb").write(page.screenshot())
    devtools.call("Emulation.setTouchEmulationEnabled", enabled=False)
    print(f"saved controls-desktop.png and controls-phone.png in {folder}")


def main():
    page_file, bbsad, pages_txt = sys.argv[1:4]
    screenshots = sys.argv[sys.argv.index("--screenshots") + 1] if "--screenshots" in sys.argv \
        else None
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="bbsad-page-visitor-") as work, \
            Chromium(width=WIDTH, height=HEIGHT) as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        folder = os.path.join(work, "site")
        os.mkdir(folder)
        shutil.copyfile(page_file, os.path.join(folder, "bbsad.html"))
        open(os.path.join(folder, "embedding.html"), "w").write(EMBEDDING)
        site = Site(folder)
        try:
            devtools = browser.page.devtools
            for domain in ("Runtime", "Log", "Network"):
                devtools.call(f"{domain}.enable")
            devtools.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_FRAMES)
            devtools.call("Page.addScriptToEvaluateOnNewDocument", source=AS_IF_HIDDEN)
            devtools.call("Page.setDownloadBehavior", behavior="allow",
                          downloadPath=os.path.join(work, "downloads"))
            if screenshots:
                save_screenshots(browser, site, screenshots)
                return 0
            test_policy_and_requests(browser, site, checks, os.path.join(work, "downloads"))
            test_fragments(browser, site, checks)
            test_idle_after_the_end(browser, site, checks)
            test_controls(browser, site, checks)
            test_replay_trace(browser, site, checks, bbsad, work)
            test_embedding(browser, site, checks)
            test_hidden_start(browser, site, checks)
            test_readers(browser, site, checks, pages_txt)
            test_without_scripts(browser, site, checks)
        finally:
            site.close()
    if checks.failures:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
