#!/usr/bin/env python3
"""The page in a real browser (headless Chromium, SwiftShader's WebGL 2), served from 127.0.0.1:
the title draws, an autoplay run logs the headless game's line, injected device motion steers
the bike (and leaving the tab pauses the ride until P resumes it), and the preferences are there
after a reload. Then the game played as a person plays it, by DevTools' touch, key and motion
events only: a phone's whole ride from the title's tap to the game over and back (sound heard),
the ride kit's menus by taps, a phone in landscape, and a desktop browser by keys alone.
Screenshots of the played flows go to VT_WEB_SHOTS (default: web-shots in the working folder).

Usage: page_test.py WEB_DIR NATIVE_BINARY [CHECK...]
       (checks: title autoplay reload tilt phone kit landscape keys)
Exits 77 (skipped) when the web build or Chromium is absent."""
import contextlib
import functools
import http.server
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser as chromium  # noqa: E402

RUN_TIMEOUT = 240  # seconds of real time for one run that ends itself (a busy machine halves the pace)


def decode_png(data):
    """(width, height, rows of (r, g, b)) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return width, height, rows


class Server:
    """The web folder on 127.0.0.1, on a free port, for as long as the test runs."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def headless_line(native, *options):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_STATE_HOME=home)
        out = subprocess.run([native, "--headless", *options, "--prefs", os.path.join(home, "p.db")],
                             env=env, capture_output=True, text=True, timeout=300, check=True).stdout
    return out.strip().splitlines()[-1]


def page_run(b, url, during=None):
    """The line a run that ends itself leaves in the title, and whether the console had it too."""
    b.open(url)
    if not b.wait_for("window.velotraxStarted !== undefined", 60):
        raise AssertionError(f"{url}: the game did not start (console: {b.console[-5:]})")
    if during:
        b.evaluate(during)
    line = b.wait_for("window.velotraxResult", RUN_TIMEOUT)
    if not line:
        raise AssertionError(f"{url}: no result within {RUN_TIMEOUT} s (console: {b.console[-5:]})")
    title = b.evaluate("document.title")
    b.wait_for("false", 0.3)  # the console line's event arrives with the next reply
    return line, title == line, line in b.console


@contextlib.contextmanager
def small_view(b):
    """A run that ends itself draws its fixed 640 x 1136 screen whatever the page's size, and the
    headless browser's compositing of a large view took most of each frame (a busy two-core
    machine: 7 to 8 frames a second at 540 x 960, 30 at 180 x 320). Its runs go in a small one."""
    b.call("Emulation.setDeviceMetricsOverride", session=True, width=180, height=320, deviceScaleFactor=1,
           mobile=False)
    try:
        yield
    finally:
        as_desktop(b)


def check_title(b, server, native):
    b.open(server + "?scene=Game")
    started = b.wait_for("window.velotraxStarted", 60)
    assert started, f"the game did not start (console: {b.console[-5:]})"
    # The logo leads to the title; give it time to slide in.
    b.wait_for("false", 6)
    shot = b.screenshot()
    with open(os.path.join(tempfile.gettempdir(), "velotrax-web-title.png"), "wb") as f:
        f.write(shot)
    width, height, rows = decode_png(shot)
    pixels = [p for row in rows[::4] for p in row[::4]]
    distinct = len(set(pixels))
    orange = sum(1 for r, g, bl in pixels if r > 200 and 80 < g < 190 and bl < 90) / len(pixels)
    dark = sum(1 for r, g, bl in pixels if r < 90 and g < 90 and bl < 90) / len(pixels)
    print(f"title: {width}x{height}, {distinct} colours, orange {orange:.1%}, dark {dark:.1%}")
    assert distinct > 100, "the title screenshot is nearly blank"
    assert orange > 0.02, "the title's orange (the name's panel, the start button) is not there"
    assert dark > 0.05, "the road's dark grey is not there"
    # A click on the start button (the mouse as the pointer) starts the ride, and the first
    # press starts the sound.
    for kind in ("mousePressed", "mouseReleased"):
        b.call("Input.dispatchMouseEvent", session=True, type=kind, x=270, y=697, button="left", clickCount=1)
    riding = b.wait_for("Module._velotrax_bike(2) > 5", 20)
    sound = b.evaluate("Module.vtAudio.context ? Module.vtAudio.context.state : 'none'")
    print(f"after the click on start: riding {bool(riding)}, sound {sound}")
    assert riding, "the click on the start button did not start the ride"
    assert sound == "running", "the first press did not start the sound"
    # The shell's pause screen stops the ride at once.
    check_leaving_tab(b, settle=0)


