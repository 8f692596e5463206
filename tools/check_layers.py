#!/usr/bin/env python3
"""Fails when a source file includes a layer above its own.

The program is one downward stack: conversions <- platform <- runtime <-
console_io <- solver <- program, wired together in program/main.cpp. A file
may include headers of its own layer and of the layers below it, never of a
layer above; and only the platform layer may name the operating system (its
headers or its predefined macros). The exact number conversions are the bottom layer: pure functions of
text and numbers, with the compiler switches every layer uses, they include
nothing else of the program.

Inside the console, the readers, the writer and the pause line see the run-time
only through its narrow door, runtime/statement_handler.h (the kind of the
statement in progress and the one way to fail it), which the console's input
and output owners are handed. Only the console itself (console.h and
console.cpp), which wires its input and output to the run-time, includes more
of the run-time.

    python3 tools/check_layers.py [source folder]
"""

import pathlib
import re
import sys

LAYERS = ["conversions", "platform", "runtime", "console_io", "solver", "program"]
SYSTEM_HEADERS = re.compile(
    r"#\s*include\s*<(unistd|fcntl|poll|spawn|signal|windows|emscripten[^>]*|sys/[^>]+)\.h>")
SYSTEM_MACROS = re.compile(r"\b(_WIN32|_WIN64|__EMSCRIPTEN__|__linux__|__APPLE__|__unix__)\b")
PROJECT_INCLUDE = re.compile(r'#\s*include\s*"([a-z_]+)/[^"]+"')
RUNTIME_INCLUDE = re.compile(r'#\s*include\s*"(runtime/[^"]+)"')
STATEMENT_DOOR = "runtime/statement_handler.h"
CONSOLE_WIRING = {"console_io/console.h", "console_io/console.cpp"}


def layer_of(path, root):
    relative = path.relative_to(root)
    return relative.parts[0] if len(relative.parts) > 1 else None


def faults_in(path, root):
    layer = layer_of(path, root)
    rank = LAYERS.index(layer)
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        included = PROJECT_INCLUDE.search(line)
        if included and included.group(1) in LAYERS and LAYERS.index(included.group(1)) > rank:
            yield f"{path.relative_to(root)}:{number}: {layer} includes {included.group(1)}: {line.strip()}"
        runtime_header = RUNTIME_INCLUDE.search(line)
        if (layer == "console_io" and runtime_header and runtime_header.group(1) != STATEMENT_DOOR
                and path.relative_to(root).as_posix() not in CONSOLE_WIRING):
            yield (f"{path.relative_to(root)}:{number}: console_io sees the run-time beyond "
                   f"{STATEMENT_DOOR}: {line.strip()}")
        if layer != "platform" and (SYSTEM_HEADERS.search(line) or SYSTEM_MACROS.search(line)):
            yield f"{path.relative_to(root)}:{number}: {layer} names the operating system: {line.strip()}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    sources = [path for layer in LAYERS for path in sorted((root / layer).rglob("*"))
               if path.suffix in (".h", ".cpp")]
    faults = [fault for path in sources for fault in faults_in(path, root)]
    for fault in faults:
        print(fault)
    print(f"{len(sources)} files in {len(LAYERS)} layers, {len(faults)} upward or system includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
