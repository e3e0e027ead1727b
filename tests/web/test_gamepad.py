"""A gamepad through the browser's gamepad API: a pad the page finds (navigator.getGamepads and
a gamepadconnected event, stood in for before the game starts) moves the focus and presses as on
the desktop: D-pad down twice and A choose the language, D-pad down and A open chapter 1, the
same language and scenes as the desktop build playing the same presses from a script."""

import json
import os
import tempfile
import time

from browser import Browser, Site
from common import arguments, desktop_run, fail, trace_of
from live import menu_after_language_choice, frames_pass, open_live, wait_for_line

# The standard gamepad's buttons (the W3C layout SDL's browser side maps).
BUTTONS = {"a": 0, "dpdown": 13}
# The presses of content/scripts/gamepad.txt's start, on the desktop's fixed clock.
DESKTOP_SCRIPT = """3.00 pad dpdown
3.10 pad dpdown
3.50 pad a
5.00 pad dpdown
6.00 pad a
"""
DESKTOP_SECONDS = 9

FAKE_PAD = """
(function () {
  var buttons = [];
  for (var i = 0; i < 17; i++) buttons.push({ pressed: false, touched: false, value: 0 });
  var pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
              timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: buttons };
  navigator.getGamepads = function () { return [pad, null, null, null]; };
  window.pwTestPad = {
    set: function (button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp = performance.now();
    },
    announce: function () {
      var e = new Event("gamepadconnected");
      Object.defineProperty(e, "gamepad", { value: pad });
      window.dispatchEvent(e);
    }
  };
  window.addEventListener("load", function () { window.pwTestPad.announce(); });
})();
"""


def press(page, name):
    for down in ("true", "false"):
        page.evaluate("pwTestPad.set(%d, %s)" % (BUTTONS[name], down))
        frames_pass(page)
        time.sleep(0.1)


def language_of(settings_text):
    entry = json.loads(settings_text).get("Language") if settings_text else None
    return entry.get("value") if isinstance(entry, dict) else entry


def main():
    args = arguments()
    folder = tempfile.mkdtemp(prefix="pw_web_gamepad_")
    script = os.path.join(folder, "presses.txt")
    with open(script, "w") as f:
        f.write(DESKTOP_SCRIPT)
    desktop_trace, _, _ = desktop_run(args, script, 1, ["--seconds", str(DESKTOP_SECONDS)], folder)
    with open(os.path.join(folder, "settings.json"), encoding="utf-8") as f:
        desktop_language = language_of(f.read())
    menu_at = next((i for i, line in enumerate(desktop_trace) if "scene-loaded: Menu" in line), None)
    after_menu = next((line for line in desktop_trace[menu_at or 0:] if "scene-loaded:" in line and
                       "scene-loaded: Menu" not in line), None)
    if not desktop_language or menu_at is None or after_menu is None:
        fail("the desktop's presses chose no language or opened no scene after the menu: %s, %s" %
             (desktop_language, desktop_trace))
    after_menu = after_menu[after_menu.index("scene-loaded:"):]

    site = Site(args.site)
    browser = Browser()
    try:
        page, at = open_live(browser, site.url, scripts=[FAKE_PAD])
        if wait_for_line(page, "Input: gamepad connected", 5, 0) is None:
            fail("the game did not open the browser's gamepad; the log: %s" % page.log()[:30])
        press(page, "dpdown")
        press(page, "dpdown")
        press(page, "a")
        menu = menu_after_language_choice(page, at, "pad")
        time.sleep(2.0)
        press(page, "dpdown")
        press(page, "a")
        if wait_for_line(page, after_menu, 30, menu) is None:
            fail("the pad in the menu did not open what it opens on the desktop (%s); the log: %s" %
                 (after_menu, page.log()[-20:]))
        language = language_of((page.read_file("/persist/settings.json") or b"").decode("utf-8"))
        print("the pad chose %s (the desktop %s) and opened %s" % (language, desktop_language, after_menu))
        if language != desktop_language:
            fail("the pad chose the language %s, the desktop's presses %s" % (language, desktop_language))
        # The same game events in the same order up to the scene the menu opened.
        web_trace = trace_of("\n".join(page.log()))
        end = next(i for i, line in enumerate(web_trace) if after_menu in line)
        desktop_end = next(i for i, line in enumerate(desktop_trace) if after_menu in line)
        if web_trace[:end + 1] != desktop_trace[:desktop_end + 1]:
            fail("the page's trace differs from the desktop's: %s against %s" %
                 (web_trace[:end + 1], desktop_trace[:desktop_end + 1]))
    finally:
        browser.close()
        site.close()
    print("a gamepad in the browser moves the focus and presses as on the desktop")


if __name__ == "__main__":
    main()
