"""A browser that refuses the page its storage (private browsing, storage switched off): the game
plays all the same, and says once that progress will not be kept."""

import time

from browser import Browser, Site
from common import arguments, fail, page_address

NOTICE = "Progress will not be kept: this browser does not let the game store it"


def main():
    args = arguments()
    site = Site(args.site)
    browser = Browser()
    try:
        page = browser.open_page("about:blank")
        # Before any script of the page runs: opening IndexedDB fails as a refusing browser's does.
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "Object.defineProperty(window, 'indexedDB', {get: function () {"
            " return {open: function () { throw new DOMException('refused', 'SecurityError'); }}; }});")})
        page.navigate(page_address(site.url, seed=1))
        if not page.wait_for("window.pwPage && pwPage.frames > 60", 60):
            fail("the game did not play without storage; the log: %s" % page.log()[-20:])
        time.sleep(1.0)
        if page.evaluate("pwPage.storageKept") is not False:
            fail("the page did not see the storage refused (%s)" % page.evaluate("pwPage.storageKept"))
        shown = page.evaluate("document.getElementById('notice').style.display !== 'none' && "
                              "document.getElementById('notice').textContent")
        if shown != NOTICE:
            fail("the page shows %r, not the notice" % shown)
        said = [line for line in page.log() if NOTICE in line]
        if len(said) != 1:
            fail("the game said %d times that progress will not be kept: %s" % (len(said), said))
        # The game still writes its settings (in the page's memory) without complaint.
        errors = [line for line in page.log() if line.startswith("[error]")]
        if errors:
            fail("errors without storage: %s" % errors)
    finally:
        browser.close()
        site.close()
    print("without storage the game plays and says so once")


if __name__ == "__main__":
    main()
