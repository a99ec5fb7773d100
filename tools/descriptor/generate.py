#!/usr/bin/env python3
"""Writes the editor's application descriptor (Resources/ZRJSON/Application.dsc).

    generate.py [OUTPUT]                      writes the descriptor (default: the committed file)
    generate.py --compare COMMITTED OUTPUT    writes OUTPUT and exits with 1 when COMMITTED
                                              differs from it

The committed file is what the program embeds; change the tables here and run this script
rather than editing it by hand.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from builders import Document, run_generator, axis, child, extent, ordered, position  # noqa: E402
from dialogs import all_dialogs  # noqa: E402
from editors import parameter_edit_view  # noqa: E402
from mainview import drag_controls, main_control  # noqa: E402
from skins import MENU_SKIN, POPUP_MENU, TOOL_TIP, TOOL_TIP_SKIN, all_framework_skins  # noqa: E402
from texts import skin_strings  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources",
                      "ZRJSON", "Application.dsc")


def popups():
    """The context menu of every right-click and the tool tip of every hovered control."""
    return [
        child("contextMenu", POPUP_MENU, MENU_SKIN,
              axis(position("parent"), extent("self", 0.0, 180)),
              axis(position("parent"), extent("self", 0.0, 0)),
              z=300, clip=False, visible=False),
        # The code places it and caps its width at the window's.
        child("toolTip", TOOL_TIP, TOOL_TIP_SKIN,
              axis(position("parent"), extent("self", 0.0, 0)),
              axis(position("parent"), extent("self", 0.0, 0)),
              z=400, clip=False, visible=False, tab=-1,
              font={"xOverflow": "expand", "yOverflow": "expand"}),
    ]


def build():
    doc = Document()
    all_framework_skins(doc)
    top_level = [main_control(doc, parameter_edit_view(doc))]
    top_level += all_dialogs(doc)
    top_level += drag_controls(doc)
    top_level += popups()
    skin = {
        "name": "Default",
        "suffixes": [],
        "font": {"family": "Liberation Sans", "size": 9.0, "style": 0},
        "stringTable": skin_strings(),
        "subControls": ordered(top_level),
    }
    return doc.to_json("TRX88 Project Editor", [9], [skin])


def render():
    return json.dumps(build(), indent="\t", ensure_ascii=False) + "\n"


def main(argv):
    return run_generator(argv, __doc__, SOURCE, render, "tools/descriptor/generate.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
