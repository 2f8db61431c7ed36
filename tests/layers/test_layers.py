#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks every #include "folder/file.h" of src/, tools/qrax-check and
tools/qrax-thumbnail against
the layer rules the build declares: a folder may include itself and what its
rule names, and what those may include in turn. Every folder of src/ that
holds code needs a rule, so a new folder cannot slip past.

Then every target of tests/, bench/ and fuzz/ (a unit test, a benchmark, a
fuzz target): its own files, and the helpers of those folders they include
(tests/common/...), may include a folder of src/ or tools/ only when the
target links a library built from it or from a folder that may include it,
or builds a file of that folder itself; so a test cannot reach past the
layer it links.

Last, no files of src/ and tools/ depend on each other in a circle: a file
and its header count as one (x.h and x.cpp), and one depends on another
when either of its files includes the other's header. Nor do their folders.

    test_layers.py SOURCE_DIR RULES_FILE TARGETS_FILE
    test_layers.py --self-test     (the checker on made-up trees)

TARGETS_FILE has a line for each target of the build, its fields separated
by tabs: name, source folder, sources, linked libraries, libraries passed on
to its users, include folders (each list separated by ";").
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
    for top in ('src', 'tools/qrax-check', 'tools/qrax-thumbnail'):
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


def resolve_include(source_dir, including, include):
    """The file a quoted include of `including` names (both relative to
    source_dir), or None for one of the build's own or outside the tree."""
    for base in (os.path.dirname(including), 'src', including.split('/')[0]):
        candidate = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(os.path.join(source_dir, candidate)):
            return candidate
    return None


def circles(graph):
    """The groups of two or more nodes of `graph` ({node: set of nodes}) that
    reach one another, each sorted (Tarjan's strongly connected parts)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def check_circles(source_dir):
    """Files (a header and its .cpp as one) and folders of src/ and tools/
    that depend on each other in a circle, one line each."""
    unit = lambda path: re.sub(r'\.(h|cpp|h\.in)$', '', path)
    files = {}
    for top in ('src', 'tools'):
        for root, _, names in os.walk(os.path.join(source_dir, top)):
            for name in names:
                if name.endswith(CODE):
                    rel = os.path.relpath(os.path.join(root, name), source_dir)
                    with open(os.path.join(source_dir, rel), encoding='utf-8', errors='replace') as f:
                        files[rel] = INCLUDE.findall(f.read())
    units, folders = {}, {}
    for rel, includes in files.items():
        deps = units.setdefault(unit(rel), set())
        for include in includes:
            target = resolve_include(source_dir, rel, include)
            if target and unit(target) != unit(rel):
                deps.add(unit(target))
                if os.path.dirname(target) != os.path.dirname(rel):
                    folders.setdefault(os.path.dirname(rel), set()).add(os.path.dirname(target))
    return ([f'files depend on each other in a circle: {" ".join(c)}' for c in circles(units)] +
            [f'folders depend on each other in a circle: {" ".join(c)}' for c in circles(folders)])


# The folders whose targets are checked by what they link.
TARGET_TOPS = ('tests', 'bench', 'fuzz')


class Target:
    def __init__(self, line):
        fields = (line.split('\t') + [''] * 6)[:6]
        self.name, self.source_dir = fields[0], fields[1]
        # "::@..." entries mark a link made from another folder's CMake file.
        lists = [[x for x in f.split(';') if x and not x.startswith('::@')] for f in fields[2:]]
        self.sources, self.links, self.passed_on, self.include_dirs = lists


def read_targets(text):
    return {t.name: t for t in (Target(line) for line in text.splitlines() if line.strip())}


def relative(source_dir, path):
    """The path from the project's top; None for one outside it."""
    rel = os.path.relpath(os.path.abspath(path), os.path.abspath(source_dir))
    return None if rel.startswith('..') else rel


def top_of(rel):
    return rel.split(os.sep, 1)[0]


def code_folder(rel):
    """The folder of src/ or tools/ a file lies in; None for any other."""
    return os.path.dirname(rel) if top_of(rel) in ('src', 'tools') else None


def own_files(source_dir, target):
    """The target's sources that lie in the project."""
    for source in target.sources:
        rel = relative(source_dir, os.path.join(target.source_dir, source))
        if rel and rel.endswith(CODE):
            yield rel


def is_checked(source_dir, target):
    return any(top_of(rel) in TARGET_TOPS for rel in own_files(source_dir, target))


def library_folders(targets, source_dir, name, seen):
    """The folders of src/ and tools/ the library `name` is built from, and
    those of the libraries it passes on to its users."""
    if name in seen or name not in targets:
        return set()
    seen.add(name)
    target = targets[name]
    folders = {code_folder(rel) for rel in own_files(source_dir, target)} - {None}
    for lib in target.passed_on:
        folders |= library_folders(targets, source_dir, lib, seen)
    return folders


def resolve(source_dir, target, including, include):
    """The project file an #include "..." names: beside the including file,
    then in the target's include folders; None when there is none (a
    generated file)."""
    for base in [os.path.dirname(including)] + target.include_dirs:
        path = os.path.join(base, include)
        if os.path.isabs(path) and os.path.isfile(path):
            return relative(source_dir, path)
    return None


