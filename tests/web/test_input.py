"""The page played with real input events sent through the browser's DevTools protocol (as a
person's keyboard, finger and mouse would send them), not an input script: keys choose the
language, a tap opens the settings, a mouse drag moves the volume slider, a tap cancels."""

import time

from browser import Browser, Site
from common import arguments, fail
from live import menu_after_language_choice, drag, key, open_live, tap, wait_for_line


def main():
    args = arguments()
    site = Site(args.site)
    browser = Browser()
    try:
        # Played on the real clock, as a person plays it; the view is the 1280 x 720 the
        # coordinates below are taken from (docs: content/scripts/demo.txt).
        page, at = open_live(browser, site.url)

        # Keys: the second language, chosen.
        key(page, "ArrowDown")
        key(page, "ArrowDown")
        key(page, "Enter")
        menu = menu_after_language_choice(page, at, "keys")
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
