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

from builders import (Document, axis, child, extent, filling, fixed, label,  # noqa: E402
                      ordered, position, rows, strings)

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


# ---- Lists, combo boxes and number boxes; the entry dialogs ----

PANEL = "Framework.Panel"
COMBO_BOX = "Framework.ComboBox"
COMBO_TEXT_BOX = "Framework.ComboTextBox"
CHECKED_COMBO_BOX = "Framework.CheckedComboBox"
LIST_BOX = "Framework.ListBox"
LIST_ITEM = "Framework.ListBoxItem"
CHECKED_LIST_BOX = "Framework.CheckedListBox"
CHECKED_LIST_ITEM = "Framework.CheckedListBoxItem"
COLUMN = "Framework.listboxNoScroll"
NUMBER_COLUMN = "Framework.listboxNoScrollEditable"
NUMBER_ITEM = "Framework.EditableListBoxItem"
CHOICE_COLUMN = "Framework.ListBox.NoScrollEditableComboBox"
CHOICE_ITEM = "Framework.ComboBoxEditableListBoxItem"
TABLE = "Framework.listbox2ColumnSortable"
CHOICE_TABLE = "Framework.ListBox2ColumnSortableEditable"
SCROLL_BAR = "Framework.ScrollBar"
SCROLL_CHANNEL = "Framework.ScrollChannel"
NUMBER_BOX = "Framework.NumericUpDown"

CHECK_SKIN = PREFIX + "CheckBox"
LIST_ITEM_SKIN = PREFIX + "ListBoxItem"
LIST_SKIN = PREFIX + "ListBox"
DROP_LIST_SKIN = PREFIX + "DropList"
CHECKED_DROP_LIST_SKIN = PREFIX + "CheckedDropList"
COMBO_SKIN = PREFIX + "ComboBox"
COMBO_TEXT_SKIN = PREFIX + "ComboTextBox"
CHECKED_COMBO_SKIN = PREFIX + "CheckedComboBox"
NUMBER_BOX_SKIN = PREFIX + "NumericUpDown"
COLUMN_SKIN = PREFIX + "Column"
NUMBER_COLUMN_SKIN = PREFIX + "NumberColumn"
CHOICE_COLUMN_SKIN = PREFIX + "ChoiceColumn"
HEADER_SKIN = PREFIX + "ColumnHeader"

ROW = 20
BAR = 12
FIELD = 22


def on_off():
    """Create parameters of a button that turns itself on and off when clicked."""
    return [{"id": "AUTO_VALUE_SET", "type": "bool", "value": "true"}]


def frame_field_looks(doc, prefix, back="Field"):
    """A list's three looks: normal, disabled, focused."""
    return [
        doc.look(prefix + ".Normal", doc.fill(back), (1, 1, 1, 1), doc.frame("Border")),
        doc.look(prefix + ".Disabled", doc.fill("FieldDisabled"), (1, 1, 1, 1),
                 doc.frame("Border")),
        doc.look(prefix + ".Focused", doc.fill(back), (1, 1, 1, 1), doc.frame("Focus")),
    ]


def list_item_looks(doc, name, insets=(4, 0, 4, 0)):
    """Fourteen looks of a list row: unselected normal, hover, pressed, the same alternate,
    disabled; then the same seven selected."""
    looks = []
    for selected in (False, True):
        for state in ("", "Hover", "Pressed", "Alt", "AltHover", "AltPressed", "Disabled"):
            if selected:
                back, ink = "Selection", "SelectionText"
            else:
                back = "FaceHover" if "Hover" in state or "Pressed" in state else "Field"
                ink = "Text"
            if state == "Disabled":
                ink = "TextDisabled"
            look = "%s.%s%s" % (name, "Selected" if selected else "Unselected", state)
            looks.append(doc.look(look, doc.fill(back), text=doc.text(ink, 0.0, insets)))
    return looks