def check_target(source_dir, rules, targets, target):
    """The includes of one target of tests/, bench/ or fuzz/ that reach a
    folder it neither links nor builds."""
    reach, seen = set(), set()
    for lib in target.links:
        reach |= library_folders(targets, source_dir, lib, seen)
    todo = []
    for rel in own_files(source_dir, target):
        if top_of(rel) in TARGET_TOPS:
            todo.append(rel)
        elif code_folder(rel):
            reach.add(code_folder(rel))
    may = set()
    for folder in reach:
        may |= allowed(rules, folder)
    problems, read = [], set(todo)
    while todo:
        rel = todo.pop()
        path = os.path.join(source_dir, rel)
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for include in INCLUDE.findall(text):
            found = resolve(source_dir, target, path, include)
            if found and top_of(found) in TARGET_TOPS:
                # A helper of the tests (or of its own folder): read as the
                # target's own.
                if found not in read:
                    read.add(found)
                    todo.append(found)
                continue
            if found:
                folder = code_folder(found)
            elif '/' in include:
                folder = 'src/' + os.path.dirname(include)  # generated below src/
            else:
                continue  # a generated file of the target's own, such as its moc
            if folder and folder not in may:
                problems.append(f'{target.name}: {rel} includes "{include}" '
                                f'({folder} is not linked or built by {target.name})')
    return problems


def check_targets(source_dir, rules, targets):
    problems = []
    for target in targets.values():
        if is_checked(source_dir, target):
            problems += check_target(source_dir, rules, targets, target)
    return problems


def write_tree(top, files):
    for path, text in files.items():
        os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(top, path), 'w') as f:
            f.write(text)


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
            write_tree(top, files)
            got = check(top, read_rules(rules))
            if len(got) != expected:
                print(f'self-test case {i}: expected {expected} problems, got {got}')
                failures += 1
    # A test target, tests/t.cpp, links `links`: liba is built from src/a,
    # whose rule lets it include src/b; libc from src/c; "both" passes both
    # on. tools/w/w.cpp is built by the test when `builds` says so.
    tree = {'src/a/x.h': '', 'src/b/y.h': '', 'src/c/z.h': '', 'tools/w/w.h': '', 'tools/w/w.cpp': '',
            'tests/common/c.h': '#include "c/z.h"\n', 'tests/common/b.h': '#include "b/y.h"\n'}
    rules = 'src/a:src/b\nsrc/b:\nsrc/c:\n'
    target_cases = [
        # (the test's text, whether it builds tools/w/w.cpp, its links, expected problems)
        ('#include "a/x.h"\n#include "b/y.h"\n#include "t.moc"\n', False, 'liba', 0),
        ('#include "c/z.h"\n', False, 'liba', 1),
        ('#include "common/c.h"\n', False, 'liba', 1),
        ('#include "common/b.h"\n#include "common/b.h"\n', False, 'liba', 0),
        ('#include "c/z.h"\n#include "a/x.h"\n', False, 'both', 0),
        ('#include "w/w.h"\n', True, 'liba', 0),
        ('#include "w/w.h"\n', False, 'liba', 1),
        ('#include "made/by/build.h"\n', False, 'liba', 1),
    ]
    circle_cases = [
        # (files, expected number of circles)
        ({'src/a/x.h': '', 'src/a/x.cpp': '#include "a/y.h"\n', 'src/a/y.h': '',
          'src/a/y.cpp': '#include "a/x.h"\n'}, 1),
        ({'src/a/x.h': '', 'src/a/x.cpp': '#include "x.h"\n#include "a/y.h"\n', 'src/a/y.h': '',
          'src/a/y.cpp': '#include "y.h"\n'}, 0),
        ({'src/a/x.h': '#include "b/y.h"\n', 'src/b/y.h': '', 'src/b/z.cpp': '#include "a/x.h"\n'}, 1),
        ({'tools/t/m.cpp': '#include "n.h"\n', 'tools/t/n.h': '', 'tools/t/n.cpp': '#include "m.h"\n',
          'tools/t/m.h': ''}, 1),
    ]
    for i, (files, expected) in enumerate(circle_cases):
        with tempfile.TemporaryDirectory() as top:
            write_tree(top, files)
            got = check_circles(top)
            if len(got) != expected:
                print(f'self-test circle case {i}: expected {expected} circles, got {got}')
                failures += 1
    for i, (text, builds, links, expected) in enumerate(target_cases):
        with tempfile.TemporaryDirectory() as top:
            write_tree(top, dict(tree, **{'tests/t.cpp': text}))
            src, tests, tools = (os.path.join(top, d) for d in ('src', 'tests', 'tools'))
            sources = 't.cpp' + (';' + os.path.join(tools, 'w/w.cpp') if builds else '')
            lines = [f'liba\t{src}\ta/x.h\tQt6::Core\tQt6::Core\t{src}',
                     f'libc\t{src}\tc/z.h\t\t\t{src}',
                     'both\t\t\t\tliba;libc;::@(1)\t',
                     f'test\t{tests}\t{sources}\t{links}\t\t{tests};{src};{tools}']
            got = check_targets(top, read_rules(rules), read_targets('\n'.join(lines)))
            if len(got) != expected:
                print(f'self-test target case {i}: expected {expected} problems, got {got}')
                failures += 1
    return failures


def main():
    if self_test():
        return 1
    if sys.argv[1:] == ['--self-test']:
        return 0
    source_dir, rules_file, targets_file = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(rules_file) as f:
        rules = read_rules(f.read())
    with open(targets_file) as f:
        targets = read_targets(f.read())
    problems = (check(source_dir, rules) + check_targets(source_dir, rules, targets) +
                check_circles(source_dir))
    for p in problems:
        print(p)
    checked = sum(1 for t in targets.values() if is_checked(source_dir, t))
    print(f'{len(rules)} layer rules, {checked} targets of tests, benchmarks and fuzzing, '
          f'{len(problems)} broken')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