def check_autoplay(b, server, native):
    options = ["--autoplay", "--seed", "8", "--scene", "Game"]
    expected = headless_line(native, *options)
    with small_view(b):
        line, in_title, in_console = page_run(b, server + "?autoplay&seed=8&scene=Game")
    print(f"headless: {expected}\npage:     {line}")
    assert in_title and in_console, "the line is not both in the title and on the console"
    assert line == expected, "the page's run differs from the headless one"


def stored(b, name, key):
    hex_key = key.encode().hex()
    return b.evaluate(f"localStorage.getItem('velotrax.{name}.{hex_key}')")


def check_reload(b, server, native):
    # A store of its own in the browser's storage, new and empty: the run is the headless one with
    # a fresh file. The title counts the times its tutorial was shown: a reloaded page that read
    # the first count writes 2, one that lost it 1 again.
    name = f"reload-{os.getpid()}-{int(time.time())}"
    expected = headless_line(native, "--autoplay", "--seed", "8", "--scene", "Game", "--max-seconds", "6")
    with small_view(b):
        # Entries the store cannot read (a value of no known type, a name that is not hex) are left
        # as they are and read as missing, so the run is still the fresh one.
        b.open(server + "index.html?help")
        b.wait_for("document.readyState === 'complete'", 10)
        damaged = {f"velotrax.{name}.{'Coins'.encode().hex()}": "x12", f"velotrax.{name}.zz": "i3"}
        for key, value in damaged.items():
            b.evaluate(f"localStorage.setItem({json.dumps(key)}, {json.dumps(value)}); 1")
        first, _, _ = page_run(b, server + f"?autoplay&seed=8&scene=Game&max-seconds=6&prefs={name}")
        print(f"headless: {expected}\npage:     {first}")
        assert first == expected, "the page's run differs from the headless one"
        assert stored(b, name, "Tutorial") == "i1", "the first run's count is not in the browser's storage"
        for key, value in damaged.items():
            assert b.evaluate(f"localStorage.getItem({json.dumps(key)})") == value, f"the unreadable {key} was changed"
        assert any("could not be read" in line for line in b.console), "no warning named the unreadable entries"
        b.reload()
        assert b.wait_for("window.velotraxStarted !== undefined", 60), "the reloaded page did not start"
        assert b.wait_for("window.velotraxResult", RUN_TIMEOUT), "the reloaded page's run did not end"
        count = stored(b, name, "Tutorial")
        print(f"reloaded: the tutorial count reads {count}")
        assert count == "i2", "the reloaded page did not start from the stored count"


def motion(x):
    """Script dispatching a device-motion reading every 16 ms, as a phone tipped sideways gives."""
    return ("clearInterval(window.tiltTimer); window.tiltTimer = setInterval(function () {"
            " window.dispatchEvent(new DeviceMotionEvent('devicemotion', {accelerationIncludingGravity:"
            f" {{x: {x}, y: 0, z: 8.5}}, interval: 16}})); }}, 16); 1")


