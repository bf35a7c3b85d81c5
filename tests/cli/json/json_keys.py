#!/usr/bin/env python3
"""Checks ovractl --json documents against the manual page.

    json_keys.py MANPAGE SECTION DOCUMENT [SECTION DOCUMENT]...

Parses each DOCUMENT (a file) with Python's JSON parser and compares the
paths of its keys ("ports[].name") with those of the example under
".SS SECTION" in the manual page's JSON OUTPUT section (or of the error
example when SECTION is "error"). Prints a line per document: "SECTION: ok",
or what differs.
"""
import json
import sys


def examples(page):
    """{section: example text} of the JSON OUTPUT section."""
    found, section, block, inside = {}, None, [], False
    in_json = False
    for line in open(page, encoding="utf-8").read().splitlines():
        if line.startswith(".SH "):
            in_json = line == ".SH JSON OUTPUT"
            section = "error" if in_json else None
            continue
        if not in_json:
            continue
        if line.startswith(".SS "):
            section = line[4:].replace("\\-", "-")
        elif line == ".nf":
            inside, block = True, []
        elif line == ".fi":
            inside = False
            found.setdefault(section, "\n".join(block))
        elif inside:
            block.append(line.replace("\\-", "-").replace("\\(rs", "\\"))
    return found


def paths(value, prefix=""):
    if isinstance(value, dict):
        out = set()
        for key, item in value.items():
            name = prefix + "." + key if prefix else key
            out.add(name)
            out |= paths(item, name)
        return out
    if isinstance(value, list):
        out = set()
        for item in value:
            out |= paths(item, prefix + "[]")
        return out
    return set()


def check(found, section, document):
    example = found.get(section)
    if example is None:
        return "no example"
    try:
        got = json.load(open(document, encoding="utf-8"))
    except ValueError as error:
        return "not JSON: %s" % error
    want, have = paths(json.loads(example)), paths(got)
    if want == have:
        return "ok"
    return "undocumented: %s missing: %s" % (sorted(have - want), sorted(want - have))


def main():
    found = examples(sys.argv[1])
    pairs = sys.argv[2:]
    for section, document in zip(pairs[::2], pairs[1::2]):
        print("%s: %s" % (section, check(found, section, document)))


main()
