#!/usr/bin/env python3
"""Turns the assembled page into the folder that is served.

    publish_page.py ASSEMBLED PUBLISHED [--brotli PROGRAM]

Every file the page loads gets the first digits of its content's SHA-256 in
its name (page.js -> page.0123456789.js), so that a host may let browsers
keep it for a year: a new build has new names. index.html, the service
worker and the licence keep their names, since they are asked for by name.
Folders are kept: the assembled page is laid out as web/ is, so each
module's imports name their files as they are, relative to its own folder;
a name in index.html or in a module's imports that is no file of the page
stops the build. index.html is rewritten to the new names (its href and src
attributes), and so is every module's import of another: a module is named
after the modules it imports, which are therefore named first. index.html
also gets a preload of every module, so that the browser asks for them all
at once instead of one import after another. The page has no inline script,
so that its content security policy can forbid them.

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
KEEP_NAMES = {"index.html", "service_worker.js", "xterm/LICENSE.txt"}
ALREADY_COMPRESSED = (".png",)
# A module's pointer to a source map that is not shipped would only give a
# failed request to whoever follows it.
SOURCE_MAP_LINE = re.compile(rb"\n//# sourceMappingURL=\S+\s*$")
REFERENCE = re.compile(r'\b(href|src)="([^"#?]+)"')
MODULE_SCRIPT = re.compile(r'<script type="module" src="([^"]+)"')
# A static import or export (`from './x.js'`, `import './x.js'`) or a
# dynamic one (`import('./x.js')`) of another file of the page.
IMPORT = re.compile(r"""(\bimport\s*\(\s*|\bfrom\s*|\bimport\s*)(["'])(\.\.?/[^"']+)\2""")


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


def imported(name, content, names):
    """The files of the page the module `name` imports, each with where in
    `content` its name stands."""
    found = []
    for match in IMPORT.finditer(content.decode()):
        target = posixpath.normpath(posixpath.join(posixpath.dirname(name), match.group(3)))
        if target not in names:
            raise SystemExit("%s imports %s, which the page does not have" % (name, match.group(3)))
        found.append((target, match.span(3)))
    return found


def with_imports_renamed(name, content, renamed):
    """The module with each import of another file of the page by its new name."""
    text = content.decode()
    pieces, end = [], 0
    for target, (start, stop) in imported(name, content, renamed):
        relative = posixpath.relpath(renamed[target], posixpath.dirname(name) or ".")
        pieces += [text[end:start], relative if relative.startswith("../") else "./" + relative]
        end = stop
    return ("".join(pieces) + text[end:]).encode()


def modules_in_import_order(html, contents):
    """The page's modules, those index.html starts and all they import, each
    after every module it imports."""
    ordered, visiting = [], []

    def visit(name):
        if name in ordered:
            return
        if name in visiting:
            raise SystemExit("the page's modules import each other in a circle: %s" % name)
        visiting.append(name)
        for target, _ in imported(name, contents[name], contents):
            visit(target)
        visiting.remove(name)
        ordered.append(name)

    for name in MODULE_SCRIPT.findall(html):
        visit(name)
    return ordered


def page_with(html, renamed, modules):
    def rename(match):
        name = match.group(2)
        return '%s="%s"' % (match.group(1), renamed.get(name, name))

    if "\n  </head>" not in html:
        raise SystemExit("index.html has no </head> to put the modules' preloads before")
    preloads = "".join(
        '\n    <link rel="modulepreload" href="%s" />' % renamed[name] for name in sorted(modules)
    )
    return REFERENCE.sub(rename, html).replace("\n  </head>", preloads + "\n  </head>", 1)


def publish(assembled, published):
    names = sorted(
        path.relative_to(assembled).as_posix() for path in assembled.rglob("*") if path.is_file()
    )
    contents = {name: (assembled / name).read_bytes() for name in names}
    html = contents["index.html"].decode()
    missing = [name for _, name in REFERENCE.findall(html) if name not in contents]
    if missing:
        raise SystemExit("index.html names no file of the page: " + ", ".join(missing))
    modules = modules_in_import_order(html, contents)
    renamed = {}
    # The manifest names the icons, and a module the modules it imports, so
    # those are named first.
    others = sorted(set(names) - set(modules), key=lambda name: name.endswith(".webmanifest"))
    for name in others + modules:
        if name in KEEP_NAMES:
            continue
        content = without_missing_source_map(name, contents[name], names)
        if name.endswith(".webmanifest"):
            content = manifest_with(content, renamed)
        if name in modules:
            content = with_imports_renamed(name, content, renamed)
        contents[name] = content
        renamed[name] = hashed_name(name, content)
    html = page_with(html, renamed, modules)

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