def check_tilt_and_hiding(b, server, native):
    # No autopilot: only the device's motion steers. Untilted, the ride is the headless one.
    url = server + "?seed=3&scene=highWayGameplay&max-seconds=12"
    expected = headless_line(native, "--seed", "3", "--scene", "highWayGameplay", "--max-seconds", "12")
    with small_view(b):
        straight, _, _ = page_run(b, url)
    print(f"headless: {expected}\npage:     {straight}")
    assert straight == expected, "the untilted page run differs from the headless one"
    # Played, and tipped: gravity pulling toward the right edge reads as -x on the sensor.
    b.open(server + "?seed=3&scene=highWayGameplay")
    assert b.wait_for("window.velotraxStarted !== undefined", 60), "the game did not start"
    bike = "(function () { var x = Module._velotrax_bike(0); return isNaN(x) ? null : x; })()"
    start = b.wait_for(f"{bike} !== null && {bike} + 1000", 30)
    assert start, "no bike on the road"
    b.wait_for("false", 1)
    # The arrows steer where there is no motion sensor (Chromium here has none).
    centre = b.evaluate(bike)
    press_key(b, "ArrowRight", 1)
    keyed = b.evaluate(bike)
    press_key(b, "ArrowLeft", 2)
    print(f"bike x: {centre:.2f} at first, {keyed:.2f} after the right arrow, {b.evaluate(bike):.2f} after the left")
    assert keyed > centre + 0.5, "the right arrow did not steer the bike right"
    before = b.evaluate(bike)
    b.evaluate(motion(-6))
    b.wait_for("false", 1.5)
    right = b.evaluate(bike)
    b.evaluate(motion(6))
    b.wait_for("false", 1.5)
    left = b.evaluate(bike)
    b.evaluate("clearInterval(window.tiltTimer); 1")
    print(f"bike x: {before:.2f} untilted, {right:.2f} tipped right, {left:.2f} tipped left")
    assert right > before + 0.5, "tipping the device right did not move the bike right"
    assert before < keyed - 0.5, "the left arrow did not steer the bike back left"
    assert left < right - 0.5, "tipping it left did not bring the bike back left"

    # The environment's pause popup: its own 0.2 s of game time before the ride stops passes
    # after the return (nothing is stepped while hidden); a few metres at the ride's pace.
    check_leaving_tab(b, settle=8)


def press_key(b, code, seconds=0.2):
    b.call("Input.dispatchKeyEvent", session=True, type="rawKeyDown", code=code, key=code)
    b.wait_for("false", seconds)
    b.call("Input.dispatchKeyEvent", session=True, type="keyUp", code=code, key=code)


def check_leaving_tab(b, settle):
    """Leaving the tab mid-ride pauses the ride (its pause screen comes up) and mutes it; coming
    back resumes nothing: the ride stands paused, the sound back, until P resumes it. The ride may
    go on by at most settle metres after the return before it stands still."""
    along = "Module._velotrax_bike(2)"
    moment = "Module._velotrax_ride_moment()"
    riding, paused = 1, 2
    hide = ("Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return %s; }});"
            " Object.defineProperty(document, 'visibilityState', {configurable: true, get: function () {"
            " return %s; }}); document.dispatchEvent(new Event('visibilitychange')); 1")
    assert b.evaluate(moment) == riding, "the ride was not going on before the tab was left"
    b.evaluate(hide % ("true", "'hidden'"))
    b.wait_for("false", 0.3)
    away = b.evaluate(along)
    b.wait_for("false", 1.5)
    still = b.evaluate(along)
    muted = b.evaluate("Module.vtAudio.muted")
    hidden_moment = b.evaluate(moment)
    b.evaluate(hide % ("false", "'visible'"))
    b.wait_for("false", 1)
    back = b.evaluate(along)
    b.wait_for("false", 1.5)
    later = b.evaluate(along)
    back_moment = b.evaluate(moment)
    print(f"bike z: {away:.2f} hidden, {still:.2f} 1.5 s later; {back:.2f} shown 1 s, {later:.2f} 2.5 s;"
          f" muted {muted}; moment {hidden_moment} hidden, {back_moment} shown")
    assert still == away, "the ride went on while the tab was hidden"
    assert muted, "the sound was not muted while the tab was hidden"
    assert hidden_moment == paused, "leaving the tab did not pause the ride"
    assert back - still <= settle, "the ride went on once the tab was back"
    assert back_moment == paused and later == back, "the ride did not stand paused once the tab was back"
    assert not b.evaluate("Module.vtAudio.muted"), "the sound stayed muted once the tab was back"
    press_key(b, "KeyP")
    b.wait_for("false", 1.3)
    resumed = b.evaluate(along)
    print(f"bike z: {resumed:.2f} 1.5 s after P; moment {b.evaluate(moment)}")
    assert b.evaluate(moment) == riding, "P did not resume the paused ride"
    assert resumed > later + 1, "the ride did not go on once resumed"


# --- Played as a person plays it: taps (or keys), the device's motion, the sound, no autopilot ---

