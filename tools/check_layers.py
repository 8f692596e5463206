#!/usr/bin/env python3
"""Fails where a layer names the operating system, or the console's parts
see more of the run-time than their door.

The program is one downward stack: conversions <- platform <- runtime <-
console_io <- solver <- program, with the compiler switches of base/ beneath
them all, wired together in program/main.cpp. The build itself keeps the
layers apart: each is a library that sees only its own headers and those of
the layers below, so an upward include does not compile. What the build
cannot see is checked here: only the platform layer
may name the operating system (its headers or its predefined macros), and
inside the console the readers, the writer and the pause line see the
run-time only through its narrow door, runtime/statement_handler.h (the kind
of the statement in progress and the ways to fail it), which the console's
input and output owners are handed, and the line end every layer writes,
runtime/line_end.h. Only the console itself (console_unit.h and console_unit.cpp),
which wires its input and output to the run-time, includes more of the
run-time.

    python3 tools/check_layers.py [source folder]
"""

import pathlib
import re
import sys

LAYERS = ["base", "conversions", "platform", "runtime", "console_io", "solver", "program"]
SYSTEM_HEADERS = re.compile(
    r"#\s*include\s*<(unistd|fcntl|poll|spawn|signal|windows|emscripten[^>]*|sys/[^>]+)\.h>"
)
SYSTEM_MACROS = re.compile(r"\b(_WIN32|_WIN64|__EMSCRIPTEN__|__linux__|__APPLE__|__unix__)\b")
RUNTIME_INCLUDE = re.compile(r'#\s*include\s*"(runtime/[^"]+)"')
STATEMENT_DOOR = {"runtime/statement_handler.h", "runtime/line_end.h"}
CONSOLE_WIRING = {"console_io/console_unit.h", "console_io/console_unit.cpp"}


def layer_of(path, root):
    relative = path.relative_to(root)
    return relative.parts[0] if len(relative.parts) > 1 else None


def faults_in(path, root):
    layer = layer_of(path, root)
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        runtime_header = RUNTIME_INCLUDE.search(line)
        if (
            layer == "console_io"
            and runtime_header
            and runtime_header.group(1) not in STATEMENT_DOOR
            and path.relative_to(root).as_posix() not in CONSOLE_WIRING
        ):
            yield (
                f"{path.relative_to(root)}:{number}: console_io sees the run-time beyond "
                f"its door: {line.strip()}"
            )
        if layer != "platform" and (SYSTEM_HEADERS.search(line) or SYSTEM_MACROS.search(line)):
            where = f"{path.relative_to(root)}:{number}"
            yield f"{where}: {layer} names the operating system: {line.strip()}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    sources = [
        path
        for layer in LAYERS
        for path in sorted((root / layer).rglob("*"))
        if path.suffix in (".h", ".cpp")
    ]
    faults = [fault for path in sources for fault in faults_in(path, root)]
    for fault in faults:
        print(fault)
    print(f"{len(sources)} files in {len(LAYERS)} layers, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
