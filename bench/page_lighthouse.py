#!/usr/bin/env python3
"""Lighthouse's scores of the built page, on a phone and on a desktop.

    bench/page_lighthouse.py [--page build-browser/page]
                             [--npm build-browser/tests/browser/npm] [--runs 3]

Serves the page with web/serve.py (compressed files, long caching of the
hashed names, as a static host does) on a free port of 127.0.0.1, runs
Lighthouse (npm `lighthouse`, at the version tests/browser/package-lock.json
pins, installed by the browser preset's build) with Debian's Chromium as
CHROME_PATH, each form factor --runs times in a fresh profile, and prints
the median of each figure: the four categories' scores, and the first and
largest contentful paint, the total blocking time, the layout shift, the
speed index and the bytes sent. Lighthouse's own throttling applies: a
phone on a slow 4G connection (150 ms, 1.6 Mbit/s, four times slower CPU)
and a desktop on a cable connection.
"""

import argparse
import json
import os
import pathlib
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

SOURCE = pathlib.Path(__file__).resolve().parent.parent
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
AUDITS = (
    ("first-contentful-paint", "FCP", "ms"),
    ("largest-contentful-paint", "LCP", "ms"),
    ("total-blocking-time", "TBT", "ms"),
    ("cumulative-layout-shift", "CLS", ""),
    ("speed-index", "SI", "ms"),
    ("total-byte-weight", "bytes", "B"),
)
CHROMIUM_FLAGS = [
    "--headless=new",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until_served(url):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        try:
            with urllib.request.urlopen(url, timeout=1):
                return
        except OSError:
            time.sleep(0.05)
    raise SystemExit("the page server did not answer")


def lighthouse(npm, url, form_factor):
    flags = CHROMIUM_FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])
    command = [
        "node",
        str(npm / "node_modules" / "lighthouse" / "cli" / "index.js"),
        url,
        "--output=json",
        "--output-path=stdout",
        "--quiet",
        "--only-categories=" + ",".join(CATEGORIES),
        "--chrome-flags=" + " ".join(flags),
    ]
    if form_factor == "desktop":
        command.append("--preset=desktop")
    environment = dict(os.environ, CHROME_PATH=shutil.which("chromium") or "/usr/bin/chromium")
    with tempfile.TemporaryDirectory() as home:  # Lighthouse keeps nothing between runs
        environment["HOME"] = home
        report = subprocess.run(
            command, env=environment, check=True, capture_output=True, text=True
        ).stdout
    return json.loads(report)


def figures(report):
    found = {name: round(report["categories"][name]["score"] * 100) for name in CATEGORIES}
    for audit, label, _ in AUDITS:
        found[label] = report["audits"][audit]["numericValue"]
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", type=pathlib.Path, default=SOURCE / "build-browser" / "page")
    parser.add_argument(
        "--npm", type=pathlib.Path, default=SOURCE / "build-browser" / "tests" / "browser" / "npm"
    )
    parser.add_argument("--runs", type=int, default=3)
    arguments = parser.parse_args()

    port = free_port()
    server = subprocess.Popen(
        [
            sys.executable,
            str(SOURCE / "web" / "serve.py"),
            "--port",
            str(port),
            str(arguments.page),
        ],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    url = "http://127.0.0.1:%d/" % port
    try:
        wait_until_served(url)
        version = None
        for form_factor in ("mobile", "desktop"):
            runs = []
            for _ in range(arguments.runs):
                report = lighthouse(arguments.npm, url, form_factor)
                version = report["lighthouseVersion"]
                runs.append(figures(report))
            median = {name: statistics.median(run[name] for run in runs) for name in runs[0]}
            scores = " / ".join("%s %d" % (name, median[name]) for name in CATEGORIES)
            measured = ", ".join(
                "%s %s"
                % (
                    label,
                    ("%.3f" % median[label]) if not unit else ("%d %s" % (median[label], unit)),
                )
                for _, label, unit in AUDITS
            )
            print("%-7s %s\n        %s" % (form_factor, scores, measured))
        print("Lighthouse %s, median of %d runs each" % (version, arguments.runs))
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