SHOTS = os.environ.get("VT_WEB_SHOTS", os.path.join(os.getcwd(), "web-shots"))
PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 1.5, "mobile": True}  # a 1080p phone at 1/2
RIDE_END_TIMEOUT = 120  # seconds of real time for a ride left to itself to end in a crash


def save_shot(b, name):
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, name)
    with open(path, "wb") as f:
        f.write(b.screenshot())
    return path


def as_phone(b, landscape=False):
    metrics = dict(PHONE)
    if landscape:
        metrics["width"], metrics["height"] = metrics["height"], metrics["width"]
    metrics["screenOrientation"] = ({"type": "landscapePrimary", "angle": 90} if landscape
                                    else {"type": "portraitPrimary", "angle": 0})
    b.call("Emulation.setDeviceMetricsOverride", session=True, **metrics)
    b.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=2)


def as_desktop(b):
    b.call("Emulation.setTouchEmulationEnabled", session=True, enabled=False)
    b.call("Emulation.setDeviceMetricsOverride", session=True, width=540, height=960, deviceScaleFactor=1,
           mobile=False)


def scene(b):
    return b.evaluate("UTF8ToString(Module._velotrax_scene())")


def where(b):
    """What is on screen, for a failure's message."""
    names = ("btn_start", "btn_restart", "Play", "next", "play", "highway", "MainMenuButton")
    shown = [n for n in names if tap_point(b, n)]
    return (f"scene {scene(b)}, ride moment {b.evaluate('Module._velotrax_ride_moment()')}, overlay "
            f"{b.evaluate('Module._velotrax_overlay_up()')}, buttons {shown}, console {b.console[-3:]}")


def tap_point(b, name):
    """Where on the page a person taps the named button, or None while it is not on screen."""
    return b.evaluate("(function () { var n = %s, p = Module._velotrax_name_buffer();"
                      " for (var i = 0; i < n.length; ++i) HEAPU8[p + i] = n.charCodeAt(i); HEAPU8[p + n.length] = 0;"
                      " var x = Module._velotrax_tap_point(0), y = Module._velotrax_tap_point(1);"
                      " return isNaN(x) || isNaN(y) ? null : [x, y]; })()" % json.dumps(name))


def back_point(b):
    return b.evaluate("(function () { var x = Module._velotrax_back_point(0), y = Module._velotrax_back_point(1);"
                      " return isNaN(x) || isNaN(y) ? null : [x, y]; })()")


def tap(b, point):
    """A finger down and up again a few frames later, as a real tap."""
    for kind, points in (("touchStart", [{"x": point[0], "y": point[1], "id": 0}]), ("touchEnd", [])):
        b.call("Input.dispatchTouchEvent", session=True, type=kind, touchPoints=points)
        b.wait_for("false", 0.15)


def tap_button(b, name, timeout=20, settle=1.0, before=None):
    """Taps the named button once it has been on screen for a moment (panels slide in); before(),
    if given, just before the tap."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if b.evaluate("Module._velotrax_overlay_up()"):
            close_overlay(b, by_touch=True)
            continue
        if tap_point(b, name):
            b.wait_for("false", settle)
            point = tap_point(b, name)
            if point and not b.evaluate("Module._velotrax_overlay_up()"):
                if before:
                    before()
                tap(b, point)
                return point
        b.wait_for("false", 0.3)
    raise AssertionError(f"'{name}' did not come up on {scene(b)} (console: {b.console[-3:]})")


def close_overlay(b, by_touch):
    """An advert or dialog over the game: its close control, tapped or pressed by Escape."""
    if by_touch:
        point = back_point(b)
        if point:
            tap(b, point)
    else:
        press_key(b, "Escape")
    b.wait_for("false", 0.8)


def sound_peak(b):
    """The loudest sample the page's sound output gave over half a second (an analyser on it)."""
    return b.evaluate("""new Promise(function (done) {
      var a = Module.vtAudio, c = a.context;
      if (!c || !a.output) { done(-1); return; }
      var probe = c.createAnalyser(), data, peak = 0, reads = 0;
      probe.fftSize = 2048;
      data = new Float32Array(probe.fftSize);
      a.output.connect(probe);
      var t = setInterval(function () {
        probe.getFloatTimeDomainData(data);
        for (var i = 0; i < data.length; ++i) peak = Math.max(peak, Math.abs(data[i]));
        if (++reads === 12) { clearInterval(t); a.output.disconnect(probe); done(peak); }
      }, 40);
    })""")