def check_box_looks(doc):
    """Fourteen looks of a check box: a framed square, with a mark when on."""
    looks = []
    for on in (False, True):
        for state in BUTTON_STATES:
            back = "FieldDisabled" if state == "Disabled" else "Field"
            edge = "Focus" if "Focused" in state else "Border"
            name = "Check.%s%s" % ("On" if on else "Off", state)
            box = doc.frame(edge)
            if on:
                box = doc.docked("%sCheckBox.%s" % (PREFIX, edge), [
                    (doc.fill(edge), {"offsetLeft": 0, "offsetTop": 0, "offsetBottom": 0,
                                      "width": 1}),
                    (doc.fill(edge), {"offsetRight": 0, "offsetTop": 0, "offsetBottom": 0,
                                      "width": 1}),
                    (doc.fill(edge), {"offsetLeft": 1, "offsetTop": 0, "offsetRight": -1,
                                      "height": 1}),
                    (doc.fill(edge), {"offsetLeft": 1, "offsetRight": -1, "offsetBottom": 0,
                                      "height": 1}),
                    (doc.fill("Text"), {"offsetLeft": 4, "offsetTop": 4, "offsetRight": -4,
                                        "offsetBottom": -4}),
                ])
            looks.append(doc.look(name, doc.fill(back), non_client=box))
    return looks


def scroll_bar(doc):
    """A vertical scroll bar of plain faces: the two step buttons and the channel with its
    thumb."""
    doc.control(BUTTON, PREFIX + "ScrollButton", button_looks(doc, False))
    channel = PREFIX + "ScrollChannel"
    doc.control(SCROLL_CHANNEL, channel, [
        doc.look("ScrollChannel.Normal", doc.fill("Window")),
        doc.look("ScrollChannel.Pressed", doc.fill("FacePressed")),
    ], [
        child("thumb", BUTTON, PREFIX + "ScrollButton", filling(), fixed(0, 20)),
    ])
    skin = PREFIX + "ScrollBar"
    doc.control(SCROLL_BAR, skin, [doc.look("ScrollBar", doc.fill("Window"))], [
        child("dec", BUTTON, PREFIX + "ScrollButton", filling(), fixed(0, BAR)),
        child("inc", BUTTON, PREFIX + "ScrollButton", filling(),
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, BAR))),
        child("channel", SCROLL_CHANNEL, channel, filling(),
              axis(position("dec", 1.0), extent("inc", 0.0))),
    ])
    return skin


def vertical_bar(bar):
    return child("vBar", SCROLL_BAR, bar,
                 axis(position("client", 1.0, 0, 1.0, True), extent("self", 0.0, BAR)),
                 axis(position("client", 0.0, 0, 0.0, True), extent("client", 1.0)))


def template(cls, skin, params=None):
    return child("templateItem", cls, skin, filling(), fixed(0, ROW), params=params)


