#!/usr/bin/env python3
"""Checks that the program's libraries include only what their layer allows.

The build order comes from the top-level CMakeLists.txt (the foreach that calls
zr_add_program_library), the libraries' sources, headers and dependencies from their build files
cmake/targets/<library>.cmake. cmake/targets/README.md says how a header is assigned to a
library. A file of a library may include headers of its own library and of the libraries it
depends on, directly or through them; never one of a library later in the order, one of a
library it does not depend on, or anything under tests/. The tools' own files (under tools/), which
no library owns, may include the libraries' headers and each other, but nothing under tests/
either.

Usage: check_layering.py [--root FOLDER] [--owners | --check-map FILE]. Prints one line per
problem and exits with 1 when there is any, with 0 (and a one-line summary) when there is none.
--owners prints instead which library owns the files of each folder, as a Markdown table;
--check-map compares that table with the one in FILE (between the lines OWNERS_BEGIN and
OWNERS_END) and fails when they differ.
"""

import argparse
import difflib
import os
import re
import sys
from dataclasses import dataclass, field

SOURCE_SUFFIXES = ('.c', '.cc', '.cpp', '.cxx')
HEADER_SUFFIXES = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp')
# Project libraries are named this way; any other name among a library's dependencies is a
# system library or an imported target.
PROJECT_LIBRARY = re.compile(r'^(zr|trx88)_\w+$')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
TESTS_FOLDER = 'tests'
TOOLS_FOLDER = 'tools'
ADD_LIBRARY = 'zr_add_program_library'
LIBRARY_FILES = os.path.join('cmake', 'targets')
LIST_VARIABLES = ('ZR_LIB_SOURCES', 'ZR_LIB_HEADERS', 'ZR_LIB_HEADER_FOLDERS', 'ZR_LIB_DEPS')
OWNERS_BEGIN = '<!-- library owners: begin (check_layering.py --owners) -->'
OWNERS_END = '<!-- library owners: end -->'


class LayeringError(Exception):
    """The build description cannot be read."""


# ---- Reading CMake ----

def cmake_commands(text):
    """Yields (name, arguments, line) for each command of a CMake file, in order.

    Enough of the language for the build description: comments (line and bracket), quoted and
    bracket arguments, unquoted arguments with nested parentheses. Variable references are kept
    as written.
    """
    i, line, n = 0, 1, len(text)

    def bracket(start):
        """(content start, content end, end) of a bracket [[...]] or [=[...]=] at start."""
        match = re.match(r'\[(=*)\[', text[start:start + 64])
        if not match:
            return None
        close = ']' + match.group(1) + ']'
        end = text.find(close, start + match.end())
        if end < 0:
            raise LayeringError(f'line {line}: unterminated bracket')
        return start + match.end(), end, end + len(close)

    def comment_end(start):
        """The end of the comment whose "#" is at start."""
        found = bracket(start + 1)
        if found:
            return found[2]
        end = text.find('\n', start)
        return n if end < 0 else end

    while i < n:
        c = text[i]
        if c == '\n':
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif c == '#':
            end = comment_end(i)
            line += text.count('\n', i, end)
            i = end
        elif c.isalpha() or c == '_':
            match = re.match(r'[A-Za-z_][A-Za-z0-9_]*', text[i:])
            name = match.group(0)
            command_line = line
            i += match.end()
            while i < n and text[i] in ' \t':
                i += 1
            if i >= n or text[i] != '(':
                raise LayeringError(f'line {line}: expected "(" after {name}')
            i += 1
            args, depth, current = [], 0, None
            while True:
                if i >= n:
                    raise LayeringError(f'line {command_line}: unterminated {name}(')
                c = text[i]
                if c == '"':
                    end = i + 1
                    while end < n and text[end] != '"':
                        end += 2 if text[end] == '\\' else 1
                    args.append(text[i + 1:end])
                    line += text.count('\n', i, end)
                    i = end + 1
                elif c == '[' and current is None and bracket(i):
                    start, stop, end = bracket(i)
                    args.append(text[start:stop])
                    line += text.count('\n', i, end)
                    i = end
                elif c == '#':
                    if current is not None:
                        args.append(current)
                        current = None
                    end = comment_end(i)
                    line += text.count('\n', i, end)
                    i = end
                elif c.isspace() or (c == ')' and depth == 0):
                    if current is not None:
                        args.append(current)
                        current = None
                    if c == '\n':
                        line += 1
                    i += 1
                    if c == ')':
                        break
                else:
                    if c == '(':
                        depth += 1
                    elif c == ')':
                        depth -= 1
                    current = (current or '') + c
                    i += 1
            yield name.lower(), args, command_line
        else:
            raise LayeringError(f'line {line}: unexpected {c!r}')


