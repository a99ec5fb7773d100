#!/usr/bin/env python3
"""Writes the descriptor editors' own application skin "Framework.Skinning"
(SkinTree/SharedComponents/Skins/Framework.Skinning.appskin): the layouts of the editor windows
and of the small dialogs they open, in the storage format of a skin document (its shared
components at the top, then the skin's font, string table and top-level controls).

    editors_skin.py [OUTPUT]                      writes the skin (default: the committed file)
    editors_skin.py --compare COMMITTED OUTPUT    writes OUTPUT and exits with 1 when COMMITTED
                                                  differs from it

The skin is drawn with colour fills and text only, so that it needs no image of the program.
Every shared component and control skin is named "Skinning." + its role: the skin's components
join the same registries as the program's and must not meet a name of the program's descriptor.
A new editor layout is one more function in the list of `top_level`.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from builders import (Document, axis, child, extent, fixed, label, ordered,  # noqa: E402
                      position, strings)

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "SkinTree",
                      "SharedComponents", "Skins", "Framework.Skinning.appskin")

PREFIX = "Skinning."

# The editors' palette, by role: a light, plain scheme that sets the designer apart from the
# program it designs.
PALETTE = {
    "Window": "#ECEEF0FF",
    "Face": "#DADEE2FF",
    "FaceHover": "#E6EAEEFF",
    "FacePressed": "#C4CAD0FF",
    "Border": "#8A949CFF",
    "Focus": "#2F6FB0FF",
    "Text": "#1A1E22FF",
    "TextDisabled": "#8C9298FF",
    "Field": "#FFFFFFFF",
    "FieldDisabled": "#E4E6E8FF",
    "Selection": "#2F6FB0FF",
    "SelectionText": "#FFFFFFFF",
    "On": "#9CC3E8FF",
    "OnHover": "#B0D0EEFF",
    "Transparent": "#FFFFFF00",
}

BUTTON = "Framework.Button"
LABEL = "Framework.Label"
TEXT_BOX = "Framework.TextBox"

BUTTON_SKIN = PREFIX + "Button"
RADIO_SKIN = PREFIX + "RadioButton"
LABEL_SKIN = PREFIX + "Label"
TEXT_BOX_SKIN = PREFIX + "TextBox"

BUTTON_STATES = ("", "Hover", "Pressed", "Focused", "FocusedHover", "FocusedPressed", "Disabled")


class SkinningDocument(Document):
    """A document whose colours come from the editors' palette and whose components carry the
    editors' prefix."""

    def colour(self, role):
        name = PREFIX + role
        return self._add(self.colorizers, name,
                         {"name": name, "type": "solid", "color": PALETTE[role]})

    def fill(self, role):
        colorizer = self.colour(role)
        name = PREFIX + "Fill." + role
        return self._add(self.parts, name, {
            "name": name, "width": 1, "height": 1, "resize": "stretch", "colorizer": colorizer})

    def frame(self, role, width=1):
        part = self.fill(role)
        name = "%sFrame.%s.%d" % (PREFIX, role, width)
        return self._add(self.non_client_lists, name, {
            "name": name,
            "parts": [
                {"name": part, "offsetLeft": 0, "offsetTop": 0, "offsetBottom": 0, "width": width},
                {"name": part, "offsetRight": 0, "offsetTop": 0, "offsetBottom": 0, "width": width},
                {"name": part, "offsetLeft": width, "offsetTop": 0, "offsetRight": -width,
                 "height": width},
                {"name": part, "offsetLeft": width, "offsetRight": -width, "offsetBottom": 0,
                 "height": width},
            ],
        })

    def look(self, name, client, inset=(0, 0, 0, 0), non_client=None, text=None):
        return Document.look(self, PREFIX + name, client, inset, non_client, text)

    def to_skin_document(self, font, string_table, top_level):
        document = {
            "version": 2,
            "colorizers": list(self.colorizers.values()),
            "parts": list(self.parts.values()),
            "nonClientLists": list(self.non_client_lists.values()),
            "looks": list(self.looks.values()),
            "controls": list(self.controls.values()),
            "font": font,
        }
        if string_table:
            document["stringTable"] = string_table
        document["subControls"] = ordered(top_level)
        return document


