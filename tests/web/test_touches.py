"""Several fingers at once in the page: touches sent through DevTools with one and then two touch
points reach the game as that many fingers, each where it was put down (the game's touches, as
the mini-games' drags, swipes and rubs read them)."""


from browser import Browser, Site
from common import arguments, fail
from live import frames_pass, open_live

# Away from the language choice's buttons, so that the fingers press nothing.
ONE = [(200, 150)]
TWO = [(200, 150), (1080, 600)]


def fingers(page, points, moved=(25, 15)):
    """Puts the points down, moves them together, lifts them; the fingers of the game's frame
    that saw the most at once ([id, x, y])."""
    page.evaluate("pwPage.mostTouches = []")
    touch = [{"x": x, "y": y, "id": i + 1} for i, (x, y) in enumerate(points)]
    page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": touch})
    frames_pass(page, 3)
    for t in touch:
        t["x"] += moved[0]
        t["y"] += moved[1]
    page.call("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": touch})
    frames_pass(page, 3)
    page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    frames_pass(page, 3)
    return page.evaluate("pwPage.mostTouches")


def check(seen, points, what):
    if len(seen) != len(points):
        fail("%s: the game saw %d fingers at once, not %d: %s" % (what, len(seen), len(points), seen))
    if len({finger[0] for finger in seen}) != len(points):
        fail("%s: the fingers share an id: %s" % (what, seen))
    # The first frame with them all holds them where they went down (the view is the game's
    # 1280 x 720 pixels); fingers are listed in the order they began.
    for (x, y), (_, gx, gy) in zip(points, seen):
        if abs(gx - x) > 1.5 or abs(gy - y) > 1.5:
            fail("%s: a finger put down at %s, %s is at %.1f, %.1f in the game: %s" % (what, x, y, gx, gy, seen))


def main():
    args = arguments()
    site = Site(args.site)
    browser = Browser()
    try:
        page, _ = open_live(browser, site.url)
        check(fingers(page, ONE), ONE, "one finger")
        check(fingers(page, TWO), TWO, "two fingers")
        if page.evaluate("pwPage.touches.length") != 0:
            fail("fingers are still down in the game after they were lifted: %s" % page.evaluate("pwPage.touches"))
        print("the game saw %s" % page.evaluate("pwPage.mostTouches"))
    finally:
        browser.close()
        site.close()
    print("one and two fingers at once reach the game from the page")


if __name__ == "__main__":
    main()