def read_library_order(root):
    """The libraries in build order, from the foreach of the top-level CMakeLists.txt."""
    path = os.path.join(root, 'CMakeLists.txt')
    with open(path, encoding='utf-8') as f:
        commands = list(cmake_commands(f.read()))
    variables = {}
    for index, (name, args, _) in enumerate(commands):
        if name == 'set' and args:
            variables[args[0]] = args[1:]
        if name != 'foreach' or len(args) < 3:
            continue
        loop_variable = args[0]
        body = []
        for inner, inner_args, _ in commands[index + 1:]:
            if inner == 'endforeach':
                break
            body.append((inner, inner_args))
        if (ADD_LIBRARY, ['${' + loop_variable + '}']) not in body:
            continue
        if args[1] == 'IN' and args[2] == 'ITEMS':
            return args[3:]
        if args[1] == 'IN' and args[2] == 'LISTS':
            return [item for var in args[3:] for item in variables.get(var, [])]
        return args[1:]
    raise LayeringError(f'{path}: no foreach calling {ADD_LIBRARY}')


@dataclass
class Library:
    name: str
    index: int
    sources: list = field(default_factory=list)   # (path, build file, line)
    headers: list = field(default_factory=list)   # (path, build file, line)
    header_folders: list = field(default_factory=list)  # (folder, build file, line)
    deps: list = field(default_factory=list)      # (name, build file, line)


def read_library_files(root, order, problems):
    """Each library of the build order with what its cmake/targets/<library>.cmake lists."""
    libraries = {name: Library(name, index) for index, name in enumerate(order)}
    targets = os.path.join(root, LIBRARY_FILES)
    entries = sorted(os.listdir(targets)) if os.path.isdir(targets) else []
    for entry in entries:
        relative = f'{LIBRARY_FILES}/{entry}'
        if os.path.isdir(os.path.join(targets, entry)):
            if any(f.endswith('.cmake') for f in os.listdir(os.path.join(targets, entry))):
                problems.append(f'{relative}: the build does not read files in folders here; list '
                                f'them in {LIBRARY_FILES}/{entry}.cmake')
        elif entry.endswith('.cmake') and entry[:-len('.cmake')] not in libraries:
            problems.append(f'{relative}: {entry[:-len(".cmake")]} is not in the library list of '
                            f'CMakeLists.txt, so it is never built')
    for library in libraries.values():
        relative = f'{LIBRARY_FILES}/{library.name}.cmake'
        path = os.path.join(root, relative)
        if not os.path.isfile(path):
            problems.append(f'{relative}: missing; every library in the list of CMakeLists.txt has '
                            f'its build file')
            continue
        with open(path, encoding='utf-8') as f:
            text = f.read()
        try:
            commands = list(cmake_commands(text))
        except LayeringError as error:
            raise LayeringError(f'{relative}: {error}') from None
        kinds = dict(zip(LIST_VARIABLES, (library.sources, library.headers,
                                          library.header_folders, library.deps)))
        for name, args, line in commands:
            if name == 'set' and args and args[0] in kinds:
                items = args[1:]
                kinds[args[0]].clear()
            elif name == 'list' and len(args) >= 2 and args[0] == 'APPEND' and args[1] in kinds:
                items = args[2:]
            else:
                continue
            kind = kinds[args[0] if name == 'set' else args[1]]
            for item in items:
                if kind is not library.deps and ('${' in item or '$<' in item):
                    problems.append(f'{relative}:{line}: {item} cannot be read by this check; '
                                    f'name files by their path from the top folder')
                    continue
                kind.append((os.path.normpath(item) if kind is not library.deps else item,
                             relative, line))
    return libraries


# ---- Who owns what ----