def list_skins(doc):
    """The lists: a framed list with a scroll bar, the drop-down lists of combo boxes, and the
    columns of tables (plain, number cells and choice cells)."""
    bar = scroll_bar(doc)
    doc.control(LIST_ITEM, LIST_ITEM_SKIN, list_item_looks(doc, "ListItem"))
    doc.control(LIST_BOX, LIST_SKIN, frame_field_looks(doc, "List"), [
        vertical_bar(bar), template(LIST_ITEM, LIST_ITEM_SKIN)])
    doc.control(LIST_BOX, DROP_LIST_SKIN, frame_field_looks(doc, "List"), [
        vertical_bar(bar), template(LIST_ITEM, LIST_ITEM_SKIN)])
    doc.control(BUTTON, CHECK_SKIN, check_box_looks(doc))
    doc.control(CHECKED_LIST_ITEM, PREFIX + "CheckedListBoxItem",
                list_item_looks(doc, "CheckedListItem", (24, 0, 4, 0)), [
                    child("checkBox", BUTTON, CHECK_SKIN, fixed(4, 14),
                          axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, 14)),
                          params=on_off()),
                ])
    doc.control(CHECKED_LIST_BOX, CHECKED_DROP_LIST_SKIN, frame_field_looks(doc, "List"), [
        vertical_bar(bar), template(CHECKED_LIST_ITEM, PREFIX + "CheckedListBoxItem")])
    doc.control(COLUMN, COLUMN_SKIN, [doc.look("Column", doc.fill("Field"))], [
        template(LIST_ITEM, LIST_ITEM_SKIN)])
    doc.control(NUMBER_ITEM, PREFIX + "NumberCell", list_item_looks(doc, "NumberCell"), [
        child("editable", NUMBER_BOX, NUMBER_BOX_SKIN, filling(), filling()),
    ])
    doc.control(NUMBER_COLUMN, NUMBER_COLUMN_SKIN, [doc.look("Column", doc.fill("Field"))], [
        template(NUMBER_ITEM, PREFIX + "NumberCell")])
    doc.control(CHOICE_ITEM, PREFIX + "ChoiceCell", list_item_looks(doc, "ChoiceCell"), [
        child("editable", COMBO_BOX, COMBO_SKIN, filling(), filling()),
    ])
    doc.control(CHOICE_COLUMN, CHOICE_COLUMN_SKIN, [doc.look("Column", doc.fill("Field"))], [
        template(CHOICE_ITEM, PREFIX + "ChoiceCell")])
    doc.control(BUTTON, HEADER_SKIN, button_looks(doc, False))
    return bar


def combo_looks(doc, prefix, count=7, text_left=5):
    """A combo box's looks: closed, closed focused, closed hover, closed hover focused, open
    focused, open hover focused, disabled (twice for a checked combo box): a framed field with
    a block at its right end."""
    states = [("Closed", "Border", "Field", "Text"),
              ("ClosedFocused", "Focus", "Field", "Text"),
              ("ClosedHover", "Border", "FaceHover", "Text"),
              ("ClosedHoverFocused", "Focus", "FaceHover", "Text"),
              ("OpenFocused", "Focus", "FacePressed", "Text"),
              ("OpenHoverFocused", "Focus", "FacePressed", "Text"),
              ("Disabled", "Border", "FieldDisabled", "TextDisabled")]
    looks = []
    for state, edge, back, ink in states:
        edge_part = doc.fill(edge)
        decoration = doc.docked("%sComboFrame.%s.%s" % (PREFIX, edge, ink), [
            (edge_part, {"offsetLeft": 0, "offsetTop": 0, "offsetBottom": 0, "width": 1}),
            (edge_part, {"offsetRight": 0, "offsetTop": 0, "offsetBottom": 0, "width": 1}),
            (edge_part, {"offsetLeft": 1, "offsetTop": 0, "offsetRight": -1, "height": 1}),
            (edge_part, {"offsetLeft": 1, "offsetRight": -1, "offsetBottom": 0, "height": 1}),
            (doc.fill(ink), {"offsetRight": -6, "offsetTop": 8, "offsetBottom": -8, "width": 8}),
        ])
        text = doc.text(ink, 0.0, (text_left, 1, 20, 1))
        looks.append(doc.look("%s.%s" % (prefix, state), doc.fill(back), non_client=decoration,
                              text=text))
    return (looks * 2)[:count]


def drop_list(skin, cls=LIST_BOX, height=6 * ROW + 2):
    return child("listBox", cls, skin,
                 axis(position("client"), extent("parent", 1.0)),
                 axis(position("parent", 1.0), extent("self", 0.0, height),
                      maximum=extent("self", 0.0, height)),
                 z=100, clip=False, visible=False)


