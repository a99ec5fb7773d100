#!/usr/bin/env python3
"""The layering check on small trees of its own: a clean one, and the same with one fault planted
in each case."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tools', 'layering'))
import check_layering  # noqa: E402

TOP = '''cmake_minimum_required(VERSION 3.25)
# lowest first
foreach(_lib IN ITEMS
    base   # the bottom
    middle side empty top)
  zr_add_program_library(${_lib})
endforeach()
'''

# base <- middle <- top; side depends on base only; empty has no source yet.
CLEAN = {
    'CMakeLists.txt': TOP,
    'cmake/targets/base.cmake': '''
find_package(Threads REQUIRED)
set(ZR_LIB_SOURCES
  Lib/Base/Object.cpp  # with its header
)
set(ZR_LIB_HEADER_FOLDERS Lib/Shared)
set(ZR_LIB_DEPS Threads::Threads ${CMAKE_DL_LIBS} m)
''',
    'cmake/targets/middle.cmake': '''
if(NOT TARGET PkgConfig::X)
  pkg_check_modules(X REQUIRED IMPORTED_TARGET GLOBAL x)
endif()
set(ZR_LIB_SOURCES
  # Lib/Middle: the widget
  "Lib/Middle/Widget.cpp"
  # Lib/Shared: the span
  Lib/Shared/Span.cpp)
set(ZR_LIB_DEPS base PkgConfig::X)
#[[ appended to, as a build file
may do ]]
list(APPEND ZR_LIB_HEADERS Lib/Middle/Inc/Api.h)
''',
    'cmake/targets/side.cmake': '''
set(ZR_LIB_SOURCES Lib/Side/Gadget.cpp)
set(ZR_LIB_DEPS base)
''',
    'cmake/targets/empty.cmake': '''# nothing built yet
set(ZR_LIB_DEPS base)
''',
    'cmake/targets/top.cmake': '''
set(ZR_LIB_SOURCES Lib/Top/App.cpp)
set(ZR_LIB_DEPS middle)
''',
    'Lib/Base/Object.h': '#pragma once\n#include <vector>\n#include "Lib/Shared/Common.h"\n',
    'Lib/Base/Object.cpp': '#include "Lib/Base/Object.h"\n#include "generated/Table.h"\n',
    'Lib/Base/Inline.h': '#pragma once\n#include "Object.h"\n',
    'Lib/Shared/Common.h': '#pragma once\n',
    'Lib/Shared/Span.h': '#pragma once\n#include "Lib/Base/Object.h"\n',
    'Lib/Shared/Span.cpp': '#include "Lib/Shared/Span.h"\n',
    'Lib/Middle/Widget.h': '#pragma once\n#include "Lib/Base/Inline.h"\n',
    'Lib/Middle/Widget.cpp': '#include "Lib/Middle/Widget.h"\n#include "Lib/Middle/Inc/Api.h"\n',
    'Lib/Middle/Inc/Api.h': '#pragma once\n#include "../Widget.h"\n',
    'Lib/Side/Gadget.cpp': '#include "Lib/Base/Object.h"\n',
    # top reaches base only through middle
    'Lib/Top/App.cpp': '# include "Lib/Middle/Widget.h"\n#include <Lib/Base/Object.h>\n',
    'tests/base/ObjectTest.cpp': '#include "Lib/Top/App.h"\n#include "tests/support/Double.h"\n',
    'tests/support/Double.h': '#pragma once\n',
    # a tool over the libraries, with support of the tools' own
    'tools/lint/main.cpp': '#include "Lib/Base/Object.h"\n#include "tools/support/Printer.h"\n',
    'tools/support/Printer.h': '#pragma once\n',
}


def planted(changes):
    tree = dict(CLEAN)
    tree.update(changes)
    return {path: text for path, text in tree.items() if text is not None}


def append(path, text):
    return {path: CLEAN[path] + text}


def write_tree(root, tree):
    for path, text in tree.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


def quiet_main(args):
    with open(os.devnull, 'w') as quiet:
        saved = sys.stdout, sys.stderr
        sys.stdout = sys.stderr = quiet
        try:
            return check_layering.main(args)
        finally:
            sys.stdout, sys.stderr = saved


# Which libraries own the files of each folder of CLEAN, in build order.
CLEAN_OWNERS = [
    '| Folder | Libraries |',
    '| --- | --- |',
    '| `Lib/Base` | base |',
    '| `Lib/Middle` | middle |',
    '| `Lib/Middle/Inc` | middle |',
    '| `Lib/Shared` | base, middle |',
    '| `Lib/Side` | side |',
    '| `Lib/Top` | top |',
]


class CheckLayeringTest(unittest.TestCase):
    def run_check(self, tree):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, tree)
            problems, owner, order = check_layering.check(root)
        return problems, owner, order

    def test_a_clean_tree_passes_and_every_file_has_its_library(self):
        problems, owner, order = self.run_check(CLEAN)
        self.assertEqual(problems, [])
        self.assertEqual(order, ['base', 'middle', 'side', 'empty', 'top'])
        expected = {
            'Lib/Base/Object.h': 'base',        # by the stem of its source
            'Lib/Base/Inline.h': 'base',        # by the one library of its folder
            'Lib/Shared/Common.h': 'base',      # by the folder the library claims
            'Lib/Shared/Span.h': 'middle',      # the stem wins over the claimed folder
            'Lib/Middle/Inc/Api.h': 'middle',   # listed
            'Lib/Top/App.cpp': 'top',
        }
        for path, library in expected.items():
            self.assertEqual(owner.get(path), library, path)
        self.assertNotIn('tests/base/ObjectTest.cpp', owner)

    def test_reports_each_planted_fault(self):
        cases = [
            ('an include of a library above',
             append('Lib/Base/Object.cpp', '#include "Lib/Middle/Widget.h"\n'),
             'Lib/Base/Object.cpp:3: base includes Lib/Middle/Widget.h of middle, a library above'),
            ('an upward include in a header, relative to its folder',
             {'Lib/Base/Inline.h': '#pragma once\n#include "../Top/App.h"\n',
              'Lib/Top/App.h': '#pragma once\n'},
             'Lib/Base/Inline.h:2: base includes Lib/Top/App.h of top, a library above'),
            ('an include of a lower library it does not depend on',
             {'Lib/Top/App.cpp': CLEAN['Lib/Top/App.cpp'] + '#include "Lib/Side/Gadget.h"\n',
              'Lib/Side/Gadget.h': '#pragma once\n'},
             'Lib/Top/App.cpp:3: top includes Lib/Side/Gadget.h of side, which top does not '
             'depend on'),
            ('an include of test support',
             append('Lib/Middle/Widget.h', '#include "tests/support/Double.h"\n'),
             'Lib/Middle/Widget.h:3: middle includes tests/support/Double.h: test code'),
            ('an include of test support in a tool',
             append('tools/lint/main.cpp', '#include "tests/support/Double.h"\n'),
             'tools/lint/main.cpp:3: the tool includes tests/support/Double.h: test code'),
            ('an include of test support in a tool\'s header, relative to its folder',
             {'tools/support/Printer.h': '#pragma once\n#include "../../tests/support/Double.h"\n'},
             'tools/support/Printer.h:2: the tool includes tests/support/Double.h: test code'),
            ('a dependency on a library above',
             append('cmake/targets/base.cmake', 'list(APPEND ZR_LIB_DEPS side)\n'),
             'cmake/targets/base.cmake:8: base depends on side, which is not below it'),
            ('a dependency on a project target outside the build order',
             append('cmake/targets/top.cmake', 'list(APPEND ZR_LIB_DEPS zr_test_support)\n'),
             'top depends on zr_test_support, which is not one of the program\'s libraries'),
            ('a build file missing from the build order',
             {'cmake/targets/lost.cmake': 'set(ZR_LIB_SOURCES Lib/Lost/L.cpp)\n',
              'Lib/Lost/L.cpp': ''},
             ['cmake/targets/lost.cmake: lost is not in the library list',
              'Lib/Lost/L.cpp: built into no library']),
            ('a library of the build order without its build file',
             {'cmake/targets/side.cmake': None},
             ['cmake/targets/side.cmake: missing',
              'Lib/Side/Gadget.cpp: built into no library']),
            ('a folder of build fragments, which the build does not read',
             {'cmake/targets/top/extra.cmake': 'list(APPEND ZR_LIB_SOURCES Lib/Top/Extra.cpp)\n',
              'Lib/Top/Extra.cpp': ''},
             ['cmake/targets/top: the build does not read files in folders here',
              'Lib/Top/Extra.cpp: built into no library']),
            ('a header-only file in a folder of two libraries',
             {'cmake/targets/side.cmake': CLEAN['cmake/targets/side.cmake'] +
              'list(APPEND ZR_LIB_SOURCES Lib/Top/Extra.cpp)\n',
              'Lib/Top/Extra.cpp': '', 'Lib/Top/Loose.h': '#pragma once\n'},
             'Lib/Top/Loose.h: its folder holds sources of side, top'),
            ('a folder of headers nobody claims',
             {'Lib/Orphans/Lonely.h': '#pragma once\n'},
             'Lib/Orphans/Lonely.h: belongs to no library'),
            ('a source that no library compiles',
             {'Lib/Middle/Forgotten.cpp': ''},
             'Lib/Middle/Forgotten.cpp: built into no library'),
            ('a source listed by two libraries',
             append('cmake/targets/side.cmake', 'list(APPEND ZR_LIB_SOURCES Lib/Top/App.cpp)\n'),
             ['cmake/targets/top.cmake:2: Lib/Top/App.cpp is listed by side and by top',
              # read as the first library's, it then includes what that one may not
              'Lib/Top/App.cpp:1: side includes Lib/Middle/Widget.h of middle']),
            ('a listed file that is not there',
             append('cmake/targets/top.cmake', 'list(APPEND ZR_LIB_SOURCES Lib/Top/Gone.cpp)\n'),
             'Lib/Top/Gone.cpp does not exist'),
            ('a file name the check cannot read',
             append('cmake/targets/top.cmake',
                    'list(APPEND ZR_LIB_SOURCES ${CMAKE_SOURCE_DIR}/Lib/Top/App.cpp)\n'),
             'cannot be read by this check'),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                problems, _, _ = self.run_check(planted(changes))
                expected = [expected] if isinstance(expected, str) else expected
                self.assertEqual(len(problems), len(expected), problems)
                for part, problem in zip(expected, problems):
                    self.assertIn(part, problem)

    def test_reads_the_build_order_from_a_list_variable(self):
        top = ('set(LIBS base middle side empty top)\n'
               'foreach(lib IN LISTS LIBS)\n  zr_add_program_library(${lib})\nendforeach()\n')
        problems, _, order = self.run_check(planted({'CMakeLists.txt': top}))
        self.assertEqual(problems, [])
        self.assertEqual(order, ['base', 'middle', 'side', 'empty', 'top'])

    def test_the_command_line_fails_on_a_fault_and_passes_a_clean_tree(self):
        for tree, status in ((CLEAN, 0),
                             (planted(append('Lib/Base/Object.cpp', '#include "Lib/Top/App.cpp"\n')),
                              1)):
            with tempfile.TemporaryDirectory() as root:
                write_tree(root, tree)
                result = quiet_main(['--root', root])
            self.assertEqual(result, status)

    def test_the_owners_table_names_every_library_of_each_folder_in_build_order(self):
        problems, owner, order = self.run_check(CLEAN)
        self.assertEqual(problems, [])
        self.assertEqual(check_layering.owners_table(owner, order), CLEAN_OWNERS)

    def test_the_map_check_fails_when_the_maps_table_is_not_the_build_files(self):
        begin, end = check_layering.OWNERS_BEGIN, check_layering.OWNERS_END

        def framed(rows):
            return '\n'.join(['# Map', '', begin] + rows + [end, '', 'More text.']) + '\n'

        cases = [
            ('the same table', framed(CLEAN_OWNERS), 0),
            ('the same table with blank lines', framed([''] + CLEAN_OWNERS + ['']), 0),
            ('a folder missing', framed(CLEAN_OWNERS[:-1]), 1),
            ('a library missing from a folder',
             framed([row.replace('base, middle', 'base') for row in CLEAN_OWNERS]), 1),
            ('a folder that no library owns', framed(CLEAN_OWNERS + ['| `Lib/Gone` | top |']), 1),
            ('no markers', '\n'.join(CLEAN_OWNERS) + '\n', 1),
        ]
        for name, text, status in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, planted({'MAP.md': text}))
                self.assertEqual(quiet_main(['--root', root, '--check-map',
                                             os.path.join(root, 'MAP.md')]), status)


if __name__ == '__main__':
    unittest.main()