def dependency_closure(libraries, problems):
    """For each library, the set of libraries it may use: its dependencies and theirs."""
    direct = {}
    for library in libraries.values():
        direct[library.name] = set()
        for dep, build_file, line in library.deps:
            if '::' in dep or '${' in dep or '$<' in dep or dep.startswith('-'):
                continue
            if dep in libraries:
                if libraries[dep].index >= library.index:
                    problems.append(f'{build_file}:{line}: {library.name} depends on {dep}, '
                                    f'which is not below it in the library list')
                    continue
                direct[library.name].add(dep)
            elif PROJECT_LIBRARY.match(dep):
                problems.append(f'{build_file}:{line}: {library.name} depends on {dep}, which is not '
                                f'one of the program\'s libraries')
    closure = {}
    for name in sorted(libraries, key=lambda n: libraries[n].index):
        reach = set(direct[name])
        for dep in direct[name]:
            reach |= closure.get(dep, set())
        closure[name] = reach
    return closure


def assign_owners(root, libraries, problems):
    """Maps every file of the program's folders to its library; reports what has none."""
    owner = {}
    for library in sorted(libraries.values(), key=lambda l: l.index):
        for path, build_file, line in library.sources + library.headers:
            if not os.path.isfile(os.path.join(root, path)):
                problems.append(f'{build_file}:{line}: {path} does not exist')
            elif path in owner and owner[path] != library.name:
                problems.append(f'{build_file}:{line}: {path} is listed by {owner[path]} and by '
                                f'{library.name}')
            else:
                owner[path] = library.name

    # Where sources lie: by folder and stem, and which libraries build sources in each folder.
    by_stem, folder_libraries = {}, {}
    for library in libraries.values():
        for path, _, _ in library.sources:
            folder, base = os.path.split(path)
            by_stem.setdefault((folder, os.path.splitext(base)[0]), set()).add(library.name)
            folder_libraries.setdefault(folder, set()).add(library.name)
    # Folders whose remaining headers a library claims.
    declared = {}
    for library in sorted(libraries.values(), key=lambda l: l.index):
        for folder, build_file, line in library.header_folders:
            if not os.path.isdir(os.path.join(root, folder)):
                problems.append(f'{build_file}:{line}: {folder} is not a folder')
            elif folder in declared and declared[folder] != library.name:
                problems.append(f'{build_file}:{line}: {folder} is claimed by {declared[folder]} and '
                                f'by {library.name}')
            else:
                declared[folder] = library.name

    top_folders = sorted(({path.split(os.sep)[0] for path in owner if os.sep in path} |
                          {folder.split(os.sep)[0] for folder in declared}) - {TESTS_FOLDER})
    for top in top_folders:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for base in sorted(files):
                path = os.path.relpath(os.path.join(folder, base), root)
                if path in owner:
                    continue
                if base.endswith(SOURCE_SUFFIXES):
                    problems.append(f'{path}: built into no library; list it in the build file '
                                    f'of its library in {LIBRARY_FILES}')
                    continue
                if not base.endswith(HEADER_SUFFIXES):
                    continue
                folder_name = os.path.dirname(path)
                candidates = by_stem.get((folder_name, os.path.splitext(base)[0]))
                if not candidates and folder_name in declared:
                    candidates = {declared[folder_name]}
                if not candidates:
                    candidates = folder_libraries.get(folder_name, set())
                if len(candidates) == 1:
                    owner[path] = next(iter(candidates))
                elif candidates:
                    problems.append(f'{path}: its folder holds sources of '
                                    f'{", ".join(sorted(candidates))}; list the header in '
                                    f'ZR_LIB_HEADERS of its library, or the folder in '
                                    f'ZR_LIB_HEADER_FOLDERS of the library its headers belong to')
                else:
                    problems.append(f'{path}: belongs to no library; list it in ZR_LIB_HEADERS '
                                    f'(or its folder in ZR_LIB_HEADER_FOLDERS) of the build file '
                                    f'of its library in {LIBRARY_FILES}')
    return owner


# ---- Includes ----

