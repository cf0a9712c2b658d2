#!/usr/bin/env python3
"""Fails when a resource script defines one resource twice.

  check-resource-ids.py <preprocessor command...> -- <script.rc>...

Each script is run through the resource compiler's preprocessor (the command
given, with the script's path appended), and every resource it defines is
listed by (type, id): the top-level statements "<id> <TYPE> ..." and every
entry of its STRINGTABLE blocks. A program holds one resource per (type, id)
whatever the scripts say, so a second definition is a window drawn with
another window's picture or text: each one found is printed with the files
and lines of both definitions, and the exit code is 1."""
import re
import subprocess
import sys

TOKEN = re.compile(r'L?"(?:[^"]|"")*"|[A-Za-z_][A-Za-z0-9_]*|0[xX][0-9A-Fa-f]+[lL]?|\d+[lL]?|\S')
LINE_MARK = re.compile(r'#\s*(?:line\s+)?(\d+)\s+"([^"]*)"')
# Statements that define no resource of their own.
NOT_RESOURCES = {"LANGUAGE", "VERSION", "CHARACTERISTICS"}
OPENERS = {"BEGIN", "{"}
CLOSERS = {"END", "}"}


def tokens(text):
    """(token, file, line) of the preprocessed text, line marks followed."""
    where, line = "?", 0
    for raw in text.splitlines():
        mark = LINE_MARK.match(raw.strip())
        if mark:
            line, where = int(mark.group(1)) - 1, mark.group(2)
            continue
        line += 1
        if raw.lstrip().startswith("#"):   # #pragma and the like
            continue
        for token in TOKEN.findall(raw):
            yield token, where, line


def number(token):
    token = token.rstrip("lL")
    if re.fullmatch(r"0[xX][0-9A-Fa-f]+", token):
        return int(token, 16)
    return int(token) if token.isdigit() else None


MEMORY_OPTIONS = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE", "SHARED",
                  "NONSHARED"}


def skip_block(stream, i):
    """The index after the block that opens at or after i."""
    while i < len(stream) and stream[i][0].upper() not in OPENERS:
        i += 1
    depth = 0
    while i < len(stream):
        word = stream[i][0].upper()
        if word in OPENERS:
            depth += 1
        elif word in CLOSERS:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def resources(text):
    """(type, id, file, line) of every resource the text defines."""
    # Only the scripts define resources; the C headers they include do not.
    stream = [t for t in tokens(text) if t[1].lower().endswith(".rc")]
    i = 0
    while i < len(stream):
        token, where, line = stream[i]
        if token.upper() == "STRINGTABLE":
            end = skip_block(stream, i)
            j = i + 1
            while j < end and stream[j][0].upper() not in OPENERS:
                j += 1
            expect_id = True
            for word, at, row in stream[j + 1:end - 1]:
                if word.startswith(('"', 'L"')):
                    expect_id = True
                elif expect_id and number(word) is not None:
                    yield "STRING", number(word), at, row
                    expect_id = False
            i = end
            continue
        if token.upper() in NOT_RESOURCES or i + 1 >= len(stream):
            i += 1
            continue
        kind = stream[i + 1][0]
        if kind.startswith('"'):
            kind = kind.strip('"')
        ident = number(token) if number(token) is not None else token.upper()
        if not re.fullmatch(r"[A-Za-z_]\w*|\d+", kind) or kind.upper() in OPENERS:
            i += 1
            continue
        yield kind.upper(), ident, where, line
        j = i + 2
        while j < len(stream) and stream[j][0].upper() in MEMORY_OPTIONS:
            j += 1
        if j < len(stream) and stream[j][0].startswith(('"', 'L"')):
            i = j + 1            # the resource's file
        else:
            i = skip_block(stream, j)


def main(argv):
    split = argv.index("--")
    command, scripts = argv[:split], argv[split + 1:]
    failed = False
    for script in scripts:
        text = subprocess.run(command + [script], check=True, capture_output=True, text=True).stdout
        seen = {}
        count = 0
        for kind, ident, where, line in resources(text):
            # A dialog is one resource whether written DIALOG or DIALOGEX.
            key = ("DIALOG" if kind == "DIALOGEX" else kind, ident)
            count += 1
            if key in seen:
                failed = True
                print(f"{script}: {key[0]} {ident} defined twice: {seen[key]} and {where}:{line}")
            else:
                seen[key] = f"{where}:{line}"
        print(f"{script}: {count} resources, {len(seen)} distinct")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
