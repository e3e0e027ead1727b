"""The demo script played in the page in headless Chromium: the same trace as the desktop build
for the same seed, screenshots within a small tolerance of the desktop's (the rasterisers
differ), sound mixed, and the progress kept across a reload."""

import sys
import time

from browser import Browser, Site
from common import FRAME_TIME, arguments, desktop_run, fail, page_address, trace_of
from pictures import block_difference, decode_png, difference

SCRIPT = "scripts/demo.txt"
SEED = 7
# What the two rasterisers may differ by: the mean colour difference (0..255) of the pixels, and
# the largest difference of a 16-pixel square's mean grey (outlines a pixel apart, the sketch
# look's noise and hatching). A panel's ink is drawn twice where its border goes over its art, so
# a square on a hatched outline may differ by up to about 52; a speech bubble more or less moves a
# square by 70 or more.
MEAN_TOLERANCE = 8.0
BLOCK_TOLERANCE = 60.0
# Seconds of play after the reload, on both builds.
RELOAD_SECONDS = 4


class Phases:
    """Seconds each part of the test took, printed as it ends (where a slow run spends its time)."""

    def __init__(self):
        self.start = self.last = time.monotonic()

    def done(self, what):
        now = time.monotonic()
        print("[time] %-44s %6.1f s" % (what, now - self.last))
        self.last = now

    def total(self):
        print("[time] %-44s %6.1f s" % ("in all", time.monotonic() - self.start))


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "line %d: desktop %r, browser %r" % (i + 1, x, y)
    return "the desktop's has %d lines, the browser's %d" % (len(a), len(b))


def main():
    args = arguments()
    phases = Phases()
    desktop_trace, desktop_pictures, desktop_folder = desktop_run(args, SCRIPT, SEED)
    phases.done("the desktop plays the demo")
    if len(desktop_trace) < 20:
        fail("the desktop run's trace is too short to compare (%d lines)" % len(desktop_trace))

    site = Site(args.site)
    browser = Browser()
    problems = []
    try:
        # As the desktop's run: only the screenshots' frames are drawn (so the page plays its
        # frames without waiting for repaints).
        page = browser.open_page(page_address(site.url, script=SCRIPT, seed=SEED, frame_time=FRAME_TIME,
                                              trace=True, no_draw=True, screenshots="/out/shots",
                                              log="/out/log.txt"))
        if not page.wait_for("window.pwPage && pwPage.ended", 1200):
            fail("the demo did not end in the page; its log ends: %s" % page.log()[-20:])
        if page.evaluate("pwPage.exitCode") != 0:
            fail("the game ended with code %s: %s" % (page.evaluate("pwPage.exitCode"), page.log()[-20:]))
        phases.done("the page plays the demo")

        log = (page.read_file("/out/log.txt") or b"").decode("utf-8", "replace")
        # A shader WebGL refuses, like any other failure, is an error line naming it.
        errors = [line for line in log.splitlines() if line.startswith("[error]")]
        if errors:
            problems.append("errors in the page's log: %s" % errors[:10])
        trace = trace_of(log)
        if trace != desktop_trace:
            problems.append("the trace differs from the desktop's: " + first_difference(desktop_trace, trace))

        names = sorted(page.list_folder("/out/shots"))
        if names != sorted(desktop_pictures):
            problems.append("screenshots %s, the desktop wrote %s" % (names, sorted(desktop_pictures)))
        for name in names:
            if name not in desktop_pictures:
                continue
            picture = decode_png(page.read_file("/out/shots/" + name))
            desktop = decode_png(desktop_pictures[name])
            mean, _ = difference(desktop, picture)
            block = block_difference(desktop, picture)
            print("%-28s mean difference %.2f, largest square %.1f" % (name, mean, block))
            if mean > MEAN_TOLERANCE or block > BLOCK_TOLERANCE:
                problems.append("%s differs from the desktop's: mean %.2f, a square by %.1f" % (name, mean, block))

        phases.done("the screenshots compared")
        mixed = page.evaluate("pwPage.mixedSeconds")
        voices = page.evaluate("pwPage.mostVoices")
        print("sound: %.1f s mixed by the audio callback, at most %d voices at once" % (mixed, voices))
        if not mixed or mixed < 1.0 or not voices:
            problems.append("no sound was produced (%s s mixed, %s voices)" % (mixed, voices))

        # The progress reaches the browser's storage before the page goes.
        page.evaluate("Module.pwStorage.flush()")
        if not page.wait_for("Module.pwStorage.kept && Module.pwStorage.flushed()", 30):
            fail("the browser's storage was not written: kept %s" % page.evaluate("Module.pwStorage.kept"))
        saved = page.read_file("/persist/settings.json")
        if not saved:
            fail("the game saved no settings in the page")
        phases.done("the storage flushed")

        # A reload plays on from what was kept, as the desktop plays on from its files.
        desktop_after, _, _ = desktop_run(args, None, SEED, ["--seconds", str(RELOAD_SECONDS)], desktop_folder)
        phases.done("the desktop plays on from its files")
        page.navigate(page_address(site.url, seed=SEED, frame_time=FRAME_TIME, trace=True, no_draw=True,
                                   seconds=RELOAD_SECONDS, log="/out/log.txt"))
        if not page.wait_for("window.pwPage && pwPage.ended", 300):
            fail("the reloaded page did not play its %d seconds" % RELOAD_SECONDS)
        phases.done("the reloaded page plays on")
        if page.evaluate("pwPage.storageKept") is not True:
            problems.append("the reloaded page found no storage")
        if not page.read_file("/persist/settings.json"):
            problems.append("the settings were lost across the reload")
        after = trace_of((page.read_file("/out/log.txt") or b"").decode("utf-8", "replace"))
        if after != desktop_after:
            problems.append("after the reload the trace differs from the desktop's second run: " +
                            first_difference(desktop_after, after))
        if not any("scene-loaded" in line for line in after):
            problems.append("the reloaded game loaded no scene")
    finally:
        browser.close()
        site.close()
    phases.total()
    for p in problems:
        print("FAILED: " + p)
    if problems:
        sys.exit(1)
    print("the demo plays in the browser as on the desktop")


if __name__ == "__main__":
    main()
