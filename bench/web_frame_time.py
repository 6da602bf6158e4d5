"""Frame times and the first frame of the page in headless Chromium (see web-frame-time.sh)."""
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import browser  # noqa: E402
import page_test  # noqa: E402

RECORD = """
window.frameGaps = []; window.firstFrame = null;
(function tick(last) {
  requestAnimationFrame(function () {
    var now = performance.now();
    if (window.velotraxStarted !== undefined && window.firstFrame === null) window.firstFrame = now;
    if (last !== null) window.frameGaps.push(now - last);
    tick(now);
  });
})(null);
"""


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def main():
    web, seconds = os.environ["WEB"], float(os.environ.get("SECONDS_TO_RUN", "30"))
    server = page_test.Server(web)
    b = browser.Browser(540, 960)
    try:
        b.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=RECORD)
        # Played (real frame times, the canvas at the viewport's 540 x 960): the ride goes straight on.
        b.open(server.url + "?scene=highWayGameplay&seed=4")
        assert b.wait_for("window.velotraxStarted !== undefined", 60), "the game did not start"
        first = b.wait_for("window.firstFrame", 30)
        time.sleep(3)  # the loading and the first seconds of the ride are not the ride's pace
        b.evaluate("window.frameGaps = []; Module.frameWork = []; 1")
        time.sleep(seconds)
        gaps = b.evaluate("window.frameGaps")
        work = b.evaluate("Module.frameWork")
        started = b.evaluate("window.velotraxStarted")
    finally:
        b.close()
        server.close()
    print(f"first frame {first / 1000:.2f} s after navigation (game started {started / 1000:.2f} s; goal under 3 s)")
    print(f"ride at 540x960, {len(gaps)} frames in {seconds:.0f} s")
    print(f"  between frames: median {percentile(gaps, 50):.2f} ms, p99 {percentile(gaps, 99):.2f} ms, "
          f"over 33 ms {sum(g > 33.4 for g in gaps)}")
    print(f"  the game's own work (step and GL calls): median {percentile(work, 50):.2f} ms, "
          f"p99 {percentile(work, 99):.2f} ms")


if __name__ == "__main__":
    main()
