#!/usr/bin/env python3
"""Drives the browser build in Debian's headless Chromium, through the DevTools protocol.

A small client of our own: Chromium speaks the protocol over a pair of pipes
(--remote-debugging-pipe), so the driver needs nothing beyond Python's standard library.
It serves the page (build-web/game/page) and the end-to-end scripts (tests/e2e and
tests/web, under /scripts/) on 127.0.0.1, opens pages on a desktop or a phone viewport
(844 x 390 at a pixel ratio of 3, touch), reads what the page reports (window.ridgeline)
and takes screenshots.

  scripts/web_driver.py suite OUT_DIR     the browser tests (scripts/test --web runs this)
  scripts/web_driver.py script PATH       one end-to-end script in the browser
  scripts/web_driver.py measure OUT_DIR   download size, time to the first menu frame and
                                          level 54's frame time (with the desktop's beside:
                                          --desktop build-release/ridgeline by default)
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PAGE = ROOT / "build-web" / "game" / "page"
PHONE = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True,
         "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
PORTRAIT = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary", "angle": 0}}
DESKTOP = {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False}
# The page draws at most this many pixels per CSS pixel (web/library.js).
PIXEL_RATIO_CAP = 2


class Failure(Exception):
    pass


# --- the server ---------------------------------------------------------------------------

class Handler(http.server.SimpleHTTPRequestHandler):
    """The page's files, and the scripts under /scripts/ (tests/e2e first, then tests/web)."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def translate_path(self, path):
        clean = path.split("?", 1)[0].split("#", 1)[0]
        if clean.startswith("/scripts/"):
            rest = clean[len("/scripts/"):]
            for base in (ROOT / "tests" / "e2e", ROOT / "tests" / "web"):
                candidate = (base / rest).resolve()
                # Nothing outside the two script folders, whatever the address says.
                if base.resolve() in candidate.parents and candidate.is_file():
                    return str(candidate)
            return str(PAGE / "missing")
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server:
    def __init__(self, directory=PAGE):
        handler = functools.partial(Handler, directory=str(directory))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html" + (("?" + query) if query else "")

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# --- the browser --------------------------------------------------------------------------

