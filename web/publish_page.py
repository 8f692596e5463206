#!/usr/bin/env python3
"""Turns the assembled page into the folder that is served.

    publish_page.py ASSEMBLED PUBLISHED [--brotli PROGRAM]

Every file the page loads gets the first digits of its content's SHA-256 in
its name (page.js -> page.0123456789.js), so that a host may let browsers
keep it for a year: a new build has new names. index.html, the service
worker and the licence keep their names, since they are asked for by name.
Folders are kept: the assembled page is laid out as web/ is, so each
module's imports name their files as they are; a name in index.html or in a
module's imports that is no file of the page stops the build. index.html is rewritten to
the new names: its href and src attributes, an import map that sends each
module's path (which the modules import each other by, relative to their
own folder) to its hashed one, and a preload of every module, so that the
browser asks for them all at once instead of one import after another.

The service worker gets the build's name and the list of every file, which
it keeps together under a cache of that name. Each file but the PNG icons is
also written compressed beside itself (NAME.gz, and NAME.br when a brotli
program is given) for hosts that serve such files; web/serve.py does.
The output depends on the input alone: two builds of the same page give the
same bytes.
"""

import argparse
import gzip
import hashlib
import json
import pathlib
import posixpath
import re
import shutil
import subprocess

HASH_DIGITS = 10
KEEP_NAMES = {"index.html", "service_worker.js", "xterm/LICENSE"}
MODULE_SUFFIXES = (".js", ".mjs")
ALREADY_COMPRESSED = (".png",)
# A module's pointer to a source map that is not shipped would only give a
# failed request to whoever follows it.
SOURCE_MAP_LINE = re.compile(rb"\n//# sourceMappingURL=\S+\s*$")
REFERENCE = re.compile(r'\b(href|src)="([^"#?]+)"')
# A module's imports of the page's own files: static, bare, or dynamic.
RELATIVE_IMPORT = re.compile(r"""\b(?:from|import)\s*\(?\s*['"](\.\.?/[^'"]+)['"]""")
IMPORT_MAP = '<script type="importmap"></script>'


def hashed_name(name, content):
    digest = hashlib.sha256(content).hexdigest()[:HASH_DIGITS]
    stem, dot, suffix = name.rpartition(".")
    return "%s.%s.%s" % (stem, digest, suffix) if dot else "%s.%s" % (name, digest)


def without_missing_source_map(name, content, names):
    match = SOURCE_MAP_LINE.search(content)
    if match is None:
        return content
    map_name = match.group(0).split(b"=", 1)[1].strip().decode()
    folder = name.rpartition("/")[0]
    if (folder + "/" + map_name if folder else map_name) in names:
        return content
    return content[: match.start()] + b"\n"


def manifest_with(content, renamed):
    manifest = json.loads(content)
    for icon in manifest.get("icons", []):
        icon["src"] = renamed[icon["src"]]
    return (json.dumps(manifest, ensure_ascii=False, indent=2) + "\n").encode()


def page_with(html, renamed):
    def rename(match):
        name = match.group(2)
        return '%s="%s"' % (match.group(1), renamed.get(name, name))

    modules = {
        "./" + name: "./" + renamed[name]
        for name in sorted(renamed)
        if name.endswith(MODULE_SUFFIXES)
    }
    if IMPORT_MAP not in html:
        raise SystemExit("index.html has no empty import map to fill")
    preloads = "".join(
        '\n<link rel="modulepreload" href="%s">' % target[2:] for target in modules.values()
    )
    filled = '<script type="importmap">%s</script>' % json.dumps({"imports": modules}) + preloads
    return REFERENCE.sub(rename, html).replace(IMPORT_MAP, filled)


def unresolved(names, contents):
    """Each name in index.html's href and src attributes, and in the
    modules' imports (from the module's own folder, as a browser resolves
    them), that is no file of the page."""
    missing = [
        "index.html: " + match.group(2)
        for match in REFERENCE.finditer(contents["index.html"].decode())
        if match.group(2) not in names
    ]
    for name in names:
        if name.endswith(MODULE_SUFFIXES):
            folder = posixpath.dirname(name)
            for target in RELATIVE_IMPORT.findall(contents[name].decode()):
                if posixpath.normpath(posixpath.join(folder, target)) not in names:
                    missing.append("%s: %s" % (name, target))
    return missing


def publish(assembled, published):
    names = sorted(
        path.relative_to(assembled).as_posix() for path in assembled.rglob("*") if path.is_file()
    )
    contents = {name: (assembled / name).read_bytes() for name in names}
    missing = unresolved(set(names), contents)
    if missing:
        raise SystemExit("Names of no file of the page:\n  " + "\n  ".join(missing))
    renamed = {}
    # The manifest names the icons, so they are named first.
    for name in sorted(names, key=lambda name: name.endswith(".webmanifest")):
        if name in KEEP_NAMES:
            continue
        content = without_missing_source_map(name, contents[name], names)
        if name.endswith(".webmanifest"):
            content = manifest_with(content, renamed)
        contents[name] = content
        renamed[name] = hashed_name(name, content)
    html = page_with(contents["index.html"].decode(), renamed)

    # The build is named by everything it serves, so any change to a file
    # gives another cache.
    build = hashlib.sha256()
    for name in sorted(renamed.values()):
        build.update(name.encode() + b"\0")
    build.update(html.encode())
    build.update(contents["service_worker.js"])
    cache_name = "kokbul-" + build.hexdigest()[:HASH_DIGITS]
    html = html.replace("__CACHE_NAME__", cache_name)
    contents["index.html"] = html.encode()

    files = {renamed.get(name, name): contents[name] for name in names}
    kept = sorted(name for name in files if name != "service_worker.js")
    worker = contents["service_worker.js"].decode()
    worker = worker.replace("'__CACHE_NAME__'", json.dumps(cache_name))
    worker = worker.replace("__PAGE_FILES__", json.dumps(kept, indent=2))
    files["service_worker.js"] = worker.encode()

    if published.exists():
        shutil.rmtree(published)
    for name, content in files.items():
        target = published / name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(content)
    return [published / name for name in sorted(files)]


def compress(paths, brotli):
    for path in paths:
        if path.suffix in ALREADY_COMPRESSED:
            continue
        content = path.read_bytes()
        path.with_name(path.name + ".gz").write_bytes(gzip.compress(content, 9, mtime=0))
        if brotli:
            squeezed = subprocess.run(
                [brotli, "--best", "--stdout", str(path)], check=True, capture_output=True
            ).stdout
            path.with_name(path.name + ".br").write_bytes(squeezed)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("assembled", type=pathlib.Path)
    parser.add_argument("published", type=pathlib.Path)
    parser.add_argument("--brotli", help="the brotli program, for NAME.br beside each file")
    arguments = parser.parse_args()
    compress(publish(arguments.assembled, arguments.published), arguments.brotli)


if __name__ == "__main__":
    main()
