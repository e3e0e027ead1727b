"""Measures the browser build beside the desktop build on this machine (the table in
docs/web.md); not a test. Plays chapter 1 (the demo script's first 34 seconds) and chapter 8 (its
script, for a returning player) at a fixed 1/60 s a frame, headless Chromium against the desktop
build's headless run, and the time from opening the page to its first frame.
  python3 tests/web/measure.py --site build-web/site --desktop build/panelworks --source .
"""

import json
import os
import subprocess
import tempfile
import time

from browser import Browser, Site
from common import FRAME_TIME, arguments, page_address

RETURNING = {"Language": {"type": "string", "value": "English"},
             "chapterProgress": {"type": "int", "value": 9},
             "currentChapterProgress": {"type": "int", "value": 9}}
RUNS = [("chapter 1", "scripts/demo.txt", 34, None), ("chapter 8", "scripts/chapter8.txt", None, RETURNING)]


def desktop(args, script, seconds, stored):
    folder = tempfile.mkdtemp(prefix="pw_measure_")
    settings = os.path.join(folder, "settings.json")
    if stored:
        with open(settings, "w") as f:
            json.dump(stored, f)
    command = [args.desktop, "play", "--headless", "--content", os.path.join(args.source, "content"),
               "--frame-time", FRAME_TIME, "--seed", "1", "--script", os.path.join(args.source, "content", script),
               "--settings", settings, "--data-dir", os.path.join(folder, "data"), "--art-cache", "none",
               "--log", os.path.join(folder, "log.txt")]
    if seconds:
        command += ["--seconds", str(seconds)]
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.monotonic() - start


def browser_run(browser, site, script, seconds, stored):
    page = browser.open_page(page_address(site.url, seconds=1))
    page.wait_for("window.pwPage && pwPage.ended", 60)
    page.evaluate("FS.writeFile('/persist/settings.json', %s); Module.pwStorage.flush(); true"
                  % json.dumps(json.dumps(stored) if stored else "{}"))
    page.wait_for("Module.pwStorage.flushed()", 30)
    options = {"script": script, "seed": 1, "frame_time": FRAME_TIME}
    if seconds:
        options["seconds"] = seconds
    page.navigate(page_address(site.url, **options))
    page.wait_for("window.pwPage && pwPage.ended", 1800)
    return page.evaluate("[pwPage.frames, pwPage.frameMsTotal, pwPage.frameMsMost, pwPage.firstFrameMs,"
                         " pwPage.endMs - pwPage.firstFrameMs]")


def main():
    args = arguments()
    site = Site(args.site)
    # The browser's frame call returns once the game has queued its drawing; the GPU process
    # draws after it. Milliseconds between frames say what a frame costs in all, capped below
    # by the display's 16.7 ms. The desktop run draws each frame before the next (Mesa's
    # llvmpipe, headless), from the start of the process.
    print("| run | frames | browser: ms between frames | browser: ms in the frame call (most) "
          "| desktop headless: ms a frame |")
    print("|---|---|---|---|---|")
    firsts = []
    for name, script, seconds, stored in RUNS:
        browser = Browser()
        try:
            frames, total, most, first, played = browser_run(browser, site, script, seconds, stored)
        finally:
            browser.close()
        firsts.append(first)
        wall = desktop(args, script, seconds, stored)
        print("| %s | %d | %.1f | %.1f (%.0f) | %.1f |" % (name, frames, played / frames, total / frames, most,
                                                         1000 * wall / frames))
    print("time from opening the page to its first frame: %s ms" % ", ".join("%.0f" % f for f in firsts))
    site.close()


if __name__ == "__main__":
    main()
