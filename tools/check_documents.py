#!/usr/bin/env python3
"""Checks that the documents say what the tree holds.

    tools/check_documents.py [SOURCE_DIR]

- The documents' limits and report numbers are the program's own, as
  tools/generate_program_facts.py reads them (tests/e2e/program_facts.py).
- Each how-to list (a new report, a new port, a new page language) names
  files that exist, and every file a change of its kind touches: a file
  that holds something of every report (of every port, of every language)
  holds something of a new one too, so the list must name it. A name in
  capitals (NAME, LANGUAGE) stands for each one there is.
"""

import dataclasses
import pathlib
import re
import sys

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
sys.path.insert(0, str(SOURCE.resolve() / "tests" / "e2e"))
import program_facts  # noqa: E402 (written by tools/generate_program_facts.py)

# The document with the how-to lists, and those that state the limits: the
# user's README and the developers' guide.
HOW_TO_DOCUMENT = "docs/DEVELOPING.md"
LIMITS_DOCUMENTS = ["README.md", "docs/DEVELOPING.md"]
# Files that mention everything without being touched by a change.
NOT_TOUCHED = {"CHANGELOG.md"}
# Folders that are no part of the source tree wherever they are.
LEFT_OUT = {"node_modules", "__pycache__"}

facts = program_facts

# Sentences of LIMITS_DOCUMENTS that state a limit, each in one of them, as
# they read there once their blanks and line ends are one blank each.
LIMIT_SENTENCES = [
    f"The pause keeps {facts.TYPED_PAUSE_CHARACTERS} characters of a typed line "
    f"({facts.REDIRECTED_PAUSE_CHARACTERS} of a redirected one)",
    f"`kokbul: the command is longer than {facts.TYPED_PAUSE_CHARACTERS} characters and was "
    "not run`",
    f"Records are at most {facts.RECORD_COLUMNS} columns",
    f"so it may hold {facts.LINE_BYTES_BEFORE_CR_LF} bytes "
    f"({facts.LINE_BYTES_BEFORE_LINE_FEED} at a POSIX terminal",
    f"fill {facts.LINE_BYTES_BEFORE_CR_LF} bytes.",
    f"The rest of a typed line longer than {facts.LINE_BYTES_BEFORE_CR_LF} characters",
    f"A typed line holds at most {facts.LINE_BYTES_BEFORE_CR_LF} bytes "
    f"({facts.LINE_BYTES_BEFORE_CR_LF + 1} give report 6407)",
    f"at a Linux terminal it is {facts.LINE_BYTES_BEFORE_LINE_FEED}, ended by a lone line feed",
]
REPORT_NUMBER = re.compile(r"\b(?:error|report|[FM])\s?(6[0-9]{3})\b")


@dataclasses.dataclass(frozen=True)
class HowTo:
    opening: str  # how the list's paragraph begins
    placeholder: str  # the name in capitals that stands for each instance, if any
    instances: list
    # For an instance, whether a file's text holds something of it.
    holds: object


def holds_report(report):
    pattern = re.compile(rf"\b({report.name}|{report.code})\b")
    return lambda text: bool(pattern.search(text))


def holds_port(port):
    pattern = re.compile(rf"\b{port}_(console_port|error_outcomes|rules_test)\b")
    return lambda text: bool(pattern.search(text))


def holds_language(language):
    # Words given in that language: its module's code, its module imported,
    # marked words, or the language chosen by its code.
    pattern = re.compile(
        rf"""(code: '{language}'|'\./{language}\.js'|data-language="{language}"|=== '{language}')"""
    )
    return lambda text: bool(pattern.search(text))


# The page's languages: one module each in web/languages/, beside their list.
LANGUAGES = sorted(
    path.stem for path in (SOURCE / "web" / "languages").glob("*.js") if path.stem != "index"
)


HOW_TOS = [
    HowTo("To add a report", None, list(facts.REPORTS), holds_report),
    HowTo("To add a port", "NAME", ["posix", "windows", "browser"], holds_port),
    HowTo("To add a language to the page", "LANGUAGE", LANGUAGES, holds_language),
]
PATH = re.compile(r"`([\w./-]+/[\w./-]+|[\w-]+\.(?:txt|md|py|js|h|cpp))`")


def paragraph(text, opening):
    """The lines from the one that begins with `opening` to the end of its
    numbered list."""
    lines = text.splitlines()
    starts = [index for index, line in enumerate(lines) if line.startswith(opening)]
    if len(starts) != 1:
        raise SystemExit(f"{HOW_TO_DOCUMENT}: expected one paragraph beginning {opening!r}")
    end = starts[0] + 1
    while end < len(lines) and not (
        lines[end] == "" and end + 1 < len(lines) and not re.match(r"\d+\. ", lines[end + 1])
    ):
        end += 1
    return "\n".join(lines[starts[0] : end])


def tree_files():
    """The text of each file of the source tree, by its path from the top;
    build folders and installed packages are not the tree."""
    texts = {}
    for path in sorted(SOURCE.rglob("*")):
        relative = path.relative_to(SOURCE)
        top = relative.parts[0]
        if top.startswith(("build", "obj-", ".git")) or set(relative.parts) & LEFT_OUT:
            continue
        if not path.is_file():
            continue
        try:
            texts[relative.as_posix()] = path.read_text()
        except UnicodeDecodeError:
            continue
    return texts


def problems_of_how_to(how_to, text, files):
    named = PATH.findall(paragraph(text, how_to.opening))
    problems = []
    real_paths = set()
    for path in named:
        for instance in how_to.instances if how_to.placeholder else [None]:
            real = path.replace(how_to.placeholder, instance) if instance else path
            real_paths.add(real)
            if real not in files:
                problems.append(f"{how_to.opening}: {real} is no file of the tree")
    holds = [how_to.holds(instance) for instance in how_to.instances]
    for path, content in files.items():
        if path in NOT_TOUCHED or path == HOW_TO_DOCUMENT or path in real_paths:
            continue
        if all(held(content) for held in holds):
            problems.append(f"{how_to.opening}: {path} holds every one, but the list names it not")
    return problems


def problems_of_limits(files):
    flowing = {name: " ".join(files[name].split()) for name in LIMITS_DOCUMENTS}
    problems = [
        f"{' and '.join(LIMITS_DOCUMENTS)}: none says {sentence!r} any longer"
        for sentence in LIMIT_SENTENCES
        if not any(sentence in text for text in flowing.values())
    ]
    numbers = {report.number for report in facts.REPORTS}
    for name, text in flowing.items():
        problems += [
            f"{name}: names report {number}, which the program does not write"
            for number in sorted(set(REPORT_NUMBER.findall(text)))
            if int(number) not in numbers
        ]
    return problems


def main():
    files = tree_files()
    problems = problems_of_limits(files)
    for how_to in HOW_TOS:
        problems += problems_of_how_to(how_to, files[HOW_TO_DOCUMENT], files)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
