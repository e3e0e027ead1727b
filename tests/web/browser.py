"""Headless Chromium driven through its DevTools protocol, and the page served on 127.0.0.1.

The protocol runs over a pipe (--remote-debugging-pipe: JSON messages ended by a NUL byte, the
browser reading on its descriptor 3 and writing on 4), so nothing beyond Python's own library
and Debian's chromium is needed.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class Site:
    """The build's site folder served on 127.0.0.1 (a free port), in a thread of the test."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

    def log_message(self, *args):
        pass


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class BrowserError(Exception):
    pass


class Browser:
    """One headless Chromium with a fresh profile; pages are opened with open_page."""

    def __init__(self, profile=None, width=1280, height=720):
        self.profile = profile or tempfile.mkdtemp(prefix="pw_web_profile_")
        self._own_profile = profile is None
        args = [
            find_chromium() or "chromium",
            "--headless=new",
            "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile,
            # Software WebGL 2: no GPU on a test machine.
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--disable-gpu-sandbox",
            "--disable-dev-shm-usage",
            # Sound starts without a tap, and nothing reaches out to the network.
            "--autoplay-policy=no-user-gesture-required",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--no-first-run",
            "--no-default-browser-check",
            "--mute-audio",
            # A page in a background tab would be slowed down; the test's is the only one.
            "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--window-size=%d,%d" % (width, height),
            "about:blank",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def child_fds():
            # Either pipe end may itself be 3 or 4: both are moved out of the way first.
            read_end, write_end = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        # 3 and 4 are kept open through the exec (the descriptors are closed after child_fds).
        self.process = subprocess.Popen(
            args, preexec_fn=child_fds, pass_fds=(to_browser_r, from_browser_w, 3, 4),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._buffer = b""
        self._replies = {}
        self.events = []
        self._lock = threading.Lock()
        self._cond = threading.Condition(self._lock)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            with self._cond:
                if not chunk:
                    self._closed = True
                    self._cond.notify_all()
                    return
                self._buffer += chunk
                while b"\0" in self._buffer:
                    message, self._buffer = self._buffer.split(b"\0", 1)
                    data = json.loads(message)
                    if "id" in data:
                        self._replies[data["id"]] = data
                    else:
                        self.events.append(data)
                self._cond.notify_all()

    def call(self, method, params=None, session=None, timeout=60):
        with self._cond:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0 or getattr(self, "_closed", False):
                    raise BrowserError("no answer to %s" % method)
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise BrowserError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    def open_page(self, url, width=1280, height=720, scripts=()):
        """A new tab whose view is width x height CSS pixels (the page's canvas fills it); each of
        scripts runs in the page before any of its own."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session, target)
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        for script in scripts:
            page.call("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        page.navigate(url)
        return page

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except BrowserError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout):
        """Waits until the expression is true in the page; its last value (or None on timeout)."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None
            if value:
                return value
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.1)

    def read_file(self, path):
        """A file of the page's memory (Emscripten's FS) as bytes, or None."""
        data = self.evaluate(
            "(function(){try{var d=FS.readFile(%s);var s='';for(var i=0;i<d.length;i+=32768)"
            "s+=String.fromCharCode.apply(null,d.subarray(i,i+32768));return btoa(s);}"
            "catch(e){return null;}})()" % json.dumps(path))
        return None if data is None else base64.b64decode(data)

    def list_folder(self, path):
        return self.evaluate(
            "(function(){try{return FS.readdir(%s).filter(function(n){return n!=='.'&&n!=='..';});}"
            "catch(e){return [];}})()" % json.dumps(path)) or []

    def screenshot(self):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return base64.b64decode(data)

    def log(self):
        return self.evaluate("window.pwPage ? window.pwPage.log : []") or []