def check_sound(b, when):
    state = b.evaluate("Module.vtAudio.context ? Module.vtAudio.context.state : 'none'")
    queued = b.evaluate("Module.vtAudio.queued")
    b.wait_for("false", 0.5)
    more = b.evaluate("Module.vtAudio.queued") - queued
    peak = sound_peak(b)
    print(f"sound {when}: {state}, {more} frames queued in 0.5 s, peak {peak:.3f}")
    assert state == "running", f"the sound is not running {when}"
    assert more > 4800, f"the game queued almost no sound {when}"
    assert peak > 0.01, f"the page's sound output is silent {when}"


def bike_x(b):
    return b.evaluate("(function () { var x = Module._velotrax_bike(0); return isNaN(x) ? null : x; })()")


def steer_both_ways(b, right, left, how):
    """Steers right, then left (right()/left() start it, stop() after), and checks the bike went each way."""
    before = bike_x(b)
    right()
    b.wait_for("false", 1.5)
    righted = bike_x(b)
    left()
    b.wait_for("false", 1.5)
    lefted = bike_x(b)
    print(f"bike x by {how}: {before:.2f}, {righted:.2f} steered right, {lefted:.2f} steered left")
    assert righted > before + 0.5, f"{how}: steering right did not move the bike right"
    assert lefted < righted - 0.5, f"{how}: steering left did not bring the bike back left"


def wait_for_crash(b, steer):
    """Rides into the nearest car ahead, as a careless player does, until the ride ends;
    steer(-1, 0 or 1) steers left, straight or right."""
    start = time.monotonic()
    way = None
    while time.monotonic() < start + RIDE_END_TIMEOUT and b.evaluate("Module._velotrax_ride_moment()") == 1:
        gap = b.evaluate("Module._velotrax_traffic_ahead() - Module._velotrax_bike(0)")
        want = 0 if gap is None or abs(gap) < 0.8 else (1 if gap > 0 else -1)
        if want != way:
            steer(want)
            way = want
        b.wait_for("false", 0.2)
    steer(0)
    assert b.evaluate("Module._velotrax_ride_moment()") != 1, f"the ride did not end within {RIDE_END_TIMEOUT} s"
    print(f"the ride ended {time.monotonic() - start:.0f} s later, at {b.evaluate('Module._velotrax_bike(2)'):.0f} m")


def open_played(b, url):
    b.open(url)
    assert b.wait_for("window.velotraxStarted", 60), f"the game did not start (console: {b.console[-5:]})"


def check_phone(b, server, native):
    """A phone: the title, a tap on start (sound, full screen asked), tilt right and left, a crash, the
    game-over popup, its dialogs closed by taps and restart tapped."""
    as_phone(b)
    try:
        open_played(b, server + f"?scene=Game&prefs=phone-{os.getpid()}-{int(time.time())}")
        size = b.evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight, devicePixelRatio]")
        print(f"canvas {size[0]}x{size[1]} drawn for {size[2]}x{size[3]} CSS pixels at {size[4]}")
        assert size[:2] == [round(size[2] * size[4]), round(size[3] * size[4])], "the canvas is not drawn at the screen's density"
        assert b.wait_for("Module.vtAudio.context === null", 1), "the sound started before any tap"
        assert b.evaluate("Module._velotrax_steers_by_keys()") == 0, "a touch screen's title offers the keys, not the tilt"
        point = tap_button(b, "btn_start", settle=3, before=lambda: save_shot(b, "phone-1-title.png"))
        assert b.wait_for("Module._velotrax_ride_moment() === 1", 20), "the tap on start did not start the ride"
        print(f"tapped start at {point}; full screen: {b.wait_for('window.velotraxScreen', 5)}")
        assert b.wait_for("window.velotraxScreen", 5), "the first tap asked for no full screen"
        if b.evaluate("window.velotraxScreen") != "portrait":
            assert sum("full screen in portrait not available" in line for line in b.console) == 1, \
                "a refused full screen or portrait lock did not say so once on the console"
        check_sound(b, "after the first tap")
        b.wait_for("false", 1)
        steer_both_ways(b, lambda: b.evaluate(motion(-6)), lambda: b.evaluate(motion(6)), "tilt")
        save_shot(b, "phone-2-ride.png")
        wait_for_crash(b, lambda way: b.evaluate(motion(-6 * way)))
        b.wait_for("false", 1.5)
        save_shot(b, "phone-3-game-over.png")
        # Restart leads back to the title, and its start to a new ride.
        tap_button(b, "btn_restart", timeout=40)
        tap_button(b, "btn_start", settle=2)
        again = b.wait_for("Module._velotrax_ride_moment() === 1", 20)
        assert again, f"restart and start on the title did not ride again ({where(b)})"
    finally:
        b.evaluate("clearInterval(window.tiltTimer); 1")
        as_desktop(b)


