"""The page played with real input events sent through the browser's DevTools protocol (as a
person's keyboard, finger and mouse would send them), not an input script: keys choose the
language, a tap opens the settings, a mouse drag moves the volume slider, a tap cancels."""

import sys
import time

from browser import Browser, Site
from common import arguments, fail, page_address


def wait_for_line(page, text, timeout, after=0):
    """Waits for a log line holding text, past the first `after` lines; its index or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        log = page.log()
        for i in range(after, len(log)):
            if text in log[i]:
                return i
        time.sleep(0.1)
    return None


KEYS = {"ArrowDown": 40, "Enter": 13}


def key(page, name):
    code = KEYS[name]
    for kind in ("rawKeyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                             "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code})
    time.sleep(0.15)


def tap(page, x, y):
    page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
    time.sleep(0.1)
    page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    time.sleep(0.2)


def drag(page, x0, y0, x1, y1, steps=12):
    page.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x0, "y": y0})
    page.call("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x0, "y": y0, "button": "left",
                                           "buttons": 1, "clickCount": 1})
    for i in range(1, steps + 1):
        x = x0 + (x1 - x0) * i / steps
        y = y0 + (y1 - y0) * i / steps
        page.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y, "button": "left",
                                               "buttons": 1})
        time.sleep(0.05)
    page.call("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x1, "y": y1, "button": "left",
                                           "buttons": 0, "clickCount": 1})
    time.sleep(0.3)


def main():
    args = arguments()
    site = Site(args.site)
    browser = Browser()
    try:
        # Played on the real clock, as a person plays it; the view is the 1280 x 720 the
        # coordinates below are taken from (docs: content/scripts/demo.txt).
        page = browser.open_page(page_address(site.url, seed=1, trace=True))
        page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        at = wait_for_line(page, "scene-loaded: LanguageSelection", 60)
        if at is None:
            fail("the first run's language choice did not come; the log: %s" % page.log()[-20:])
        time.sleep(1.5)  # the choice's buttons come in

        # Keys: the second language, chosen.
        key(page, "ArrowDown")
        key(page, "ArrowDown")
        key(page, "Enter")
        chosen = wait_for_line(page, "machine-event: LanguageChoice: FINISHED", 20, at)
        if chosen is None:
            fail("the keys did not choose a language; the log: %s" % page.log()[-20:])
        menu = wait_for_line(page, "scene-loaded: Menu", 30, chosen)
        if menu is None:
            fail("the menu did not come after the language choice; the log: %s" % page.log()[-20:])
        time.sleep(2.0)

        # A tap (a finger): the settings screen, where the volume slider takes a mouse drag.
        tap(page, 640, 647)
        time.sleep(1.5)
        before = page.evaluate("pwPage.volume")
        drag(page, 390, 245, 600, 245)
        high = page.evaluate("pwPage.volume")
        drag(page, 600, 245, 385, 245)
        low = page.evaluate("pwPage.volume")
        print("volume: %s at first, %s dragged right, %s dragged left" % (before, high, low))
        if high is None or low is None or not high > low + 0.3:
            fail("dragging the volume slider did not move the volume (%s, %s, %s)" % (before, high, low))

        # A tap on Cancel leaves the settings.
        tap(page, 787, 633)
        if wait_for_line(page, "game-event: CancelSettings", 20, menu) is None:
            fail("the tap on Cancel did not leave the settings; the log: %s" % page.log()[-20:])
    finally:
        browser.close()
        site.close()
    print("keys, taps and a drag sent to the page played the game")


if __name__ == "__main__":
    main()
