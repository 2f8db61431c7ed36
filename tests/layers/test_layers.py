#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks every #include "folder/file.h" of src/ and tools/qrax-check against
the layer rules the build declares: a folder may include itself and what its
rule names, and what those may include in turn. Every folder of src/ that
holds code needs a rule, so a new folder cannot slip past.

    test_layers.py SOURCE_DIR RULES_FILE
    test_layers.py --self-test     (the checker on made-up trees)
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CODE = ('.h', '.cpp', '.h.in')


def read_rules(text):
    rules = {}
    for line in text.splitlines():
        if not line.strip():
            continue
        folder, _, uses = line.partition(':')
        rules[folder] = {u for u in re.split(r'[,;]', uses) if u}
    return rules


def allowed(rules, folder):
    seen, todo = set(), [folder]
    while todo:
        f = todo.pop()
        if f in seen:
            continue
        seen.add(f)
        todo.extend(rules.get(f, ()))
    return seen


def code_folders(source_dir):
    for top in ('src', 'tools/qrax-check'):
        for root, _, files in os.walk(os.path.join(source_dir, top)):
            if any(f.endswith(CODE) for f in files):
                yield os.path.relpath(root, source_dir), sorted(f for f in files if f.endswith(CODE))


def check(source_dir, rules):
    """The broken rules, one line each (empty when the tree keeps them)."""
    problems = []
    for folder, files in code_folders(source_dir):
        if folder not in rules:
            problems.append(f'{folder}: no layer rule (qrax_rule / qrax_library)')
            continue
        may = allowed(rules, folder)
        for name in files:
            path = os.path.join(source_dir, folder, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for include in INCLUDE.findall(text):
                if '/' not in include:
                    continue  # a file of its own folder
                target = 'src/' + os.path.dirname(include)
                if target not in may:
                    problems.append(f'{folder}/{name}: includes "{include}" ({target} is not below {folder})')
    return problems


def self_test():
    cases = [
        # (files {path: text}, rules, expected number of problems)
        ({'src/a/x.h': '#include "b/y.h"\n', 'src/b/y.h': ''}, 'src/a:src/b\nsrc/b:\n', 0),
        ({'src/a/x.h': '', 'src/b/y.h': '#include "a/x.h"\n'}, 'src/a:src/b\nsrc/b:\n', 1),
        ({'src/a/x.h': '#include "c/z.h"\n', 'src/b/y.h': '', 'src/c/z.h': ''},
         'src/a:src/b\nsrc/b:src/c\nsrc/c:\n', 0),
        ({'src/a/x.h': '', 'src/n/new.cpp': ''}, 'src/a:\n', 1),
        ({'src/a/x.cpp': '#include "x.h"\n#include <QtCore>\n'}, 'src/a:\n', 0),
    ]
    failures = 0
    for i, (files, rules, expected) in enumerate(cases):
        with tempfile.TemporaryDirectory() as top:
            for path, text in files.items():
                os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(top, path), 'w') as f:
                    f.write(text)
            got = check(top, read_rules(rules))
            if len(got) != expected:
                print(f'self-test case {i}: expected {expected} problems, got {got}')
                failures += 1
    return failures


def main():
    if self_test():
        return 1
    source_dir, rules_file = sys.argv[1], sys.argv[2]
    with open(rules_file) as f:
        rules = read_rules(f.read())
    problems = check(source_dir, rules)
    for p in problems:
        print(p)
    print(f'{len(rules)} layer rules, {len(problems)} broken')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