def check_kit(b, server, native):
    """The ride kit on a phone by taps alone: the garage from the title's settings, a bike looked at
    and chosen, an environment and a ride steered by tilt (a crash and what follows it are the phone
    check's, on the shell's ride)."""
    as_phone(b)
    try:
        open_played(b, server + f"?scene=Game&prefs=kit-{os.getpid()}-{int(time.time())}")
        tap_button(b, "btn_settings", settle=2)
        tap_button(b, "btn_ride_kit")
        tap_button(b, "Play", timeout=40)
        tap_button(b, "next", before=lambda: save_shot(b, "kit-1-bikes.png"))
        tap_button(b, "previous")
        tap_button(b, "play")
        tap_button(b, "highway", before=lambda: save_shot(b, "kit-2-environments.png"))
        riding = b.wait_for("Module._velotrax_ride_moment() === 1 && Module._velotrax_bike(2) > 5", 40)
        assert riding and scene(b) == "highWayGameplay", f"the highway was not ridden ({where(b)})"
        b.wait_for("false", 1)
        steer_both_ways(b, lambda: b.evaluate(motion(-6)), lambda: b.evaluate(motion(6)), "tilt in the ride kit")
        save_shot(b, "kit-3-ride.png")
    finally:
        b.evaluate("clearInterval(window.tiltTimer); 1")
        as_desktop(b)


def motion_xy(x, y):
    return motion(x).replace("x: %s, y: 0" % x, f"x: {x}, y: {y}")


def check_landscape(b, server, native):
    """A phone turned a quarter anticlockwise: the portrait game letterboxed in the middle, drawn at
    the screen's density, and tipping the screen's right edge down (the device's bottom) steers right."""
    as_phone(b, landscape=True)
    try:
        open_played(b, server + f"?seed=3&scene=highWayGameplay&prefs=landscape-{os.getpid()}-{int(time.time())}")
        assert b.wait_for("Module._velotrax_ride_moment() === 1 && Module._velotrax_bike(2) > 5", 30), "no ride"
        angle = b.evaluate("screen.orientation.angle")
        canvas = b.evaluate("[canvas.width, canvas.height]")
        area = [b.evaluate(f"Module._velotrax_game_area({i})") for i in range(4)]
        print(f"landscape: angle {angle}, canvas {canvas[0]}x{canvas[1]}, game area {area}")
        assert angle == 90 and canvas == [960, 540], "the emulated landscape phone is not what the page sees"
        assert area[3] == 540 and abs(area[2] - 540 * 640 / 1136) <= 1, "the portrait game does not fill the height"
        assert abs(area[0] - (960 - area[2]) / 2) <= 1 and area[1] == 0, "the game is not centred between the bars"
        # Gravity toward the screen's right edge: the device's bottom, a push up its y axis.
        b.wait_for("false", 1)
        steer_both_ways(b, lambda: b.evaluate(motion_xy(0, 6)), lambda: b.evaluate(motion_xy(0, -6)), "tilt in landscape")
        save_shot(b, "landscape-ride.png")
    finally:
        b.evaluate("clearInterval(window.tiltTimer); 1")
        as_desktop(b)


def hold_key(b, code, down):
    b.call("Input.dispatchKeyEvent", session=True, type="rawKeyDown" if down else "keyUp", code=code, key=code)


