"""What the browser tests share: their arguments, the desktop reference run, trace lines."""

import argparse
import os
import subprocess
import sys
import tempfile

from browser import find_chromium

# The lines of the log that make a run's trace (as the end-to-end tests read them).
TRACE_KINDS = ("[log] game-event: ", "[log] machine-event: ", "[log] scene-loaded: ", "[log] toolkit-event: ")
FRAME_TIME = "0.0166667"


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the web build's site folder")
    parser.add_argument("--desktop", required=True, help="the desktop build's panelworks")
    parser.add_argument("--source", required=True, help="the source folder (its content/)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "panelworks.wasm")):
        fail("no web build in %s (tools/web builds it)" % args.site)
    if find_chromium() is None:
        fail("chromium is missing (see deps.txt)")
    return args


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def trace_of(text):
    return [line for line in text.splitlines() if any(kind in line for kind in TRACE_KINDS)]


def desktop_run(args, script, seed, extra=(), folder=None):
    """Plays the script headless on the desktop build: (trace lines, {screenshot name: PNG},
    the run's folder). A folder of an earlier run plays on from its settings and data."""
    folder = folder or tempfile.mkdtemp(prefix="pw_web_desktop_")
    shots = os.path.join(folder, "shots")
    log = os.path.join(folder, "log.txt")
    command = [args.desktop, "play", "--headless", "--content", os.path.join(args.source, "content"),
               "--frame-time", FRAME_TIME, "--seed", str(seed), "--trace", "--no-draw",
               "--screenshots", shots,
               "--settings", os.path.join(folder, "settings.json"), "--data-dir", os.path.join(folder, "data"),
               "--log", log, "--art-cache", "none"] + list(extra)
    if script:
        command += ["--script", os.path.join(args.source, "content", script)]
    os.makedirs(shots, exist_ok=True)
    if os.path.exists(log):
        os.remove(log)
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=900)
    if result.returncode != 0:
        fail("the desktop run failed (%d): %s" % (result.returncode, result.stdout.decode(errors="replace")[-2000:]))
    with open(log, encoding="utf-8", errors="replace") as f:
        trace = trace_of(f.read())
    pictures = {}
    for name in sorted(os.listdir(shots)):
        with open(os.path.join(shots, name), "rb") as f:
            pictures[name] = f.read()
    return trace, pictures, folder


def page_address(site_url, **options):
    """index.html with play options in its query, as the page reads them."""
    parts = []
    for key, value in options.items():
        key = key.replace("_", "-")
        parts.append(key if value is True else "%s=%s" % (key, value))
    return site_url + "index.html" + ("?" + "&".join(parts) if parts else "")
