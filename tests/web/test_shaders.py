"""The built-in shader and every shader file of content/shaders/ compile and link in the page's
WebGL 2 context, each through the game's own path (its stages split, the version line moved
first): one line naming each, no error. A folder of files that are not shaders shows the check
failing, one error naming each."""

import os

from browser import Browser, Site
from common import arguments, fail, page_address


def check_folder(browser, site, folder):
    """(exit code, log lines) of the page compiling each file of a content folder."""
    page = browser.open_page(page_address(site.url, check_shaders=folder, log="/out/log.txt"))
    if not page.wait_for("window.pwPage && pwPage.ended", 120):
        fail("the page did not finish compiling %s; its log ends: %s" % (folder, page.log()[-20:]))
    log = (page.read_file("/out/log.txt") or b"").decode("utf-8", "replace").splitlines()
    code = page.evaluate("pwPage.exitCode")
    page.call("Page.close")
    return code, log


def main():
    args = arguments()
    content = os.path.join(args.source, "content")
    def files(folder):
        path = os.path.join(content, folder)
        return sorted(name for name in os.listdir(path) if os.path.isfile(os.path.join(path, name)))

    shaders = files("shaders")
    not_shaders = files("scripts")
    if not shaders:
        fail("content/shaders holds no shader to compile")
    site = Site(args.site)
    browser = Browser()
    try:
        code, log = check_folder(browser, site, "shaders")
        errors = [line for line in log if line.startswith("[error]")]
        if code != 0 or errors:
            fail("shaders that WebGL 2 refuses (%s): %s" % (code, errors))
        for path in ["builtin/Default.glsl"] + ["shaders/" + name for name in shaders]:
            if not any("Shader %s compiles in WebGL 2" % path in line for line in log):
                fail("no line says %s compiled; the log: %s" % (path, log[-20:]))
            print("%s compiles in WebGL 2" % path)

        code, log = check_folder(browser, site, "scripts")
        errors = [line for line in log if line.startswith("[error]")]
        if code != len(not_shaders):
            fail("of %d files that are not shaders, %s were refused" % (len(not_shaders), code))
        for name in not_shaders:
            if not any("scripts/%s" % name in line for line in errors):
                fail("no error names scripts/%s: %s" % (name, errors[:5]))
    finally:
        browser.close()
        site.close()
    print("each of the %d shaders of content/shaders compiles in WebGL 2" % len(shaders))


if __name__ == "__main__":
    main()
