"""The workshop page driven through window.bbsadWorkshop in headless
Chromium (tests/python/chromium.py): opened alone in a folder of its own,
files given to load() by name from a folder, the bytes of make() back."""
import base64
import json
import os
import shutil
import subprocess

SLOT_OF = {"logo": "logo", "pages": "pages", "end-screen": "endScreen", "board": "board"}


def make_team_files(make_board, tool, work):
    """The team's logo, pages and end screen in `work`, and its board file
    team.bbs made of them by bbsad-brand (`tool`)."""
    subprocess.run([make_board, work], check=True)
    subprocess.run([tool, "--logo", "logo.jpg", "--pages", "pages.txt", "--end-screen", "screen.ans",
                    "-o", "team.bbs"], cwd=work, check=True, stdout=subprocess.DEVNULL)


def open_workshop(browser, workshop, folder):
    """A copy of the page alone in `folder`, opened from file:// and ready:
    (page, its path), or (None, the line that says why not)."""
    page_path = os.path.join(folder, "workshop.html")
    shutil.copy(workshop, page_path)
    page = browser.page
    page.devtools.call("Network.enable")
    page.devtools.call("Runtime.enable")
    page.navigate(f"file://{page_path}")
    if not page.wait_for("window.bbsadWorkshop !== undefined", timeout=30):
        return None, "the page has no window.bbsadWorkshop"
    page.evaluate("window.started = false; bbsadWorkshop.ready.then(() => window.started = true)")
    if not page.wait_for("window.started", timeout=60):
        return None, "the page's tools did not start"
    return page, page_path


def page_load(page, work, files, options):
    """load() in the page with `files` ({option: name in `work`}): ("ok",
    lines) or ("refused", line)."""
    parts = []
    for option, name in files.items():
        data = base64.b64encode(open(os.path.join(work, name), "rb").read()).decode()
        parts.append(f"{json.dumps(SLOT_OF[option])}: new File([Uint8Array.from(atob({json.dumps(data)}), "
                     f"c => c.charCodeAt(0))], {json.dumps(name)})")
    given = "{" + ", ".join(parts + [f'"options": {json.dumps(options)}']) + "}"
    page.evaluate(f"window.done = null; bbsadWorkshop.load({given}).then("
                  "r => window.done = ['ok', r.lines], e => window.done = ['refused', e.message])")
    page.wait_for("window.done !== null", timeout=120)
    return page.evaluate("window.done")


def page_make(page, kind, output):
    """make(kind, output) in the page: ("ok", bytes) or ("refused", line)."""
    page.evaluate(f"window.made = null; bbsadWorkshop.make({json.dumps(kind)}, {json.dumps(output)}).then("
                  "b => { let s = ''; for (const x of b) s += String.fromCharCode(x); window.made = ['ok', btoa(s)]; },"
                  " e => window.made = ['refused', e.message])")
    page.wait_for("window.made !== null", timeout=300)
    status, value = page.evaluate("window.made")
    return (status, base64.b64decode(value)) if status == "ok" else (status, value)
