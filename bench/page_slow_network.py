#!/usr/bin/python3
"""The page's first visit over a slow connection, in headless Chromium.

    /usr/bin/python3 bench/page_slow_network.py build-browser/page [--runs 5]

Serves the page with web/serve.py and opens it on a phone's screen (390x844)
with Chromium's network emulation at 400 kbit/s each way and 300 ms of
latency, the browser's cache off and a fresh profile each time; prints the
median time from the start of the load to the first contentful paint (the
page's text) and to the first prompt on the terminal, and the bytes moved.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser")
)
import test_page  # noqa: E402  (the tests' server and browser)

BITS_PER_SECOND = 400_000
LATENCY_MS = 300
MEASURED = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
const bytes = performance.getEntriesByType('resource').concat(
  performance.getEntriesByType('navigation')).reduce((sum, entry) => sum + entry.transferSize, 0);
return {paint: paint.startTime, prompt: kokbulPage.state.firstPromptMs, bytes};
"""


def first_visit(url):
    with test_page.headless_chromium() as driver:
        driver.set_page_load_timeout(120)
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd(
            "Network.emulateNetworkConditions",
            {
                "offline": False,
                "latency": LATENCY_MS,
                "downloadThroughput": BITS_PER_SECOND / 8,
                "uploadThroughput": BITS_PER_SECOND / 8,
            },
        )
        driver.execute_cdp_cmd(
            "Emulation.setDeviceMetricsOverride",
            {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True},
        )
        driver.get(url)
        test_page.wait_for(
            "the first prompt",
            lambda: driver.execute_script(
                "return window.kokbulPage && kokbulPage.state.firstPromptMs"
            ),
            120,
        )
        return driver.execute_script(MEASURED)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    with test_page.served(arguments.page) as url:
        runs = [first_visit(url) for _ in range(arguments.runs)]
    for name, label in (("paint", "first contentful paint"), ("prompt", "first prompt")):
        times = sorted(run[name] for run in runs)
        print(
            "%s: median %.2f s (%.2f to %.2f s, n=%d)"
            % (
                label,
                statistics.median(times) / 1000,
                times[0] / 1000,
                times[-1] / 1000,
                len(times),
            )
        )
    print("bytes moved: median %d" % statistics.median(run["bytes"] for run in runs))


if __name__ == "__main__":
    main()