def entry_control_skins(doc):
    list_skins(doc)
    doc.control(COMBO_BOX, COMBO_SKIN, combo_looks(doc, "Combo"), [drop_list(DROP_LIST_SKIN)])
    doc.control(COMBO_TEXT_BOX, COMBO_TEXT_SKIN, combo_looks(doc, "Combo"), [
        drop_list(DROP_LIST_SKIN),
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN, axis(position("client"), extent("client", 1.0, -20)),
              filling()),
    ])
    doc.control(CHECKED_COMBO_BOX, CHECKED_COMBO_SKIN, combo_looks(doc, "CheckedCombo", 14, 24), [
        drop_list(CHECKED_DROP_LIST_SKIN, CHECKED_LIST_BOX),
        child("checkBox", BUTTON, CHECK_SKIN, fixed(4, 14),
              axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, 14)), params=on_off()),
    ])
    doc.control(BUTTON, PREFIX + "StepButton", button_looks(doc, False))
    doc.control(NUMBER_BOX, NUMBER_BOX_SKIN, [doc.look("NumberBox", doc.fill("Transparent"))], [
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN, axis(position("client"), extent("client", 1.0, -16)),
              filling()),
        child("buttonUp", BUTTON, PREFIX + "StepButton",
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, 16)),
              axis(position("client"), extent("client", 0.5))),
        child("buttonDown", BUTTON, PREFIX + "StepButton",
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, 16)),
              axis(position("client", 1.0, 0, 1.0), extent("client", 0.5))),
    ])


def table(doc, cls, skin, bar, columns):
    """A table of columns given as (header, width, column class, column skin); its rows fill it
    below the headers, with a scroll bar at its right edge."""
    children = [vertical_bar(bar)]
    left = 0
    for index, (header, width, _, _) in enumerate(columns):
        children.append(child("buttonColumnHeader%d" % (index + 1), BUTTON, HEADER_SKIN,
                              fixed(left, width), fixed(0, ROW), strings=label(header)))
        left += width
    left = 0
    for index, (_, width, column_class, column_skin) in enumerate(columns):
        children.append(child("listboxNoScroll%d" % (index + 1), column_class, column_skin,
                              fixed(left, width),
                              axis(position("client", 0.0, ROW), extent("client", 1.0, -ROW))))
        left += width
    doc.control(cls, skin, frame_field_looks(doc, "Table"), children)
    return skin


def field_label(name, text, x, y, width=110):
    return child(name, LABEL, LABEL_SKIN, fixed(x, width), fixed(y, FIELD), strings=label(text))


def string_entry_dialog(doc):
    """One entry of a string table: its id, its text and its help text."""
    cls = "Framework.Skinning.DialogAddEditStringTableEntry"
    width, height = 420, 220
    skin = dialog_child_skin(doc, cls, [
        field_label("labelStringTableEntryID", "String ID:", 16, 16),
        child("comboTextBoxStringTableEntryID", COMBO_TEXT_BOX, COMBO_TEXT_SKIN, fixed(130, 274),
              fixed(16, FIELD)),
        field_label("labelStringTableEntryValue", "Text:", 16, 48),
        child("textBoxStringTableEntryValue", TEXT_BOX, TEXT_BOX_SKIN, fixed(130, 274),
              fixed(48, FIELD)),
        field_label("labelStringTableEntryHelp", "Help Text:", 16, 80),
        child("textBoxStringTableEntryHelp", TEXT_BOX, TEXT_BOX_SKIN, fixed(130, 274),
              fixed(80, 82)),
    ] + ok_cancel(176, width))
    return dialog("dialogAddEditStringTableEntry", cls, skin, "Add String Table Entry", width,
                  height, [("LABEL_EDIT_STRING_TABLE_ENTRY", "Edit String Table Entry")])