# ---- Control skins ----

def button_looks(doc, radio):
    """Fourteen looks: off, then on, each normal, hover, pressed, focused, focused hover,
    focused pressed and disabled. A radio button's label sits to the right of its mark."""
    looks = []
    for on in (False, True):
        for state in BUTTON_STATES:
            hover = "Hover" in state
            pressed = "Pressed" in state
            focused = "Focused" in state
            disabled = state == "Disabled"
            if on:
                face = "On" if not hover else "OnHover"
            else:
                face = "FacePressed" if pressed else "FaceHover" if hover else "Face"
            ink = "TextDisabled" if disabled else "Text"
            edge = "Focus" if focused else "Border"
            kind = "Radio" if radio else "Button"
            name = "%s.%s%s" % (kind, "On" if on else "Off", state)
            if radio:
                text = doc.text(ink, 0.0, (8, 1, 4, 1))
            else:
                text = doc.text(ink, 0.5, (4, 1, 4, 1))
            looks.append(doc.look(name, doc.fill(face), non_client=doc.frame(edge), text=text))
    return looks


def text_box_looks(doc):
    """Fourteen looks by the text box's states: normal, hover, cue, focused, focused hover,
    (unused), disabled, (unused), (unused), cue text, selection, selection hover, (unused),
    (unused)."""
    looks = []
    for index in range(14):
        edge, back, ink = "Border", "Field", "Text"
        if index in (3, 4):
            edge = "Focus"
        if index == 6:
            back, ink = "FieldDisabled", "TextDisabled"
        if index == 9:
            ink = "TextDisabled"
        if index in (10, 11):
            looks.append(doc.look("TextBox.%02d" % index, doc.fill("Selection"),
                                  text=doc.text("SelectionText", 0.0, (4, 1, 4, 1))))
            continue
        looks.append(doc.look("TextBox.%02d" % index, doc.fill(back), (1, 1, 1, 1),
                              doc.frame(edge), doc.text(ink, 0.0, (4, 1, 4, 1))))
    return looks


def control_skins(doc):
    doc.control(BUTTON, BUTTON_SKIN, button_looks(doc, False))
    doc.control(BUTTON, RADIO_SKIN, button_looks(doc, True))
    doc.control(LABEL, LABEL_SKIN, [doc.look("Label", doc.fill("Transparent"),
                                             text=doc.text("Text", 0.0))])
    doc.control(TEXT_BOX, TEXT_BOX_SKIN, text_box_looks(doc))


def dialog_look(doc):
    return doc.look("Dialog", doc.fill("Window"))


def radio():
    """Create parameters of one of a group of sibling radio buttons."""
    return [{"id": "AUTO_VALUE_SET", "type": "bool", "value": "true"},
            {"id": "IS_RADIO", "type": "bool", "value": "true"}]


def dialog_child_skin(doc, cls, children):
    """The control skin of a dialog class: the window's fill and its children."""
    skin = cls
    doc.control(cls, skin, [dialog_look(doc)], children)
    return skin


def dialog(name, cls, skin, title, width, height, extra=None):
    """A dialog layout centred on the window that opens it; its "LABEL" is its title."""
    x = axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, width))
    y = axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, height))
    pairs = [("LABEL", title)] + list(extra or [])
    return child(name, cls, skin, x, y, strings=strings(*pairs))


def ok_cancel(top, width):
    return [
        child("buttonOK", BUTTON, BUTTON_SKIN, fixed(width - 196, 88), fixed(top, 26),
              strings=label("OK")),
        child("buttonCancel", BUTTON, BUTTON_SKIN, fixed(width - 100, 88), fixed(top, 26),
              strings=label("Cancel")),
    ]