def check_keys(b, server, native):
    """A desktop browser by keys alone: Return on the title's start (the focus ring's default), the
    arrows steering, a crash, Escape closing the dialog over the game-over popup, Return restarting."""
    as_desktop(b)
    open_played(b, server + f"?scene=Game&prefs=keys-{os.getpid()}-{int(time.time())}")
    end = time.monotonic() + 20
    while not tap_point(b, "btn_start") and time.monotonic() < end:
        b.wait_for("false", 0.3)
    b.wait_for("false", 3)
    assert b.evaluate("Module.vtAudio.context === null"), "the sound started before any key"
    assert b.evaluate("Module._velotrax_steers_by_keys()") == 1, "a desktop browser's title offers the tilt, not the keys"
    press_key(b, "ArrowDown")  # the first use of the keys shows the ring where the focus is
    shown = b.evaluate("Module._velotrax_focus_shown()")
    save_shot(b, "keys-1-title.png")
    press_key(b, "Enter")
    riding = b.wait_for("Module._velotrax_ride_moment() === 1", 20)
    print(f"keys: the ring shown {shown}, riding after Return {bool(riding)}")
    assert shown, "a key on the title did not show the focus ring"
    assert riding, f"Return on the title did not start the ride ({where(b)})"
    check_sound(b, "after the first key")
    b.wait_for("false", 1)
    steer_both_ways(b, lambda: hold_key(b, "ArrowRight", True),
                    lambda: (hold_key(b, "ArrowRight", False), hold_key(b, "ArrowLeft", True)), "the arrows")
    save_shot(b, "keys-2-ride.png")
    hold_key(b, "ArrowLeft", False)

    def steer(way):
        hold_key(b, "ArrowLeft", way < 0)
        hold_key(b, "ArrowRight", way > 0)
    wait_for_crash(b, steer)
    end = time.monotonic() + 40
    while time.monotonic() < end and not tap_point(b, "btn_start"):
        if b.evaluate("Module._velotrax_overlay_up()"):
            save_shot(b, "keys-3-dialog.png")
            press_key(b, "Escape")
        elif tap_point(b, "btn_restart"):
            b.wait_for("false", 1)
            press_key(b, "Enter")
        b.wait_for("false", 1)
    assert tap_point(b, "btn_start"), f"Escape and Return did not lead from the game over to the title ({where(b)})"
    b.wait_for("false", 2)
    press_key(b, "Enter")
    assert b.wait_for("Module._velotrax_ride_moment() === 1", 20), f"Return did not start a second ride ({where(b)})"


CHECKS = {"title": check_title, "autoplay": check_autoplay, "reload": check_reload,
          "tilt": check_tilt_and_hiding, "phone": check_phone, "kit": check_kit, "landscape": check_landscape,
          "keys": check_keys}
# The checks that take no screenshot and whose time goes mostly to runs that end themselves.
UNPACED = {"autoplay", "reload", "tilt"}


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    web, native = sys.argv[1], sys.argv[2]
    wanted = sys.argv[3:] or list(CHECKS)
    if not os.path.isfile(os.path.join(web, "velotrax.js")):
        print(f"skipped: no web build at {web} (make it with scripts/build-web.sh {web})")
        return 77
    if not chromium.find_chromium():
        print("skipped: chromium is not installed")
        return 77
    server = Server(web)
    try:
        return 1 if run_checks(wanted, server.url, native) else 0
    finally:
        server.close()


def run_checks(wanted, url, native):
    """The failed checks' names."""
    failed = []
    # The runs that end themselves step one frame of game time per drawn frame, so they go in a
    # browser that draws unpaced; the played checks (real frame times, screenshots) in a paced one.
    # One browser at a time, each shared by its checks.
    for unpaced in (True, False):
        names = [n for n in wanted if (n in UNPACED) == unpaced]
        if not names:
            continue
        b = chromium.Browser(unpaced=unpaced)
        try:
            for name in names:
                start = time.monotonic()
                try:
                    CHECKS[name](b, url, native)
                    print(f"ok {name} ({time.monotonic() - start:.0f} s)", flush=True)
                except AssertionError as e:
                    failed.append(name)
                    print(f"FAILED {name}: {e}", flush=True)
        finally:
            b.close()
    return failed


if __name__ == "__main__":
    sys.exit(main())
