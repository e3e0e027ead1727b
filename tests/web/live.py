"""Real input sent to the page through the DevTools protocol, as a person's keyboard, finger and
mouse send it, and waiting on the game's log."""

import time

from common import fail, page_address

# Key names and the codes the browser gives them.
KEYS = {"ArrowDown": 40, "Enter": 13, "F11": 122, "Escape": 27}
ALT = 1  # DevTools' modifier bit for Alt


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


def menu_after_language_choice(page, at, what):
    """Waits for the language choice to finish and the menu to load after it, past log line at;
    the menu's log index. what names the input that chose, for the failure."""
    chosen = wait_for_line(page, "machine-event: LanguageChoice: FINISHED", 20, at)
    if chosen is None:
        fail("the %s did not choose a language; the log: %s" % (what, page.log()[-20:]))
    menu = wait_for_line(page, "scene-loaded: Menu", 30, chosen)
    if menu is None:
        fail("the menu did not come after the language choice; the log: %s" % page.log()[-20:])
    return menu


def frames_pass(page, count=1, timeout=10):
    """Waits until the game has played count more frames: a key pressed before is seen pressed in
    a frame of its own before its release comes, however slowly a loaded machine plays (a press
    and its release in one frame is not a press every control takes), and held no longer than
    needed (a held arrow or D-pad moves the focus again)."""
    start = page.evaluate("pwPage.frames")
    page.wait_for("pwPage.frames >= %d" % (start + count), timeout)


def key(page, name, modifiers=0):
    code = KEYS[name]
    for kind in ("rawKeyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name, "modifiers": modifiers,
                                             "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code})
        frames_pass(page)
    time.sleep(0.1)


def alt_enter(page):
    alt = {"key": "Alt", "code": "AltLeft", "windowsVirtualKeyCode": 18, "nativeVirtualKeyCode": 18}
    page.call("Input.dispatchKeyEvent", dict(alt, type="rawKeyDown", modifiers=ALT))
    frames_pass(page)
    key(page, "Enter", ALT)
    page.call("Input.dispatchKeyEvent", dict(alt, type="keyUp"))
    frames_pass(page)


def tap(page, x, y):
    page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
    frames_pass(page)
    time.sleep(0.05)
    page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    frames_pass(page)
    time.sleep(0.15)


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


def open_live(browser, site_url, scripts=()):
    """The page played on the real clock from a first run, with touch input on (scripts run in
    the page before its own); (page, the log index of the language choice's scene)."""
    page = browser.open_page(page_address(site_url, seed=1, trace=True), scripts=scripts)
    page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    at = wait_for_line(page, "scene-loaded: LanguageSelection", 60)
    if at is None:
        fail("the first run's language choice did not come; the log: %s" % page.log()[-20:])
    time.sleep(1.5)  # the choice's buttons come in
    return page, at