def create_param_dialog(doc):
    """One create parameter: its id, its type and a value editor per type, all in one place."""
    cls = "Framework.Skinning.DialogAddEditCreateParam"
    width, height = 420, 164
    value_x, value_y = fixed(130, 274), fixed(80, FIELD)
    skin = dialog_child_skin(doc, cls, [
        field_label("labelParamID", "Param ID:", 16, 16),
        child("comboTextBoxParamID", COMBO_TEXT_BOX, COMBO_TEXT_SKIN, fixed(130, 274),
              fixed(16, FIELD)),
        field_label("labelCreateParamType", "Type:", 16, 48),
        child("comboBoxCreateParamType", COMBO_BOX, COMBO_SKIN, fixed(130, 274), fixed(48, FIELD)),
        field_label("labelParamValue", "Value:", 16, 80),
        child("comboBoxParamValue", COMBO_BOX, COMBO_SKIN, value_x, value_y,
              strings=rows(["false", "true"])),
        child("numericUpDownParamValueInt", NUMBER_BOX, NUMBER_BOX_SKIN, value_x, value_y,
              visible=False),
        child("numericUpDownParamValueReal", NUMBER_BOX, NUMBER_BOX_SKIN, value_x, value_y,
              visible=False),
        child("textBoxParamValue", TEXT_BOX, TEXT_BOX_SKIN, value_x, value_y, visible=False),
    ] + ok_cancel(120, width))
    return dialog("dialogAddEditCreateParam", cls, skin, "Add Create Parameter", width, height,
                  [("LABEL_EDIT_CREATE_PARAM", "Edit Create Parameter")])


def child_control_dialog(doc):
    """A child control's class, name and skin."""
    cls = "Framework.Skinning.DialogAddEditChildControl"
    width, height = 420, 270
    skin = dialog_child_skin(doc, cls, [
        field_label("labelControlClassName", "Class:", 16, 16),
        child("comboTextBoxControlClassName", COMBO_TEXT_BOX, COMBO_TEXT_SKIN, fixed(130, 274),
              fixed(16, FIELD)),
        field_label("labelControlName", "Name:", 16, 48),
        child("textBoxControlName", TEXT_BOX, TEXT_BOX_SKIN, fixed(130, 274), fixed(48, FIELD)),
        field_label("labelSkinName", "Skin:", 16, 80),
        child("listBoxSkinName", LIST_BOX, LIST_SKIN, fixed(130, 274), fixed(80, 6 * ROW + 2)),
    ] + ok_cancel(226, width))
    return dialog("dialogAddEditChildControl", cls, skin, "Add Child Control", width, height,
                  [("LABEL_EDIT_CHILD_DIALOG", "Edit Child Control")])


def look_list_dialog(doc, bar):
    """A look list row by row: the index's name and the look it uses, with the buttons that
    duplicate and remove an entry."""
    cls = "Framework.Skinning.DialogEditLookList"
    width, height = 520, 360
    looks = table(doc, CHOICE_TABLE, PREFIX + "LookTable", bar, [
        ("Look Index", 200, COLUMN, COLUMN_SKIN),
        ("Look", 290, CHOICE_COLUMN, CHOICE_COLUMN_SKIN),
    ])
    skin = dialog_child_skin(doc, cls, [
        child("multiColumnListBoxLooksLookNames", CHOICE_TABLE, looks, fixed(16, 488),
              fixed(16, 280)),
        child("buttonAddLook", BUTTON, BUTTON_SKIN, fixed(16, 110), fixed(316, 26),
              strings=label("Insert After")),
        child("buttonRemoveLook", BUTTON, BUTTON_SKIN, fixed(134, 130), fixed(316, 26),
              strings=label("Remove Selected")),
    ] + ok_cancel(316, width))
    return dialog("dialogEditLookList", cls, skin, "Edit Look List of %s : %s", width, height)


def entry_dialogs(doc):
    entry_control_skins(doc)
    bar = PREFIX + "ScrollBar"
    return [
        string_entry_dialog(doc),
        create_param_dialog(doc),
        child_control_dialog(doc),
        look_list_dialog(doc, bar),
    ]


def build():
    doc = SkinningDocument()
    control_skins(doc)
    top_level = [
        rename_dialog(doc),
        add_edit_skin_dialog(doc),
    ]
    top_level += entry_dialogs(doc)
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