def included_files(root, path):
    """(line, included path from the top folder) for each include that names a file of ours."""
    here = os.path.dirname(path)
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        for number, text in enumerate(f, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            quote, name = match.groups()
            # As the compiler looks: a quoted name beside the including file first.
            places = [name] if quote == '<' else [os.path.join(here, name), name]
            for place in places:
                place = os.path.normpath(place)
                if not place.startswith('..') and os.path.isfile(os.path.join(root, place)):
                    yield number, place
                    break


def check(root):
    """The problems of the tree at root, as printable lines."""
    problems = []
    order = read_library_order(root)
    libraries = read_library_files(root, order, problems)
    closure = dependency_closure(libraries, problems)
    owner = assign_owners(root, libraries, problems)
    for path in sorted(owner):
        mine = owner[path]
        for line, target in included_files(root, path):
            if target.split(os.sep)[0] == TESTS_FOLDER:
                problems.append(f'{path}:{line}: {mine} includes {target}: test code belongs to the '
                                f'tests only')
                continue
            theirs = owner.get(target)
            if theirs is None or theirs == mine:
                continue  # a file of no library is reported where it lies
            if libraries[theirs].index > libraries[mine].index:
                problems.append(f'{path}:{line}: {mine} includes {target} of {theirs}, a library '
                                f'above it')
            elif theirs not in closure[mine]:
                problems.append(f'{path}:{line}: {mine} includes {target} of {theirs}, which {mine} '
                                f'does not depend on')
    for path in tool_files(root):
        for line, target in included_files(root, path):
            if target.split(os.sep)[0] == TESTS_FOLDER:
                problems.append(f'{path}:{line}: the tool includes {target}: test code belongs to '
                                f'the tests only')
    return problems, owner, order


def tool_files(root):
    """The sources and headers under tools/, from the top folder, sorted."""
    paths = []
    for folder, _, files in os.walk(os.path.join(root, TOOLS_FOLDER)):
        for base in files:
            if base.endswith(SOURCE_SUFFIXES + HEADER_SUFFIXES):
                paths.append(os.path.relpath(os.path.join(folder, base), root))
    return sorted(paths)


# ---- The map ----

def owners_table(owner, order):
    """Which libraries own the files of each folder, as the lines of a Markdown table."""
    by_folder = {}
    for path, library in owner.items():
        by_folder.setdefault(os.path.dirname(path), set()).add(library)
    lines = ['| Folder | Libraries |', '| --- | --- |']
    for folder in sorted(by_folder):
        libraries = sorted(by_folder[folder], key=order.index)
        lines.append(f'| `{folder}` | {", ".join(libraries)} |')
    return lines


def map_differences(map_path, table):
    """The differences between the table in the map at map_path and table, as printable lines."""
    with open(map_path, encoding='utf-8') as f:
        text = f.read().splitlines()
    if OWNERS_BEGIN not in text or OWNERS_END not in text:
        return [f'{map_path}: no table between the lines "{OWNERS_BEGIN}" and "{OWNERS_END}"']
    begin, end = text.index(OWNERS_BEGIN), text.index(OWNERS_END)
    written = [line for line in text[begin + 1:end] if line.strip()]
    return list(difflib.unified_diff(written, table, map_path, 'check_layering.py --owners',
                                     lineterm=''))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..', '..'),
                        help='the top folder of the source tree')
    action = parser.add_mutually_exclusive_group()
    action.add_argument('--owners', action='store_true',
                        help='print which libraries own the files of each folder')
    action.add_argument('--check-map', metavar='FILE',
                        help='fail when the owners table in FILE differs from --owners')
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        problems, owner, order = check(root)
    except (LayeringError, OSError) as error:
        print(f'layering: {error}', file=sys.stderr)
        return 2
    if args.owners:
        print('\n'.join(owners_table(owner, order)))
        return 0
    if args.check_map:
        try:
            differences = map_differences(args.check_map, owners_table(owner, order))
        except OSError as error:
            print(f'layering: {error}', file=sys.stderr)
            return 2
        for line in differences:
            print(line)
        if differences:
            print(f'layering: the owners table of {args.check_map} is not the build files\' '
                  f'(copy it from check_layering.py --owners)', file=sys.stderr)
            return 1
        print(f'layering: the owners table of {args.check_map} matches the build files')
        return 0
    for problem in problems:
        print(problem)
    if problems:
        print(f'layering: {len(problems)} problem(s)', file=sys.stderr)
        return 1
    print(f'layering: {len(owner)} files of {len(order)} libraries include only what their '
          f'layer allows')
    return 0


if __name__ == '__main__':
    sys.exit(main())
