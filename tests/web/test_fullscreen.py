"""Full screen in the page through the browser's full-screen API: F11, Alt+Enter and the settings
screen's switch take the canvas full screen at the player's key or tap, and only then (the
first run's default asks for full screen as the game starts, and the page must not go full screen
at the player's next key); the browser leaving full screen by itself (Esc) is followed by the
game and its setting."""

import json
import time

from browser import Browser, Site
from common import arguments, fail
from live import alt_enter, key, open_live, tap, wait_for_line

FULL = "document.fullscreenElement !== null"
# The settings screen's full-screen drop-down and its first row ("Full screen"), and Cancel, in
# the 1280 x 720 view (MainMenu.json: the settings view's rows, the canvas scaled by 2/3).
FULLSCREEN_DROPDOWN = (1053, 352)
FULLSCREEN_ROW = (1053, 411)
SETTINGS_BUTTON = (640, 647)
CANCEL = (787, 633)


def stored_full_screen(page):
    text = page.read_file("/persist/settings.json")
    if not text:
        return None
    entry = json.loads(text.decode("utf-8")).get("Fullscreen")
    return entry.get("value") if isinstance(entry, dict) else entry


def expect(page, full, what, stored=None, timeout=5.0):
    """Waits for the page and the game to agree on full screen being `full`, and the setting to be
    stored as `stored` (by default as `full`); fails naming what."""
    stored = full if stored is None else stored
    wanted = "true" if full else "false"
    if page.wait_for("(%s) === %s && pwPage.fullScreen === %s" % (FULL, wanted, wanted), timeout) is None:
        fail("%s: the page's full screen is %s and the game's %s, both should be %s; the log ends: %s" %
             (what, page.evaluate(FULL), page.evaluate("pwPage.fullScreen"), full, page.log()[-8:]))
    deadline = time.monotonic() + 3.0
    while stored_full_screen(page) != (1 if stored else 0):
        if time.monotonic() > deadline:
            fail("%s: the stored \"Fullscreen\" is %s" % (what, stored_full_screen(page)))
        time.sleep(0.1)


def main():
    args = arguments()
    site = Site(args.site)
    browser = Browser()
    try:
        page, at = open_live(browser, site.url)
        if not page.evaluate("document.fullscreenEnabled"):
            fail("this browser offers the page no full screen")
        # The first run's default, full screen, was asked for without a key or tap.
        if wait_for_line(page, "full screen waits for the player's key or tap", 1, 0) is None:
            fail("the first run did not ask for full screen, so nothing shows it being held back: %s" %
                 page.log()[:30])
        # A key that is not the switch: a request the browser held back would come true now.
        key(page, "ArrowDown")
        time.sleep(1.0)
        if page.evaluate(FULL) or page.evaluate("pwPage.fullScreen"):
            fail("the page went full screen at a key that does not ask for it")

        key(page, "F11")
        expect(page, True, "after F11")
        # The browser's own way out. Headless Chromium may keep Esc from DevTools to the page;
        # then the page leaves as the browser's Esc makes it, without the game asking.
        key(page, "Escape")
        if page.wait_for("!(%s)" % FULL, 2.0) is None:
            print("Esc sent through DevTools did not leave full screen: the page leaves it itself")
            page.evaluate("document.exitFullscreen()")
        expect(page, False, "after the browser left full screen")
        if wait_for_line(page, "The window left full screen", 3, at) is None:
            fail("the game did not notice the browser leaving full screen")

        alt_enter(page)
        expect(page, True, "after Alt+Enter")
        key(page, "F11")
        expect(page, False, "after F11 again")

        # The settings screen's switch: the keys choose a language, the menu's Settings opens.
        key(page, "ArrowDown")
        key(page, "Enter")
        menu = wait_for_line(page, "scene-loaded: Menu", 30, at)
        if menu is None:
            fail("the menu did not come after the language choice; the log: %s" % page.log()[-20:])
        time.sleep(2.0)
        tap(page, *SETTINGS_BUTTON)
        time.sleep(1.5)
        if page.evaluate(FULL):
            fail("the page went full screen on opening the settings")
        tap(page, *FULLSCREEN_DROPDOWN)
        time.sleep(0.8)
        tap(page, *FULLSCREEN_ROW)
        # The choice is kept only once the settings are confirmed.
        expect(page, True, "after choosing full screen on the settings screen", stored=False)
        # Cancel takes the change back, the page's full screen with it.
        tap(page, *CANCEL)
        if wait_for_line(page, "game-event: CancelSettings", 20, menu) is None:
            fail("the tap on Cancel did not leave the settings; the log: %s" % page.log()[-20:])
        expect(page, False, "after cancelling the settings")

        # A returning player who left the page full screen: the page opens windowed (no key or
        # tap yet), and the setting says so, as the settings screen shows it.
        key(page, "F11")
        expect(page, True, "after F11 in the menu")
        page.evaluate("Module.pwStorage.flush()")
        if not page.wait_for("Module.pwStorage.kept && Module.pwStorage.flushed()", 30):
            fail("the browser's storage was not written")
        page.reload()
        if wait_for_line(page, "full screen waits for the player's key or tap", 60, 0) is None:
            fail("the reloaded page did not ask for the stored full screen: %s" % page.log()[:30])
        expect(page, False, "after a reload with full screen stored", timeout=10.0)
    finally:
        browser.close()
        site.close()
    print("F11, Alt+Enter and the settings screen take the page full screen at the player's key or tap")


if __name__ == "__main__":
    main()