class Browser:
    """One headless Chromium with its own profile directory, spoken to over pipes."""

    def __init__(self, chromium=None, autoplay=True):
        self.profile = tempfile.mkdtemp(prefix="ridgeline-chromium-")
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()

        def plumb():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        exe = chromium or shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise Failure("no chromium on PATH (scripts/web installs it)")
        args = [exe, "--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
                "--ignore-gpu-blocklist", "--remote-debugging-pipe", f"--user-data-dir={self.profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--mute-audio"]
        # Sound without a gesture, unless a check is about the gesture that starts it.
        if autoplay:
            args.append("--autoplay-policy=no-user-gesture-required")
        args.append("about:blank")
        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=plumb,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.next_id = 0
        self.lock = threading.Lock()
        self.replies = {}
        self.events = []
        self.cond = threading.Condition(self.lock)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self.from_chrome, 1 << 16)
            if not chunk:
                with self.cond:
                    self.replies[None] = "closed"
                    self.cond.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self.cond:
                    if "id" in msg:
                        self.replies[msg["id"]] = msg
                    else:
                        self.events.append(msg)
                    self.cond.notify_all()

    def call(self, method, session=None, timeout=60, **params):
        with self.cond:
            self.next_id += 1
            ident = self.next_id
        msg = {"id": ident, "method": method, "params": params}
        if session:
            msg["sessionId"] = session
        os.write(self.to_chrome, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.cond:
            while ident not in self.replies:
                if None in self.replies:
                    raise Failure(f"chromium went away during {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Failure(f"{method}: no answer in {timeout} s")
                self.cond.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Failure:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab: its viewport, its console, what the game reports, touches and screenshots."""

    def __init__(self, browser, viewport=DESKTOP):
        self.b = browser
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.target = target
        self.s = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", **viewport)
        self.touch = viewport.get("mobile", False)
        if self.touch:
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.viewport = viewport

    def call(self, method, timeout=60, **params):
        return self.b.call(method, session=self.s, timeout=timeout, **params)

    def goto(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def eval(self, expression, timeout=60):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True,
                      timeout=timeout)
        if "exceptionDetails" in r:
            raise Failure(f"page: {r['exceptionDetails'].get('text')} in {expression}")
        return r.get("result", {}).get("value")

    def state(self):
        return self.eval("window.ridgeline ? JSON.stringify(window.ridgeline) : null")

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.eval(expression, timeout=max(5, timeout))
            except Failure:
                value = None
            if value:
                return value
            failed = self.eval("window.ridgeline && window.ridgeline.failed")
            if failed:
                raise Failure(f"{what}: the page failed: {failed}\n{self.console()}")
            time.sleep(0.2)
        raise Failure(f"{what}: not within {timeout} s; page state {self.state()}\n{self.console()}")

    def console(self, last=40):
        lines = []
        for e in self.b.events:
            if e.get("sessionId") != self.s:
                continue
            if e.get("method") == "Runtime.consoleAPICalled":
                args = e["params"].get("args", [])
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                lines.append("exception: " + str(d.get("exception", {}).get("description", d.get("text"))))
        return "\n".join("  console: " + line for line in lines[-last:])

    def execute(self, line):
        """One script line between two frames; returns its failure message ('' when it held)."""
        return self.eval(f"Module.ccall('ridgeline_execute', 'string', ['string'], [{json.dumps(line)}])")

    def centre_of(self, name):
        """Where a named interface object's centre is, in CSS pixels of the viewport."""
        answer = self.eval(f"Module.ccall('ridgeline_object_centre', 'string', ['string'], [{json.dumps(name)}])")
        if not answer:
            raise Failure(f"no interface object '{name}' in the scene")
        fx, fy = (float(v) for v in answer.split())
        size = self.eval("[innerWidth, innerHeight]")
        return fx * size[0], fy * size[1]

    def position_of(self, name):
        """A named object's world position (x, y, z)."""
        answer = self.eval(f"Module.ccall('ridgeline_object_position', 'string', ['string'], [{json.dumps(name)}])")
        if not answer:
            raise Failure(f"no object '{name}' in the scene")
        return tuple(float(v) for v in answer.split())

    def touches(self, kind, points):
        """One touch event with every finger that is down: points are (id, x, y)."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": ident, "radiusX": 8, "radiusY": 8, "force": 1}
                               for ident, x, y in points])

    def touch_point(self, x, y, hold=0.15, ident=1):
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": ident}])
        time.sleep(hold)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        Path(path).write_bytes(base64.b64decode(data))
        return path

    def close(self):
        self.b.call("Target.closeTarget", targetId=self.target)


# --- what the tests do --------------------------------------------------------------------

def query(**options):
    parts = []
    for key, value in options.items():
        key = key.replace("_", "-")
        parts.append(key if value is True else f"{key}={value}")
    return "&".join(parts)


def run_script(browser, server, script, viewport=DESKTOP, timeout=900, **options):
    """Loads the page with a script; returns (passed, output, page). The page stays open."""
    page = Page(browser, viewport)
    page.goto(server.url(query(script="/scripts/" + script, **options)))
    page.wait_for("window.ridgeline && window.ridgeline.script", timeout, f"script {script}")
    result = json.loads(page.state())["script"]
    return result["passed"], result["output"], page


def reach_menu(browser, server, out, viewport=DESKTOP, name="menu"):
    page = Page(browser, viewport)
    page.goto(server.url())
    page.wait_for("window.ridgeline && window.ridgeline.firstSceneAt.Menu", 120, "the main menu")
    # A second of the menu's own animation, so the picture is what a player sees.
    time.sleep(1.0)
    shot = page.screenshot(Path(out) / f"{name}.png")
    at = page.eval("window.ridgeline.firstSceneAt.Menu")
    return page, at, shot


def wait_synced(page, timeout=10):
    """Until the page has no profile change waiting to be written to IndexedDB."""
    page.wait_for("window.ridgeline.syncs > 0 && !Module.ridgelineStorage.dirty && "
                  "!Module.ridgelineStorage.syncing", timeout, "the profile reaching IndexedDB")


def suite(args):
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    results = []
    # Checks that have nothing to check in a build without a dependency, and why.
    skippable = {"soldiers walk the navigation mesh":
                 "the page was built without navigation (the archive served no Recast/Detour source)"}

    def check(name, fn):
        if args.only and not any(word in name for word in args.only):
            return
        start = time.monotonic()
        try:
            detail = fn()
            if detail is None and name in skippable:
                results.append((name, None, ""))
                print(f"web: SKIP {name}: {skippable[name]}", flush=True)
                return
            results.append((name, True, detail or ""))
            print(f"web: PASS {name} ({time.monotonic() - start:.0f} s) {detail or ''}", flush=True)
        except Failure as e:
            results.append((name, False, str(e)))
            print(f"web: FAIL {name}: {e}", flush=True)

    server = Server()
    browser = Browser()
    try:
        def menu():
            page, at, shot = reach_menu(browser, server, out)
            page.close()
            return f"first menu frame {at / 1000:.2f} s after navigation; {shot}"

        check("page reaches the main menu", menu)

        def offline():
            page, _, _ = reach_menu(browser, server, out, name="menu-online")
            # The service worker has cached the game once it is active and its cache holds it.
            page.wait_for("navigator.serviceWorker.ready.then(() => caches.keys()).then(async (keys) => {"
                          " const k = keys.find((n) => n.startsWith('ridgeline-'));"
                          " return !!k && (await (await caches.open(k)).keys()).length >= 7; })",
                          60, "the offline copy")
            page.call("Network.enable")
            page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                      uploadThroughput=-1)
            page.reload()
            page.wait_for("window.ridgeline && window.ridgeline.firstSceneAt.Menu", 120, "the menu offline")
            page.close()

        check("starts offline after the first visit", offline)

        for script in args.scripts:
            def one(script=script):
                passed, output, page = run_script(browser, server, script)
                page.close()
                if not passed:
                    raise Failure(output)

            check(f"script {script}", one)

        def purchase():
            # The kept profile, not a script's scratch one: bought, synced, reloaded, still owned.
            passed, output, page = run_script(browser, server, "buy_rifle.script", data_dir="/profile")
            if not passed:
                raise Failure(output)
            wait_synced(page)
            page.goto(server.url(query(script="/scripts/bought_rifle.script", data_dir="/profile")))
            page.wait_for("window.ridgeline && window.ridgeline.script", 300, "the reloaded page's script")
            result = json.loads(page.state())["script"]
            page.close()
            if not result["passed"]:
                raise Failure("after a reload: " + result["output"])

        check("a purchase survives a reload", purchase)

        def fire():
            passed, output, page = run_script(browser, server, "touch_battle.script", viewport=PHONE)
            if not passed:
                raise Failure(output)
            page.screenshot(out / "battle-phone.png")
            before = ammo(page)
            x, y = page.centre_of("TouchFire1")
            page.touch_point(x, y, hold=0.6)
            time.sleep(0.5)
            after = ammo(page)
            page.screenshot(out / "battle-phone-fired.png")
            page.close()
            if after >= before:
                raise Failure(f"a touch on FIRE at ({x:.0f}, {y:.0f}) fired nothing: {before} rounds, then {after}")
            return f"{before} -> {after} rounds"

        check("a touch on FIRE fires on the phone", fire)

        def navigation():
            # Built without Recast/Detour (the archive served neither version): nothing to check.
            if not navigation_built():
                return None
            passed, output, page = run_script(browser, server, "battle_navigation.script")
            if not passed:
                raise Failure(output)
            # Soldiers take a path once they move: some do within a few seconds of the start.
            answer = page.wait_for("(() => { const a = Module.ccall('ridgeline_navigation', 'string', [], []);"
                                   " const f = a.split(' '); return f[0] === 'ready' && +f[3] > 0 ? a : null; })()",
                                   60, "a soldier walking a path on the navigation mesh")
            log = page.console(last=100000)
            page.close()
            _, polygons, soldiers, on_path, corners = answer.split()
            if "navigation:" not in log or " 0 polygons" in log:
                raise Failure(f"the battle logged no navigation mesh:\n{log}")
            return f"{polygons} polygons; {on_path} of {soldiers} soldiers on a path (up to {corners} corners)"

        check("soldiers walk the navigation mesh", navigation)

        def multi_touch():
            passed, output, page = run_script(browser, server, "touch_battle.script", viewport=PHONE)
            if not passed:
                raise Failure(output)
            stick = page.centre_of("MoveStick")
            fire = page.centre_of("TouchFire1")
            width, height = page.eval("[innerWidth, innerHeight]")
            # The look pad is the right half, under the buttons: a finger well clear of them.
            look = (width * 0.62, height * 0.3)
            before = (page.position_of("Player"), number_field(page, "LookControl.yaw"), ammo(page))
            fingers = {1: stick, 2: look, 3: fire}
            page.touches("touchStart", [(i, x, y) for i, (x, y) in fingers.items()])
            # About a second: the stick pushed forward, the look finger dragged right, FIRE held.
            for step in range(1, 21):
                fingers[1] = (stick[0], stick[1] - min(step, 5) * 14)
                fingers[2] = (look[0] + step * 6, look[1])
                page.touches("touchMove", [(i, x, y) for i, (x, y) in fingers.items()])
                time.sleep(0.05)
            page.touches("touchEnd", [])
            time.sleep(0.2)
            after = (page.position_of("Player"), number_field(page, "LookControl.yaw"), ammo(page))
            page.screenshot(out / "battle-phone-multitouch.png")
            page.close()
            moved = math.dist((before[0][0], before[0][2]), (after[0][0], after[0][2]))
            turned = abs((after[1] - before[1] + 180) % 360 - 180)
            fired = before[2] - after[2]
            summary = f"moved {moved:.2f} m, turned {turned:.1f} degrees, fired {fired} rounds"
            if moved < 0.5 or turned < 5 or fired < 1:
                raise Failure("three fingers at once did not all act: " + summary)
            return summary

        check("move, look and fire at once on the phone", multi_touch)

        def portrait():
            page, _, _ = reach_menu(browser, server, out, PORTRAIT, "portrait-phone")
            shown = page.eval("getComputedStyle(document.getElementById('turn')).display")
            page.call("Emulation.setDeviceMetricsOverride", **PHONE)
            time.sleep(0.5)
            turned = page.eval("getComputedStyle(document.getElementById('turn')).display")
            page.close()
            if shown != "flex" or turned != "none":
                raise Failure(f"the turn prompt shows as '{shown}' upright and '{turned}' sideways")
            return f"{out}/portrait-phone.png"

        check("a phone held upright is asked to turn", portrait)

        def fullscreen():
            # (what the browser does with the request, the answer the page must record)
            cases = [("grants it", "granted"), ("refuses it", "refused: refused by the test")]
            seen = []
            for how, expect in cases:
                page, _, _ = reach_menu(browser, server, out, PHONE, "menu-phone-fullscreen")
                if expect.startswith("refused"):
                    page.eval("Element.prototype.requestFullscreen = function() {"
                              " return Promise.reject(new Error('refused by the test')); }; true")
                asked_before = page.eval("window.ridgeline.fullscreen")
                # The first tap is also a tap on the menu: it must still press Play.
                x, y = page.centre_of("Button PLAY")
                page.touch_point(x, y)
                answer = page.wait_for("window.ridgeline.fullscreen !== 'asked' && window.ridgeline.fullscreen",
                                       10, "the answer to the full-screen request")
                time.sleep(0.5)
                pressed = page.execute("expect active MainMenuUI.LevelPanel true")
                # A second tap asks no more.
                page.touch_point(10, 10)
                again = page.eval("window.ridgeline.fullscreen")
                failed = page.eval("window.ridgeline.failed")
                page.close()
                if asked_before != "" or answer != expect or again != answer or failed:
                    raise Failure(f"full screen when the browser {how}: before the tap '{asked_before}', after "
                                  f"'{answer}' (expected '{expect}'), then '{again}'; page failure {failed!r}")
                if pressed:
                    raise Failure(f"when the browser {how}, the first tap did not press PLAY: {pressed}")
                seen.append(f"{how}: {answer}")
            return "; ".join(seen)

        check("the first tap asks for full screen", fullscreen)

        def pixel_ratio():
            # (device pixel ratio, address option, the backing store's expected ratio)
            cases = [(3, "", PIXEL_RATIO_CAP), (1.5, "", 1.5), (3, "dpr=1", 1)]
            seen = []
            for ratio, option, expect in cases:
                viewport = dict(PHONE, deviceScaleFactor=ratio)
                page = Page(browser, viewport)
                page.goto(server.url(option))
                page.wait_for("window.ridgeline && window.ridgeline.firstSceneAt.Menu", 120, "the main menu")
                w, h, cw, ch = page.eval("[innerWidth, innerHeight, Module.canvas.width, Module.canvas.height]")
                page.close()
                seen.append(f"{cw}x{ch} at {ratio}{' ' + option if option else ''}")
                if abs(cw - round(w * expect)) > 1 or abs(ch - round(h * expect)) > 1:
                    raise Failure(f"a {w}x{h} view at a pixel ratio of {ratio} {option}: canvas {cw}x{ch}, "
                                  f"expected {round(w * expect)}x{round(h * expect)}")
            return "; ".join(seen)

        check("the pixel ratio is capped", pixel_ratio)

        def sound_after_tap():
            # A browser of its own that keeps its autoplay rule: no sound before a gesture.
            strict = Browser(autoplay=False)
            try:
                page, _, _ = reach_menu(strict, server, out, PHONE, "menu-phone-sound")
                audio = ("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'")
                before = page.eval(audio)
                page.touch_point(10, 10)
                after = page.wait_for(f"({audio}) === 'running' && 'running'", 10,
                                      "the sound device running after the first tap")
                page.close()
            finally:
                strict.close()
            if before == "running":
                raise Failure("sound was running before any gesture: the autoplay rule was not in force")
            return f"before the tap: {before}; after it: {after}"

        check("sound starts on the first tap", sound_after_tap)

        def shots():
            page, _, _ = reach_menu(browser, server, out, PHONE, "menu-phone")
            page.close()
            passed, output, page = run_script(browser, server, "open_shop.script", viewport=PHONE)
            if not passed:
                raise Failure(output)
            page.screenshot(out / "shop-phone.png")
            page.close()
            return f"{out}/menu-phone.png, shop-phone.png, battle-phone.png"

        check("screenshots on the phone viewport", shots)
    finally:
        browser.close()
        server.close()
    failed = [r for r in results if r[1] is False]
    skipped = [r for r in results if r[1] is None]
    print(f"web: {len(results) - len(failed) - len(skipped)} passed, {len(failed)} failed, "
          f"{len(skipped)} skipped; screenshots in {out}")
    return 1 if failed else 0


def navigation_built():
    """Whether scripts/web found Recast/Detour for this build (build-web/deps.cmake says)."""
    deps = ROOT / "build-web" / "deps.cmake"
    return deps.is_file() and "RIDGELINE_WEB_NAVIGATION ON" in deps.read_text()


def number_field(page, path):
    """A numeric field, read the way a script reads it: an expectation that cannot hold, whose
    message ("expected -999999, got N") ends with the value."""
    message = page.execute(f"expect field {path} -999999")
    try:
        return float(message.rsplit(" ", 1)[-1].strip("'\""))
    except ValueError:
        raise Failure(f"cannot read {path}: {message}")


def ammo(page):
    """The rounds in the magazine of the weapon in the player's hand (slot N is Weapon#N+1)."""
    slot = int(number_field(page, "WeaponManager.currentIndex"))
    return int(number_field(page, f"Weapon#{slot + 1}.ammoInMagazine"))


def one_script(args):
    server = Server()
    browser = Browser()
    try:
        viewport = PHONE if args.phone else DESKTOP
        passed, output, page = run_script(browser, server, args.path, viewport)
        if args.screenshot:
            page.screenshot(args.screenshot)
        print(output, end="")
        return 0 if passed else 1
    finally:
        browser.close()
        server.close()


def measure(args):
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    served = {}
    for f in sorted(PAGE.iterdir()):
        if f.suffix in (".html", ".js", ".wasm", ".data", ".webmanifest", ".png"):
            raw = f.read_bytes()
            served[f.name] = (len(raw), len(gzip.compress(raw, 9)))
    total_raw = sum(v[0] for v in served.values())
    total_gz = sum(v[1] for v in served.values())
    for name, (raw, gz) in served.items():
        print(f"size: {name}: {raw / 1e6:.2f} MB, {gz / 1e6:.2f} MB gzip -9")
    print(f"size: the page: {total_raw / 1e6:.2f} MB, {total_gz / 1e6:.2f} MB gzip -9")
    server = Server()
    browser = Browser()
    try:
        loads = []
        for i in range(args.loads):
            page, at, _ = reach_menu(browser, server, out, name=f"measure-menu-{i}")
            # The splash is the first frame the game draws; it holds two seconds by design.
            splash = page.eval("window.ridgeline.firstSceneAt.Splash || 0")
            loads.append((splash / 1000, at / 1000))
            page.close()
        print("load: navigation -> first frame (the splash): " + ", ".join(f"{s:.2f} s" for s, _ in loads))
        print("load: navigation -> first menu frame: " + ", ".join(f"{t:.2f} s" for _, t in loads))
        passed, output, page = run_script(browser, server, "level54.script")
        if not passed:
            raise Failure(output)
        # The game draws one frame per animation frame: their spacing is its frame time.
        mean = page.eval("""new Promise((done) => {
            let n = 0; const t0 = performance.now();
            function tick() { n++; if (performance.now() - t0 < %d) requestAnimationFrame(tick);
                              else done((performance.now() - t0) / n); }
            requestAnimationFrame(tick); })""" % (args.seconds * 1000), timeout=args.seconds + 60)
        page.screenshot(out / "measure-level54.png")
        page.close()
        print(f"level 54: frame mean: {mean:.1f} ms ({1000 / mean:.1f} fps), 1280x720, SwiftShader")
    finally:
        browser.close()
        server.close()
    desktop = desktop_frame_ms(args.desktop)
    if desktop:
        print(f"level 54: desktop frame mean: {desktop:.1f} ms, 1280x720, llvmpipe ({args.desktop}); "
              f"the browser takes {mean / desktop:.1f}x as long")
    return 0


def desktop_frame_ms(binary, frames=300):
    """Level 54's frame on the desktop build in a real window (Xvfb, Mesa's llvmpipe): the wall
    time of a run of 60 + FRAMES frames less that of a run of 60, over FRAMES, so that start-up
    and loading drop out."""
    exe = Path(binary)
    if not exe.is_file() or not shutil.which("xvfb-run"):
        print(f"level 54: no desktop figure: {exe} or xvfb-run is missing")
        return None
    prelude = (ROOT / "tests" / "web" / "level54.script").read_text()
    walls = []
    with tempfile.TemporaryDirectory(prefix="ridgeline-measure-") as tmp:
        for n in (60, 60 + frames):
            script = Path(tmp) / f"level54_{n}.script"
            script.write_text(prelude + f"frames {n}\n")
            start = time.monotonic()
            run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(exe), "--script", str(script)],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 env=dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1"))
            walls.append(time.monotonic() - start)
            if run.returncode != 0:
                raise Failure(f"the desktop run of level 54 failed:\n{run.stdout[-2000:]}")
    return (walls[1] - walls[0]) * 1000 / frames


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)
    s = sub.add_parser("suite")
    s.add_argument("out")
    s.add_argument("--scripts", nargs="*", default=[
        "menu/level_one.script", "battle/level_one_victory.script",
        # The desktop's stamps (its own e2e scripts and culture tests expect the same texts).
        "stamps_de_DE.script", "stamps_en_US.script", "stamps_ja_JP.script"])
    s.add_argument("--only", nargs="*", help="run only the checks whose names hold one of these words")
    o = sub.add_parser("script")
    o.add_argument("path", help="relative to tests/e2e or tests/web")
    o.add_argument("--phone", action="store_true")
    o.add_argument("--screenshot")
    m = sub.add_parser("measure")
    m.add_argument("out")
    m.add_argument("--loads", type=int, default=3)
    m.add_argument("--seconds", type=int, default=10, help="how long level 54 is timed")
    m.add_argument("--desktop", default=str(ROOT / "build-release" / "ridgeline"),
                   help="the desktop build timed beside the page (default build-release/ridgeline)")
    args = p.parse_args()
    if not (PAGE / "index.html").is_file():
        print(f"web: no page at {PAGE}: run scripts/web --build-only first", file=sys.stderr)
        return 2
    try:
        return {"suite": suite, "script": one_script, "measure": measure}[args.command](args)
    except Failure as e:
        print(f"web: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