# ---- The dialogs ----

def rename_dialog(doc):
    """A new name for a skin, class, look, visual part or non-client list, with the three ways
    of applying a skin's new name (shown for skins only)."""
    cls = "Framework.Skinning.DialogRenameSkin"
    width, height = 400, 236
    skin = dialog_child_skin(doc, cls, [
        child("labelCurrentSkinName", LABEL, LABEL_SKIN, fixed(16, 110), fixed(16, 24),
              strings=label("Current Name:")),
        child("textBoxCurrentSkinName", TEXT_BOX, TEXT_BOX_SKIN, fixed(130, 254),
              fixed(16, 24)),
        child("labelNewSkinName", LABEL, LABEL_SKIN, fixed(16, 110), fixed(48, 24),
              strings=label("New Name:")),
        child("textBoxNewSkinName", TEXT_BOX, TEXT_BOX_SKIN, fixed(130, 254), fixed(48, 24)),
        child("buttonRenameAllInstances", BUTTON, RADIO_SKIN, fixed(16, 368), fixed(84, 24),
              params=radio(), strings=label("Rename all instances")),
        child("buttonBranchToNewSkin", BUTTON, RADIO_SKIN, fixed(16, 368), fixed(112, 24),
              params=radio(), strings=label("Branch to a new skin")),
        child("buttonBranchAndRevertAllOthers", BUTTON, RADIO_SKIN, fixed(16, 368),
              fixed(140, 24), params=radio(),
              strings=label("Branch to a new skin and revert all others")),
    ] + ok_cancel(192, width))
    return dialog("dialogRenameSkin", cls, skin, "Rename", width, height)


def add_edit_skin_dialog(doc):
    """The name of an application skin and its suffixes, joined by "."."""
    cls = "Framework.Skinning.DialogAddEditSkin"
    width, height = 400, 140
    skin = dialog_child_skin(doc, cls, [
        child("labelSkinName", LABEL, LABEL_SKIN, fixed(16, 110), fixed(16, 24),
              strings=label("Skin Name:")),
        child("textBoxSkinName", TEXT_BOX, TEXT_BOX_SKIN, fixed(130, 254), fixed(16, 24)),
        child("labelSkinSuffixes", LABEL, LABEL_SKIN, fixed(16, 110), fixed(48, 24),
              strings=label("Suffixes:")),
        child("textBoxSkinSuffixes", TEXT_BOX, TEXT_BOX_SKIN, fixed(130, 254), fixed(48, 24)),
    ] + ok_cancel(96, width))
    return dialog("dialogAddEditSkin", cls, skin, "Add Skin", width, height,
                  [("LABEL_EDIT_SKIN_DIALOG", "Edit Skin")])


def build():
    doc = SkinningDocument()
    control_skins(doc)
    top_level = [
        rename_dialog(doc),
        add_edit_skin_dialog(doc),
    ]
    font = {"family": "Liberation Sans", "size": 9.0, "style": 0}
    return doc.to_skin_document(font, [], top_level)


def render():
    return json.dumps(build(), indent="\t", ensure_ascii=False) + "\n"


def main(argv):
    arguments = argv[1:]
    committed = None
    if arguments[:1] == ["--compare"]:
        if len(arguments) != 3:
            sys.stderr.write(__doc__)
            return 2
        committed, arguments = arguments[1], arguments[2:]
    if len(arguments) > 1:
        sys.stderr.write(__doc__)
        return 2
    target = arguments[0] if arguments else SOURCE
    text = render()
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)
    if committed is not None:
        with open(committed, encoding="utf-8") as old:
            was = old.read()
        if was != text:
            sys.stderr.write("%s is not what tools/descriptor/editors_skin.py writes: run the "
                             "generator and commit its output\n" % committed)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
