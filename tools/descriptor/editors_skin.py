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
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from builders import (Document, run_generator, axis, child, extent, filling, fixed, label,  # noqa: E402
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
COMBO_BOX = "Framework.ComboBox"
LIST_BOX = "Framework.ListBox"
LIST_ITEM = "Framework.ListBoxItem"
SCROLL_BAR = "Framework.ScrollBar"
SCROLL_CHANNEL = "Framework.ScrollChannel"
NUMBER_BOX = "Framework.NumericUpDown"
FONT_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel"
INHERITS_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel.InheritsFromPanel"

BUTTON_SKIN = PREFIX + "Button"
TOGGLE_SKIN = PREFIX + "ToggleButton"
RADIO_SKIN = PREFIX + "RadioButton"
ARROW_SKIN = PREFIX + "ArrowButton"
LABEL_SKIN = PREFIX + "Label"
TEXT_BOX_SKIN = PREFIX + "TextBox"
COMBO_SKIN = PREFIX + "ComboBox"
LIST_SKIN = PREFIX + "ListBox"
NUMBER_BOX_SKIN = PREFIX + "NumericUpDown"
FONT_PANEL_SKIN = PREFIX + "FontPanel"

ROW_HEIGHT = 18
LIST_ROWS = 10
BAR_WIDTH = 12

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


def plain_looks(doc, name, role, count):
    """`count` looks of one fill, for controls whose states the editors do not tell apart."""
    look = doc.look(name, doc.fill(role))
    return [look] * count


def list_skins(doc):
    """The drop-down list of the combo boxes: rows of text, a thin scroll bar on the right."""
    doc.control(BUTTON, ARROW_SKIN, plain_looks(doc, "Arrow", "FacePressed", 14))
    doc.control(BUTTON, PREFIX + "ScrollThumb", plain_looks(doc, "Thumb", "Border", 14))
    channel = PREFIX + "ScrollChannel"
    doc.control(SCROLL_CHANNEL, channel, [doc.look("Channel", doc.fill("Face")),
                                          doc.look("ChannelPressed", doc.fill("FacePressed"))], [
        child("thumb", BUTTON, PREFIX + "ScrollThumb", filling(), fixed(0, 20)),
    ])
    bar = PREFIX + "ScrollBar"
    doc.control(SCROLL_BAR, bar, [doc.look("ScrollBar", doc.fill("Face"))], [
        child("dec", BUTTON, ARROW_SKIN, filling(), fixed(0, BAR_WIDTH)),
        child("inc", BUTTON, ARROW_SKIN, filling(),
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, BAR_WIDTH))),
        child("channel", SCROLL_CHANNEL, channel, filling(),
              axis(position("dec", 1.0), extent("inc", 0.0))),
    ])
    rows = []
    for selected in (False, True):
        for state in ("", "Hover", "Pressed", "Alt", "AltHover", "AltPressed", "Disabled"):
            back = "Selection" if selected else ("FaceHover" if "Hover" in state else "Field")
            ink = "SelectionText" if selected else "Text"
            if state == "Disabled":
                ink = "TextDisabled"
            name = "ListItem.%s%s" % ("Selected" if selected else "Unselected", state)
            rows.append(doc.look(name, doc.fill(back), text=doc.text(ink, 0.0, (4, 0, 2, 0))))
    doc.control(LIST_ITEM, PREFIX + "ListBoxItem", rows)
    framed = doc.frame("Border")
    doc.control(LIST_BOX, LIST_SKIN, [
        doc.look("List", doc.fill("Field"), (1, 1, 1, 1), framed),
        doc.look("ListDisabled", doc.fill("FieldDisabled"), (1, 1, 1, 1), framed),
        doc.look("ListFocused", doc.fill("Field"), (1, 1, 1, 1), doc.frame("Focus")),
    ], [
        child("vBar", SCROLL_BAR, bar,
              axis(position("client", 1.0, 0, 1.0, True), extent("self", 0.0, BAR_WIDTH)),
              axis(position("client", 0.0, 0, 0.0, True), extent("client", 1.0))),
        child("templateItem", LIST_ITEM, PREFIX + "ListBoxItem", filling(),
              fixed(0, ROW_HEIGHT), params=not_focusable()),
    ])


def combo_box_skin(doc):
    """The read-only combo box, its list dropping below it."""
    looks = []
    for state, edge, face, ink in (("Closed", "Border", "Field", "Text"),
                                   ("ClosedFocused", "Focus", "Field", "Text"),
                                   ("ClosedHover", "Border", "FaceHover", "Text"),
                                   ("ClosedHoverFocused", "Focus", "FaceHover", "Text"),
                                   ("OpenFocused", "Focus", "Field", "Text"),
                                   ("OpenHoverFocused", "Focus", "FaceHover", "Text"),
                                   ("Disabled", "Border", "FieldDisabled", "TextDisabled")):
        looks.append(doc.look("Combo." + state, doc.fill(face), (1, 1, 1, 1), doc.frame(edge),
                              doc.text(ink, 0.0, (4, 1, 4, 1))))
    height = LIST_ROWS * ROW_HEIGHT + 2
    doc.control(COMBO_BOX, COMBO_SKIN, looks, [
        child("listBox", LIST_BOX, LIST_SKIN,
              axis(position("parent"), extent("parent", 1.0)),
              axis(position("parent", 1.0), extent("self", 0.0, height),
                   maximum=extent("self", 0.0, height)),
              z=100, clip=False, visible=False),
    ])


def number_box_skin(doc):
    """A text box with up and down buttons at its right."""
    doc.control(NUMBER_BOX, NUMBER_BOX_SKIN, [doc.look("Transparent", doc.fill("Transparent"))], [
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN,
              axis(position("client"), extent("client", 1.0, -16)), filling()),
        child("buttonUp", BUTTON, ARROW_SKIN,
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, 14)),
              axis(position("client"), extent("client", 0.5, -1))),
        child("buttonDown", BUTTON, ARROW_SKIN,
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, 14)),
              axis(position("client", 1.0, 0, 1.0), extent("client", 0.5, -1))),
    ])


def control_skins(doc):
    doc.control(BUTTON, BUTTON_SKIN, button_looks(doc, False))
    doc.control(BUTTON, RADIO_SKIN, button_looks(doc, True))
    doc.control(LABEL, LABEL_SKIN, [doc.look("Label", doc.fill("Transparent"),
                                             text=doc.text("Text", 0.0))])
    doc.control(TEXT_BOX, TEXT_BOX_SKIN, text_box_looks(doc))


def dialog_look(doc):
    return doc.look("Dialog", doc.fill("Window"))


def toggle():
    """Create parameters of a button that turns itself on and off when clicked."""
    return [{"id": "AUTO_VALUE_SET", "type": "bool", "value": "true"}]


def not_focusable():
    return [{"id": "NOT_FOCUSABLE", "type": "bool", "value": "true"}]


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


# ---- Panels ----

FONT_PANEL_SIZE = (380, 192)


def font_panel_skin(doc):
    """The font panel: for each of face, style, size and the two overflows a button that sets
    the value here and the box that shows it, and the choice where inherited values come from.
    Its own table labels the override buttons inside the application editor's dialog."""
    doc.control(BUTTON, TOGGLE_SKIN, button_looks(doc, False))
    list_skins(doc)
    combo_box_skin(doc)
    number_box_skin(doc)
    doc.control(INHERITS_PANEL, PREFIX + "InheritsFromPanel",
                [doc.look("Transparent", doc.fill("Transparent"))], [
        child("buttonFromParent", BUTTON, RADIO_SKIN, fixed(0, 150), fixed(0, 24),
              params=radio(), strings=label("Inherit from Parent")),
        child("buttonFromApp", BUTTON, RADIO_SKIN, fixed(160, 180), fixed(0, 24),
              params=radio(), strings=label("Inherit from Application")),
    ])

    def row(top, button, text, box):
        return [child(button, BUTTON, TOGGLE_SKIN, fixed(0, 130), fixed(top, 24), params=toggle(),
                      strings=label(text))] + box

    def combo(name, top, width=230):
        return [child(name, COMBO_BOX, COMBO_SKIN, fixed(140, width), fixed(top, 24))]

    children = (row(0, "buttonOverrideFontName", "Font Name", combo("comboBoxFont", 0)) +
                row(30, "buttonOverrideFontStyle", "Font Style", combo("comboBoxStyle", 30)) +
                row(60, "buttonOverrideFontSize", "Font Size", [
                    child("numericUpDownFontSize", NUMBER_BOX, NUMBER_BOX_SKIN, fixed(140, 90),
                          fixed(60, 24)),
                    child("buttonIsRelative", BUTTON, TOGGLE_SKIN, fixed(240, 130), fixed(60, 24),
                          params=toggle(), strings=label("Relative Size")),
                ]) +
                row(90, "buttonOverrideXTextOverflow", "X Overflow",
                    combo("comboBoxXTextOverflow", 90)) +
                row(120, "buttonOverrideYTextOverflow", "Y Overflow",
                    combo("comboBoxYTextOverflow", 120)) +
                [child("inheritsFromPanel", INHERITS_PANEL, PREFIX + "InheritsFromPanel",
                       fixed(0, 360), fixed(160, 24))])
    doc.control(FONT_PANEL, FONT_PANEL_SKIN, [doc.look("Transparent", doc.fill("Transparent"))],
                children)
    return FONT_PANEL_SKIN


def font_panel(name, x, y):
    """A font panel child at (x, y)."""
    width, height = FONT_PANEL_SIZE
    return child(name, FONT_PANEL, FONT_PANEL_SKIN, fixed(x, width), fixed(y, height),
                 strings=strings(("LABEL_APP_FONT_NAME", "Application Font Name"),
                                 ("LABEL_APP_FONT_STYLE", "Application Font Style"),
                                 ("LABEL_APP_FONT_SIZE", "Application Font Size")))


# ---- The look panels ----
#
# The panels that edit one look: a colour, a colorizer, a visual part, a non-client list of docked
# parts and the look itself. Their sections open and close by their height: each is placed below
# the one before it and grows up to the height it is designed with (its maximum size), so that a
# closed section leaves no gap.

COMBO_TEXT_BOX = "Framework.ComboTextBox"
COLOUR_COMBO = "Framework.ComboBoxWithIcons"
CHECKED_LIST = "Framework.CheckedListBox"
CHECKED_ITEM = "Framework.CheckedListBoxItem"
PANEL = "Framework.Panel"
COLOR_SELECTOR = "Framework.ControlEditorDialog.ColorSelectorPanel"
COLORIZER = "Framework.ColorizorPanel"
COLORIZER_EDITOR = "Framework.ControlEditorDialog.ColorizorEditorPanel"
PART = "Framework.PartPanel"
PART_EDITOR = "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel"
NON_CLIENT = "Framework.NonClientListPanel"
NON_CLIENT_EDITOR = "Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel"
LOOK = "Framework.LookEditorPanel"
LOOK_PARTS = "Framework.ControlEditorDialog.LookEditorPanel"

COMBO_TEXT_SKIN = PREFIX + "ComboTextBox"
COLOUR_COMBO_SKIN = PREFIX + "ColourComboBox"

COLOR_SELECTOR_HEIGHT = 78
GRADIENT_HEIGHT = COLOR_SELECTOR_HEIGHT + 52
COLORIZER_HEIGHT = 24 + 26 + COLOR_SELECTOR_HEIGHT + GRADIENT_HEIGHT + 26
PART_EDITOR_HEIGHT = 24 + 52 + 26 + 26 + 24 + 24 + COLORIZER_HEIGHT
PART_HEIGHT = 22 + 26 + PART_EDITOR_HEIGHT
DOCKING_HEIGHT = 3 * 24 + 4
NON_CLIENT_HEIGHT = 24 + 26 + 26 + DOCKING_HEIGHT + PART_HEIGHT
CLIENT_AREA_HEIGHT = 24 + 52 + PART_HEIGHT
TEXT_EDITOR_HEIGHT = COLOR_SELECTOR_HEIGHT + FONT_PANEL_SIZE[1] + 4 * 26 + 26
LOOK_HEIGHT = CLIENT_AREA_HEIGHT + NON_CLIENT_HEIGHT + 24 + TEXT_EDITOR_HEIGHT
LOOK_WIDTH = 390


def look_panel_control_skins(doc):
    """The controls the look panels hold beyond the common ones: an editable combo box, the
    colour combo box whose rows show swatches in their display-only check boxes, and switches."""
    list_skins(doc)
    combo_box_skin(doc)
    number_box_skin(doc)
    doc.control(BUTTON, TOGGLE_SKIN, button_looks(doc, False))
    combo = doc.controls[(COMBO_BOX, COMBO_SKIN)]
    doc.control(COMBO_TEXT_BOX, COMBO_TEXT_SKIN, combo["lookList"], combo["subControls"] + [
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN, axis(position("client"), extent("client", 1.0, -18)),
              filling()),
    ])
    swatch = PREFIX + "Swatch"
    doc.control(BUTTON, swatch, plain_looks(doc, "Swatch", "Transparent", 14))
    rows = []
    for selected in (False, True):
        for state in ("", "Hover", "Pressed", "Alt", "AltHover", "AltPressed", "Disabled"):
            back = "Selection" if selected else ("FaceHover" if "Hover" in state else "Field")
            ink = "SelectionText" if selected else "Text"
            rows.append(doc.look("SwatchRow.%s%s" % ("Selected" if selected else "Unselected", state),
                                 doc.fill(back), text=doc.text(ink, 0.0, (24, 0, 2, 0))))
    doc.control(CHECKED_ITEM, PREFIX + "SwatchRow", rows, [
        child("checkBox", BUTTON, swatch, fixed(3, 16), fixed(1, 16)),
    ])
    framed = doc.frame("Border")
    height = LIST_ROWS * ROW_HEIGHT + 2
    doc.control(CHECKED_LIST, PREFIX + "SwatchList", [
        doc.look("List", doc.fill("Field"), (1, 1, 1, 1), framed),
        doc.look("ListDisabled", doc.fill("FieldDisabled"), (1, 1, 1, 1), framed),
        doc.look("ListFocused", doc.fill("Field"), (1, 1, 1, 1), doc.frame("Focus")),
    ], [
        child("vBar", SCROLL_BAR, PREFIX + "ScrollBar",
              axis(position("client", 1.0, 0, 1.0, True), extent("self", 0.0, BAR_WIDTH)),
              axis(position("client", 0.0, 0, 0.0, True), extent("client", 1.0))),
        child("templateItem", CHECKED_ITEM, PREFIX + "SwatchRow", filling(), fixed(0, ROW_HEIGHT),
              params=not_focusable()),
    ])
    # The closed box is transparent inside its frame: the swatch it shows lies over what is
    # behind it, as a colour of the look being edited will.
    looks = []
    for index in range(14):
        state = index % 7
        edge = "Focus" if state in (1, 3, 4, 5) else "Border"
        ink = "TextDisabled" if state == 6 else "Text"
        looks.append(doc.look("ColourCombo.%02d" % index, doc.fill("Transparent"), (1, 1, 1, 1),
                              doc.frame(edge), doc.text(ink, 0.0, (4, 1, 24, 1))))
    doc.control(COLOUR_COMBO, COLOUR_COMBO_SKIN, looks, [
        child("listBox", CHECKED_LIST, PREFIX + "SwatchList",
              axis(position("parent"), extent("parent", 1.0)),
              axis(position("parent", 1.0), extent("self", 0.0, height),
                   maximum=extent("self", 0.0, height)),
              z=100, clip=False, visible=False),
        child("checkBox", BUTTON, swatch, axis(position("client", 1.0, -20), extent("self", 0.0, 16)),
              fixed(3, 16)),
    ])


def plain_panel(doc, cls, role, children=None):
    """The control skin (class, "Skinning." + role) of a transparent panel holding children."""
    skin = PREFIX + role
    doc.control(cls, skin, [doc.look("Transparent", doc.fill("Transparent"))], children)
    return skin


def section(height, below=None):
    """A vertical axis of a section that opens up to `height` and closes to nothing, placed
    below its sibling `below` (or at the top)."""
    at = position(below, 1.0) if below else position("client")
    return axis(at, extent("self", 0.0, height), extent("self", 0.0, 0), extent("self", 0.0, height))


def stacked(entries, x):
    """Children placed one below the other, from (name, class, skin, height) entries."""
    result = []
    previous = None
    for name, cls, skin, height in entries:
        result.append(child(name, cls, skin, x, section(height, previous)))
        previous = name
    return result


def switch(name, left, width, text, top=2):
    return child(name, BUTTON, TOGGLE_SKIN, fixed(left, width), fixed(top, 20), params=toggle(),
                 strings=label(text))


def push(name, left, width, text, top=2):
    return child(name, BUTTON, BUTTON_SKIN, fixed(left, width), fixed(top, 20), strings=label(text))


def caption(name, left, width, text, top=2):
    return child(name, LABEL, LABEL_SKIN, fixed(left, width), fixed(top, 20), strings=label(text))


def up_down(name, left, width=64, top=2, decimals=None):
    params = None
    if decimals is not None:
        params = [{"id": "DECIMAL_PLACES", "type": "integer", "value": str(decimals)}]
    return child(name, NUMBER_BOX, NUMBER_BOX_SKIN, fixed(left, width), fixed(top, 20),
                 params=params)


def color_selector_skin(doc, red_decimals=None):
    """A named colour, its digits and its four channels. A layout may give the red up-down
    decimals (the panel counts only whole values)."""
    hex_cls = COLOR_SELECTOR + ".HexPanel"
    rgb_cls = COLOR_SELECTOR + ".RGBEditPanel"
    plain_panel(doc, hex_cls, "ColorSelector.Hex", [
        caption("labelHex", 0, 40, "Hex"),
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN, fixed(44, 90), fixed(1, 22)),
    ])
    variant = "" if red_decimals is None else ".Red%d" % red_decimals
    rgb = plain_panel(doc, rgb_cls, "ColorSelector.RGB" + variant, [
        up_down("numericUpDownR", 0, decimals=red_decimals), up_down("numericUpDownG", 68),
        up_down("numericUpDownB", 136), up_down("numericUpDownA", 204),
    ])
    return plain_panel(doc, COLOR_SELECTOR, "ColorSelector" + variant, [
        child("comboBoxColor", COLOUR_COMBO, COLOUR_COMBO_SKIN, fixed(0, 200), fixed(0, 22)),
        child("hexPanel", hex_cls, PREFIX + "ColorSelector.Hex", fixed(0, 272), fixed(26, 24)),
        child("rgbPanel", rgb_cls, rgb, fixed(0, 272), fixed(52, 24)),
    ])


def color_selector(doc, name, x, y, red_decimals=None):
    return child(name, COLOR_SELECTOR, color_selector_skin(doc, red_decimals), x, y)


def xy_panel(doc, name, y):
    cls = COLORIZER_EDITOR + ".XYValuesPanel"
    skin = plain_panel(doc, cls, "XYValues", [up_down("numericUpDownX", 0),
                                             up_down("numericUpDownY", 68)])
    return child(name, cls, skin, fixed(0, 272), y)


def colorizer_skin(doc):
    """Whether there is a colorizer, its fill type, colour, gradient and alpha modulation."""
    full = fixed(0, 280)
    gradient = plain_panel(doc, COLORIZER_EDITOR + ".GardientEditPanel", "Gradient", [
        color_selector(doc, "colorSelectorPanelGradientEndColor", fixed(0, 276),
                       fixed(0, COLOR_SELECTOR_HEIGHT)),
        xy_panel(doc, "xyValuesPanelGradientStart", fixed(COLOR_SELECTOR_HEIGHT, 24)),
        xy_panel(doc, "xyValuesPanelGradientEnd", fixed(COLOR_SELECTOR_HEIGHT + 26, 24)),
    ])
    fill_type = plain_panel(doc, COLORIZER_EDITOR + ".FillTypePanel", "FillType", [
        child("comboBoxFillType", COMBO_BOX, COMBO_SKIN, fixed(0, 160), fixed(2, 22),
              strings=strings(("ITEM.00", "Solid"), ("ITEM.01", "Linear Gradient"),
                              ("ITEM.02", "Radial Gradient"))),
    ])
    alpha = plain_panel(doc, COLORIZER + ".AlphaModPanel", "AlphaMod", [
        caption("labelAlphaMod", 0, 100, "Alpha Mod"),
        up_down("numericUpDownAlphaMod", 104, 80),
    ])
    editor = plain_panel(doc, COLORIZER_EDITOR, "ColorizerEditor", stacked([
        ("panelFillType", COLORIZER_EDITOR + ".FillTypePanel", fill_type, 26),
        ("colorSelector", COLOR_SELECTOR, color_selector_skin(doc), COLOR_SELECTOR_HEIGHT),
        ("gradientEditPanel", COLORIZER_EDITOR + ".GardientEditPanel", gradient, GRADIENT_HEIGHT),
        ("panelAlphaMod", COLORIZER + ".AlphaModPanel", alpha, 26),
    ], full))
    header = plain_panel(doc, COLORIZER + ".HeaderPanel", "ColorizerHeader", [
        switch("buttonEnabled", 0, 24, "On"),
        caption("labelColorizer", 28, 120, "Colorizer"),
    ])
    return plain_panel(doc, COLORIZER, "Colorizer", stacked([
        ("panelHeader", COLORIZER + ".HeaderPanel", header, 24),
        ("panelEditColorizer", COLORIZER_EDITOR, editor, COLORIZER_HEIGHT - 24),
    ], full))


def part_skin(doc):
    """A visual part: its name, image rectangle, size, resize type and colorizer."""
    full = fixed(0, 290)
    image_header = plain_panel(doc, PART_EDITOR + ".ImageSettingsEditPanel.HeaderPanel",
                               "ImageHeader", [
                                   switch("buttonUsesImageFile", 0, 24, "On"),
                                   caption("labelUsesImageFile", 28, 120, "Image File"),
                               ])
    image = plain_panel(doc, PART_EDITOR + ".ImageSettingsEditPanel.SettingsPanel", "Image", [
        child("comboBoxImageFile", COMBO_BOX, COMBO_SKIN, fixed(0, 200), fixed(2, 22)),
        xy_panel(doc, "xyValuesPanelOffset", fixed(26, 24)),
    ])
    size = plain_panel(doc, PART_EDITOR + ".SizePanelEdit", "PartSize", [
        up_down("numericUpDownWidth", 0), up_down("numericUpDownHeight", 68),
    ])
    resize = plain_panel(doc, PART_EDITOR + ".ResizeTypePanel", "ResizeType", [
        child("comboBoxResizeType", COMBO_BOX, COMBO_SKIN, fixed(0, 160), fixed(2, 22),
              strings=strings(("ITEM.00", "Stretch"), ("ITEM.01", "Tile"), ("ITEM.02", "Center"))),
    ])
    mask_header = plain_panel(doc, PART_EDITOR + ".AlphaMaskHeaderPanel", "MaskHeader", [
        switch("buttonUsesAlphaMask", 0, 24, "On"),
        caption("labelUsesAlphaMask", 28, 120, "Alpha Mask"),
    ])
    mask = plain_panel(doc, PANEL, "Mask", [caption("labelAlphaMask", 0, 200, "No mask")])
    editor = plain_panel(doc, PART_EDITOR, "PartEditor", stacked([
        ("paneImageSettingsHeader", PART_EDITOR + ".ImageSettingsEditPanel.HeaderPanel",
         image_header, 24),
        ("panelImageSettingsEditor", PART_EDITOR + ".ImageSettingsEditPanel.SettingsPanel", image,
         52),
        ("panelPartSize", PART_EDITOR + ".SizePanelEdit", size, 26),
        ("panelResizeType", PART_EDITOR + ".ResizeTypePanel", resize, 26),
        ("panelAlphaMaskSettingsHeader", PART_EDITOR + ".AlphaMaskHeaderPanel", mask_header, 24),
        ("panelAlphaMaskSetingsEditor", PANEL, mask, 24),
        ("colorizorPanel", COLORIZER, colorizer_skin(doc), COLORIZER_HEIGHT),
    ], full))
    header = plain_panel(doc, PART + ".HeaderPanel", "PartHeader",
                         [caption("labelPart", 0, 200, "Visual Part")])
    name = plain_panel(doc, PART + ".NameAndCollapseButtonPanel", "PartName", [
        child("comboTextBoxPartName", COMBO_TEXT_BOX, COMBO_TEXT_SKIN, fixed(0, 230), fixed(2, 22)),
        push("buttonExpandCollapse", 236, 24, "+"),
    ])
    return plain_panel(doc, PART, "Part", stacked([
        ("panelHeader", PART + ".HeaderPanel", header, 22),
        ("panelNameCollapseButton", PART + ".NameAndCollapseButtonPanel", name, 26),
        ("panelPartEditor", PART_EDITOR, editor, PART_EDITOR_HEIGHT),
    ], full))


def non_client_skin(doc):
    """A non-client list: its name, its docked parts one at a time, each with its docking and
    its part."""
    full = fixed(0, 300)
    docking = []
    for row, (edge, switch_name, box) in enumerate([
            ("Left", "buttonEnabledLeft", "numericUpDownDockingLeft"),
            ("Top", "buttonEnabledTop", "numericUpDownDockingTop"),
            ("Right", "buttonEnabledRight", "numericUpDownDockingRight"),
            ("Bottom", "buttonEnabledBottom", "numericUpDownDockingBottom"),
            ("Width", "buttonEnabledWidth", "numericUpDownDockingWidth"),
            ("Height", "buttonEnabledHeight", "numericUpDownDockingHeight")]):
        left = 0 if row % 2 == 0 else 150
        top = (row // 2) * 24 + 2
        docking.append(switch(switch_name, left, 60, edge, top))
        docking.append(up_down(box, left + 64, 64, top))
        if edge in ("Left", "Top", "Right", "Bottom"):
            docking.append(caption("label%sOffset" % edge, left + 130, 16, "px", top))
    docking_panel = plain_panel(doc, NON_CLIENT_EDITOR + ".DockingPanel", "Docking", docking)
    editor = plain_panel(doc, NON_CLIENT_EDITOR, "NonClientEditor", stacked([
        ("panelDocking", NON_CLIENT_EDITOR + ".DockingPanel", docking_panel, DOCKING_HEIGHT),
        ("panelPart", PART, part_skin(doc), PART_HEIGHT),
    ], full))
    header = plain_panel(doc, NON_CLIENT + ".HeaderPanel", "NonClientHeader", [
        child("buttonOverrideNonClientList", BUTTON, TOGGLE_SKIN,
              axis(position("client"), extent("self", 0.0, 24), extent("self", 0.0, 0),
                   extent("self", 0.0, 24)),
              fixed(2, 20), params=toggle(), strings=label("On")),
        caption("labelNonClientList", 28, 160, "Non-Client List"),
    ])
    name = plain_panel(doc, NON_CLIENT + ".NameAndCollapseButtonPanel", "NonClientName", [
        child("comboTextBoxName", COMBO_TEXT_BOX, COMBO_TEXT_SKIN, fixed(0, 230), fixed(2, 22)),
        push("buttonExpandCollapse", 236, 24, "+"),
    ])
    selection = plain_panel(doc, NON_CLIENT + ".DockedPartSelectionPanel", "DockedParts", [
        push("buttonAddDockedPart", 0, 24, "+"),
        child("comboBoxShowDockedPart", COMBO_BOX, COMBO_SKIN, fixed(28, 120), fixed(2, 22)),
        child("labelNumberDockedParts", LABEL, LABEL_SKIN, fixed(152, 110), fixed(2, 20),
              strings=label("%d Docked Parts")),
        push("buttonRemoveDockedPart", 266, 24, "-"),
    ])
    return plain_panel(doc, NON_CLIENT, "NonClient", stacked([
        ("panelHeader", NON_CLIENT + ".HeaderPanel", header, 24),
        ("panelNameCollapseButton", NON_CLIENT + ".NameAndCollapseButtonPanel", name, 26),
        ("panelDockedPartSelection", NON_CLIENT + ".DockedPartSelectionPanel", selection, 26),
        ("panelEditNonClientList", NON_CLIENT_EDITOR, editor, DOCKING_HEIGHT + PART_HEIGHT),
    ], full))


def look_skin(doc):
    """One look: its client area definition, its non-client list and its text."""
    full = fixed(0, LOOK_WIDTH)
    font_panel_skin(doc)
    sideways = axis(position("client"), extent("self", 0.0, 24), extent("self", 0.0, 0),
                    extent("self", 0.0, 24))
    client_header = plain_panel(
        doc, LOOK_PARTS + ".ClientAreaDefinitionPanel.HeaderPanel", "ClientAreaHeader", [
            child("buttonOverrideClientAreaDefinition", BUTTON, TOGGLE_SKIN, sideways, fixed(2, 20),
                  params=toggle(), strings=label("On")),
            caption("labelClientArea", 28, 200, "Client Area"),
        ])
    offsets = plain_panel(doc, PANEL, "ClientOffsets", [
        up_down("numericUpDownClientOffsetLeft", 0), up_down("numericUpDownClientOffsetTop", 68),
        up_down("numericUpDownClientOffsetRight", 136),
        up_down("numericUpDownClientOffsetBottom", 204),
    ])
    position_panel = plain_panel(doc, LOOK_PARTS + ".ClientPositionPanel", "ClientPosition", [
        child("panelEditPosition", PANEL, offsets, fixed(0, 280), fixed(2, 24)),
        caption("labelOffsets", 0, 280, "Left, top, right, bottom", top=28),
    ])
    client_area = plain_panel(doc, LOOK_PARTS + ".ClientAreaDefinitionPanel", "ClientArea", stacked([
        ("panelHeader", LOOK_PARTS + ".ClientAreaDefinitionPanel.HeaderPanel", client_header, 24),
        ("panelClientPosition", LOOK_PARTS + ".ClientPositionPanel", position_panel, 52),
        ("panelPart", PART, part_skin(doc), PART_HEIGHT),
    ], full))
    text_header = plain_panel(doc, PANEL, "TextHeader", [
        child("buttonOverrideTextDescriptor", BUTTON, TOGGLE_SKIN, sideways, fixed(2, 20),
              params=toggle(), strings=label("On")),
        switch("buttonIsEnabled", 28, 60, "Text"),
        push("buttonCopyToAllOtherLooks", 92, 160, "Copy To All Other Looks"),
    ])
    edges = []
    relative_cls = "Framework.ControlEditorDialog.RelativeAbsolutePanel"
    relative = plain_panel(doc, relative_cls, "RelativeAbsolute", [
        up_down("numericUpDownRelativeSize", 64, 80),
        up_down("numericUpDownAbsSize", 148, 64),
    ])
    top = COLOR_SELECTOR_HEIGHT + FONT_PANEL_SIZE[1]
    for index, edge in enumerate(("Left", "Top", "Right", "Bottom")):
        edges.append(child("relativeAbsolutePanelText" + edge, relative_cls, relative,
                           fixed(0, 220), fixed(top + index * 26, 24)))
        edges.append(caption("labelText" + edge, 0, 60, edge, top + index * 26 + 2))
    text_editor = plain_panel(doc, PANEL, "TextEditor", [
        color_selector(doc, "colorSelectorPanelFontPartColorizor", fixed(0, 276),
                       fixed(0, COLOR_SELECTOR_HEIGHT)),
        font_panel("font", 0, COLOR_SELECTOR_HEIGHT),
    ] + edges + [
        up_down("numericUpDownHAlignment", 0, 80, top + 4 * 26),
        up_down("numericUpDownVAlignment", 88, 80, top + 4 * 26),
    ])
    text = plain_panel(doc, LOOK_PARTS + ".TextDescriptorPanel", "Text", stacked([
        ("panelHeader", PANEL, text_header, 24),
        ("panelEditTextDescriptor", PANEL, text_editor, TEXT_EDITOR_HEIGHT),
    ], full))
    return plain_panel(doc, LOOK, "Look", stacked([
        ("panelClientAreaDefinition", LOOK_PARTS + ".ClientAreaDefinitionPanel", client_area,
         CLIENT_AREA_HEIGHT),
        ("panelNonClientList", NON_CLIENT, non_client_skin(doc), NON_CLIENT_HEIGHT),
        ("panelTextDescriptor", LOOK_PARTS + ".TextDescriptorPanel", text, 24 + TEXT_EDITOR_HEIGHT),
    ], full))


def look_panel(doc, name, x, y):
    """A look panel child at (x, y)."""
    return child(name, LOOK, look_skin(doc), fixed(x, LOOK_WIDTH), fixed(y, LOOK_HEIGHT),
                 strings=strings(("LABEL_CLIENT_AREA_DEFINITION", "Client Area Definition")))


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


# ---- Editable, checked and table lists; the entry dialogs and the editor panels ----

PANEL = "Framework.Panel"
COMBO_TEXT_BOX = "Framework.ComboTextBox"
CHECKED_COMBO_BOX = "Framework.CheckedComboBox"
CHECKED_LIST_BOX = "Framework.CheckedListBox"
CHECKED_LIST_ITEM = "Framework.CheckedListBoxItem"
COLUMN = "Framework.listboxNoScroll"
NUMBER_COLUMN = "Framework.listboxNoScrollEditable"
NUMBER_ITEM = "Framework.EditableListBoxItem"
CHOICE_COLUMN = "Framework.ListBox.NoScrollEditableComboBox"
CHOICE_ITEM = "Framework.ComboBoxEditableListBoxItem"
TABLE = "Framework.listbox2ColumnSortable"
CHOICE_TABLE = "Framework.ListBox2ColumnSortableEditable"

CHECK_SKIN = PREFIX + "CheckBox"
CHECKED_LIST_SKIN = PREFIX + "CheckedListBox"
COMBO_TEXT_SKIN = PREFIX + "ComboTextBox"
CHECKED_COMBO_SKIN = PREFIX + "CheckedComboBox"
COLUMN_SKIN = PREFIX + "Column"
NUMBER_COLUMN_SKIN = PREFIX + "NumberColumn"
CHOICE_COLUMN_SKIN = PREFIX + "ChoiceColumn"
HEADER_SKIN = PREFIX + "ColumnHeader"
SCROLL_BAR_SKIN = PREFIX + "ScrollBar"

FIELD = 22


def row_looks(doc, name, insets=(4, 0, 4, 0)):
    """Fourteen looks of a table cell or checked row: unselected normal, hover, pressed, the
    same alternate, disabled; then the same seven selected."""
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
    """Fourteen looks of a check box: a framed square, filled inside when on."""
    looks = []
    for on in (False, True):
        for state in BUTTON_STATES:
            back = "FieldDisabled" if state == "Disabled" else "Field"
            edge = "Focus" if "Focused" in state else "Border"
            box = doc.frame(edge)
            if on:
                part = doc.fill(edge)
                box = doc.docked("%sCheckMark.%s" % (PREFIX, edge), [
                    (part, {"offsetLeft": 0, "offsetTop": 0, "offsetBottom": 0, "width": 1}),
                    (part, {"offsetRight": 0, "offsetTop": 0, "offsetBottom": 0, "width": 1}),
                    (part, {"offsetLeft": 1, "offsetTop": 0, "offsetRight": -1, "height": 1}),
                    (part, {"offsetLeft": 1, "offsetRight": -1, "offsetBottom": 0, "height": 1}),
                    (doc.fill("Text"), {"offsetLeft": 3, "offsetTop": 3, "offsetRight": -3,
                                        "offsetBottom": -3}),
                ])
            name = "Check.%s%s" % ("On" if on else "Off", state)
            looks.append(doc.look(name, doc.fill(back), non_client=box))
    return looks


def combo_looks(doc, prefix, count, text_left):
    """A combo box's looks (closed, closed focused, closed hover, closed hover focused, open
    focused, open hover focused, disabled; repeated up to `count`): a framed field."""
    looks = []
    for state, edge, back, ink in (("Closed", "Border", "Field", "Text"),
                                   ("ClosedFocused", "Focus", "Field", "Text"),
                                   ("ClosedHover", "Border", "FaceHover", "Text"),
                                   ("ClosedHoverFocused", "Focus", "FaceHover", "Text"),
                                   ("OpenFocused", "Focus", "Field", "Text"),
                                   ("OpenHoverFocused", "Focus", "FaceHover", "Text"),
                                   ("Disabled", "Border", "FieldDisabled", "TextDisabled")):
        looks.append(doc.look("%s.%s" % (prefix, state), doc.fill(back), (1, 1, 1, 1),
                              doc.frame(edge), doc.text(ink, 0.0, (text_left, 1, 4, 1))))
    return (looks * 2)[:count]


def drop_list(cls, skin):
    height = LIST_ROWS * ROW_HEIGHT + 2
    return child("listBox", cls, skin,
                 axis(position("parent"), extent("parent", 1.0)),
                 axis(position("parent", 1.0), extent("self", 0.0, height),
                      maximum=extent("self", 0.0, height)),
                 z=100, clip=False, visible=False)


def vertical_bar():
    return child("vBar", SCROLL_BAR, SCROLL_BAR_SKIN,
                 axis(position("client", 1.0, 0, 1.0, True), extent("self", 0.0, BAR_WIDTH)),
                 axis(position("client", 0.0, 0, 0.0, True), extent("client", 1.0)))


def template(cls, skin, params=None):
    return child("templateItem", cls, skin, filling(), fixed(0, ROW_HEIGHT), params=params)


def entry_control_skins(doc):
    """The editable combo box (a text box over the field), the checked combo box with its
    checked list, and the columns of tables: plain text, number cells and choice cells."""
    list_skins(doc)
    combo_box_skin(doc)
    number_box_skin(doc)
    doc.control(BUTTON, TOGGLE_SKIN, button_looks(doc, False))
    doc.control(COMBO_TEXT_BOX, COMBO_TEXT_SKIN, combo_looks(doc, "ComboText", 7, 4), [
        drop_list(LIST_BOX, LIST_SKIN),
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN, filling(), filling()),
    ])
    doc.control(BUTTON, CHECK_SKIN, check_box_looks(doc))
    checked_row = PREFIX + "CheckedListBoxItem"
    doc.control(CHECKED_LIST_ITEM, checked_row, row_looks(doc, "CheckedRow", (22, 0, 4, 0)), [
        child("checkBox", BUTTON, CHECK_SKIN, fixed(4, 12),
              axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, 12)), params=toggle()),
    ])
    framed = doc.frame("Border")
    doc.control(CHECKED_LIST_BOX, CHECKED_LIST_SKIN, [
        doc.look("List", doc.fill("Field"), (1, 1, 1, 1), framed),
        doc.look("ListDisabled", doc.fill("FieldDisabled"), (1, 1, 1, 1), framed),
        doc.look("ListFocused", doc.fill("Field"), (1, 1, 1, 1), doc.frame("Focus")),
    ], [vertical_bar(), template(CHECKED_LIST_ITEM, checked_row, not_focusable())])
    doc.control(CHECKED_COMBO_BOX, CHECKED_COMBO_SKIN, combo_looks(doc, "CheckedCombo", 14, 22), [
        drop_list(CHECKED_LIST_BOX, CHECKED_LIST_SKIN),
        child("checkBox", BUTTON, CHECK_SKIN, fixed(5, 12),
              axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, 12)), params=toggle()),
    ])
    column_look = [doc.look("Column", doc.fill("Field"))]
    doc.control(COLUMN, COLUMN_SKIN, column_look, [
        template(LIST_ITEM, PREFIX + "ListBoxItem", not_focusable())])
    number_cell = PREFIX + "NumberCell"
    doc.control(NUMBER_ITEM, number_cell, row_looks(doc, "Cell"), [
        child("editable", NUMBER_BOX, NUMBER_BOX_SKIN, filling(), filling()),
    ])
    doc.control(NUMBER_COLUMN, NUMBER_COLUMN_SKIN, column_look, [template(NUMBER_ITEM, number_cell)])
    choice_cell = PREFIX + "ChoiceCell"
    doc.control(CHOICE_ITEM, choice_cell, row_looks(doc, "Cell"), [
        child("editable", COMBO_BOX, COMBO_SKIN, filling(), filling()),
    ])
    doc.control(CHOICE_COLUMN, CHOICE_COLUMN_SKIN, column_look, [template(CHOICE_ITEM, choice_cell)])
    doc.control(BUTTON, HEADER_SKIN, button_looks(doc, False))


def table(doc, cls, skin, columns):
    """A table of columns given as (header, width, column class, column skin): the header
    buttons in a row, the columns below them down to the bottom, a scroll bar at the right."""
    children = [vertical_bar()]
    left = 0
    for index, (header, width, _, _) in enumerate(columns):
        children.append(child("buttonColumnHeader%d" % (index + 1), BUTTON, HEADER_SKIN,
                              fixed(left, width), fixed(0, ROW_HEIGHT), strings=label(header)))
        left += width
    left = 0
    for index, (_, width, column_class, column_skin) in enumerate(columns):
        children.append(child("listboxNoScroll%d" % (index + 1), column_class, column_skin,
                              fixed(left, width),
                              axis(position("client", 0.0, ROW_HEIGHT),
                                   extent("client", 1.0, -ROW_HEIGHT))))
        left += width
    framed = doc.frame("Border")
    doc.control(cls, skin, [doc.look("Table", doc.fill("Field"), (1, 1, 1, 1), framed)], children)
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
        child("listBoxSkinName", LIST_BOX, LIST_SKIN, fixed(130, 274),
              fixed(80, 7 * ROW_HEIGHT + 2)),
    ] + ok_cancel(226, width))
    return dialog("dialogAddEditChildControl", cls, skin, "Add Child Control", width, height,
                  [("LABEL_EDIT_CHILD_DIALOG", "Edit Child Control")])


def look_list_dialog(doc):
    """A look list row by row: the index's name and the look it uses, with the buttons that
    duplicate and remove an entry."""
    cls = "Framework.Skinning.DialogEditLookList"
    width, height = 520, 360
    looks = table(doc, CHOICE_TABLE, PREFIX + "LookTable", [
        ("Look Index", 200, COLUMN, COLUMN_SKIN),
        ("Look", 274, CHOICE_COLUMN, CHOICE_COLUMN_SKIN),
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


# The editor panels of one placement and of a control's children, string table and create
# parameters: control skins for the editor windows that hold them.
CHILD_VIEW_PANEL = "Framework.ControlEditorDialog.ChildViewPanel"
STRING_PANEL = "Framework.ControlEditorDialog.StringEditPanel"
CREATE_PARAMS_PANEL = "Framework.ControlEditorDialog.CreateParamsEditPanel"
POSITION_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.PositionPanel"
SIZE_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlPanel"
LIMIT_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.MinMaxSizeToControlPanel"
RELATIVE_ABSOLUTE_PANEL = "Framework.ControlEditorDialog.RelativeAbsolutePanel"
SIBLING_KIND_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.SizeToSibTypePanel"
CHILD_VIEW_TABLE = "Framework.ControlEditorDialog.ChildViewPanel.ChildViewMultiColumnListBox"

CHILD_VIEW_SKIN = PREFIX + "ChildViewPanel"
STRING_PANEL_SKIN = PREFIX + "StringEditPanel"
CREATE_PARAMS_SKIN = PREFIX + "CreateParamsEditPanel"
POSITION_SKIN = PREFIX + "PositionPanel"
SIZE_SKIN = PREFIX + "SizeToControlPanel"
LIMIT_SKIN = PREFIX + "MinMaxSizeToControlPanel"

PROPERTY_PANEL_SIZE = (540, 256)
STRING_PANEL_SIZE = (540, 286)
PLACEMENT_PANEL_SIZE = {POSITION_SKIN: (320, 110), SIZE_SKIN: (320, 110), LIMIT_SKIN: (320, 82)}
TABLE_HEIGHT = 220
# The children page's context menu: its one command opens the editor of the selected child.
CHILD_VIEW_MENU = [("CONTEXT_MENU.00.NID_MENU_GOTO_CHILD", "Edit Child Control...")]


def panel_buttons(names, top):
    texts = ("Add...", "Edit...", "Remove")
    return [child(name, BUTTON, BUTTON_SKIN, fixed(index * 98, 90), fixed(top, 26),
                  strings=label(text))
            for index, (name, text) in enumerate(zip(names, texts))]


def property_panel_skins(doc):
    """The pages of a control's children, string table and create parameters."""
    panel_look = [doc.look("Transparent", doc.fill("Transparent"))]
    width, _ = PROPERTY_PANEL_SIZE
    children_table = table(doc, CHILD_VIEW_TABLE, PREFIX + "ChildTable", [
        ("CHILD CLASS", 170, COLUMN, COLUMN_SKIN),
        ("CHILD NAME", 152, COLUMN, COLUMN_SKIN),
        ("zOrder", 66, NUMBER_COLUMN, NUMBER_COLUMN_SKIN),
        ("lOrder", 66, NUMBER_COLUMN, NUMBER_COLUMN_SKIN),
        ("tabStop", 66, NUMBER_COLUMN, NUMBER_COLUMN_SKIN),
    ])
    doc.control(CHILD_VIEW_PANEL, CHILD_VIEW_SKIN, panel_look, [
        child("childViewMultiColumnListBox", CHILD_VIEW_TABLE, children_table, fixed(0, width),
              fixed(0, TABLE_HEIGHT)),
    ] + panel_buttons(("buttonAddChild", "buttonEditChild", "buttonRemoveChild"),
                      TABLE_HEIGHT + 8))
    string_table = table(doc, TABLE, PREFIX + "StringTable", [
        ("STRING ID", 200, COLUMN, COLUMN_SKIN),
        ("VALUE", 326, COLUMN, COLUMN_SKIN),
    ])
    doc.control(STRING_PANEL, STRING_PANEL_SKIN, panel_look, [
        field_label("labelLanguage", "Language:", 0, 0, 80),
        child("checkedComboBoxLanguage", CHECKED_COMBO_BOX, CHECKED_COMBO_SKIN, fixed(84, 220),
              fixed(0, FIELD)),
        child("listBox2ColumnSortableStringTable", TABLE, string_table, fixed(0, width),
              fixed(30, TABLE_HEIGHT)),
    ] + panel_buttons(("buttonAddStringTableEntry", "buttonEditStringTableEntry",
                       "buttonRemoveStringTableEntry"), TABLE_HEIGHT + 38))
    params_table = table(doc, TABLE, PREFIX + "CreateParamTable", [
        ("CREATE PARAM ID", 200, COLUMN, COLUMN_SKIN),
        ("VALUE", 326, COLUMN, COLUMN_SKIN),
    ])
    doc.control(CREATE_PARAMS_PANEL, CREATE_PARAMS_SKIN, panel_look, [
        child("listBox2ColumnSortableCreateParams", TABLE, params_table, fixed(0, width),
              fixed(0, TABLE_HEIGHT)),
    ] + panel_buttons(("buttonAddCreateParam", "buttonEditCreateParam",
                       "buttonRemoveCreateParam"), TABLE_HEIGHT + 8))


def placement_panel_skins(doc):
    """The panels of one placement of one axis: a position, a size, a size limit. The labels
    carry the y axis's texts too, for the editor that shows both axes."""
    panel_look = [doc.look("Transparent", doc.fill("Transparent"))]
    doc.control(RELATIVE_ABSOLUTE_PANEL, PREFIX + "RelativeAbsolutePanel", panel_look, [
        field_label("labelRelativeSize", "Relative:", 0, 0, 70),
        child("numericUpDownRelativeSize", NUMBER_BOX, NUMBER_BOX_SKIN, fixed(74, 110),
              fixed(0, FIELD)),
        field_label("labelAbsSize", "Absolute:", 0, 28, 70),
        child("numericUpDownAbsSize", NUMBER_BOX, NUMBER_BOX_SKIN, fixed(74, 110),
              fixed(28, FIELD)),
    ])

    def offsets(top):
        return child("relativeAbsolutePanel", RELATIVE_ABSOLUTE_PANEL,
                     PREFIX + "RelativeAbsolutePanel", fixed(0, 320), fixed(top, 50))

    doc.control(POSITION_PANEL, POSITION_SKIN, panel_look, [
        child("labelPositionToControl", LABEL, LABEL_SKIN, fixed(0, 150), fixed(0, FIELD),
              strings=strings(("LABEL", "X Position To Control"),
                              ("LABEL_Y_POSITION", "Y Position To Control"))),
        child("comboBoxPositionToControl", COMBO_BOX, COMBO_SKIN, fixed(154, 166),
              fixed(0, FIELD)),
        child("buttonIsDocked", BUTTON, TOGGLE_SKIN, fixed(0, 90), fixed(28, FIELD),
              params=toggle(), strings=label("Docked")),
        field_label("labelAnchor", "Anchor:", 100, 28, 60),
        child("numericUpDownAnchor", NUMBER_BOX, NUMBER_BOX_SKIN, fixed(164, 110),
              fixed(28, FIELD)),
        offsets(56),
    ])
    doc.control(SIBLING_KIND_PANEL, PREFIX + "SizeToSibTypePanel", panel_look, [
        child("toSibLayout", BUTTON, RADIO_SKIN, fixed(0, 100), fixed(0, FIELD), params=radio(),
              strings=label("Same Axis")),
        child("toSibWidth", BUTTON, RADIO_SKIN, fixed(104, 90), fixed(0, FIELD), params=radio(),
              strings=label("Width")),
        child("toSibHeight", BUTTON, RADIO_SKIN, fixed(198, 90), fixed(0, FIELD), params=radio(),
              strings=label("Height")),
    ])
    def size_label(*texts):
        return child("labelSizeToControl", LABEL, LABEL_SKIN, fixed(0, 150), fixed(0, FIELD),
                     strings=strings(*texts))

    size_combo = child("comboBoxSizeToControl", COMBO_BOX, COMBO_SKIN, fixed(154, 166),
                       fixed(0, FIELD))
    # The sibling kinds show only for a size against a sibling: that panel grows to its
    # maximum height and shrinks to nothing.
    doc.control(SIZE_PANEL, SIZE_SKIN, panel_look, [
        size_label(("LABEL", "X Size To Control"), ("LABEL_Y_SIZE_TO_CONTROL", "Y Size To Control")),
        size_combo, offsets(28),
        child("sizeToSibTypePanel", SIBLING_KIND_PANEL, PREFIX + "SizeToSibTypePanel",
              fixed(0, 320),
              axis(position("client", 0.0, 84), extent("self", 0.0, 0),
                   maximum=extent("self", 0.0, FIELD))),
    ])
    # The editor names the other three limits itself.
    doc.control(LIMIT_PANEL, LIMIT_SKIN, panel_look, [
        size_label(("LABEL", "X Min Size To Control")), size_combo, offsets(28)])


# ---- The application descriptor editor ----
#
# Its menu bar is drawn with the control editor's menu skins (menu_skins, below).

APP_EDITOR_CLASS = "Framework.Skinning.DialogAppSkinEditor"
APP_NAME_PANEL = "Framework.DialogAppSkinEditor.PanelAppName"
SKIN_AND_FONT_PANEL = "Framework.DialogAppSkinEditor.SkinAndFontPanel"
SKINS_PANEL = "Framework.DiaplogAppSkinEditor.SkinsPanel"
APP_CHILDREN_PANEL = "Framework.AppChildrenPanel"
APP_CHILDREN_TABLE = "Framework.AppChildrenPanel.MultiColumnListBox2ndColumnTextBoxEditable"

SKINS_PANEL_SKIN = PREFIX + "SkinsPanel"
APP_CHILDREN_SKIN = PREFIX + "AppChildrenPanel"

SKINS_PANEL_SIZE = (540, 236)
APP_CHILDREN_SIZE = (420, 286)
# The children panel's context menu: the editor of the selected control's descriptor, or of the
# running control made from it.
APP_CHILDREN_MENU = [("CONTEXT_MENU.00.NID_MENU_GOTO_CHILD", "Edit Control..."),
                     ("CONTEXT_MENU.01.NID_MENU_GOTO_CONTROL", "Edit Running Control...")]
# The editor's menu bar: "File" and "Go To", whose rows the editor replaces by the selected
# skin's top-level controls (the row here only makes the menu).
APP_EDITOR_MENUS = [
    ("File", [("NID_MENU_FILE_EXPORT", "Export|Write the application's skins into the skin tree"),
              ("NID_MENU_GOTO_STRING_TABLE_EDITOR",
               "Export String Tables...|Write every string table into a spreadsheet"),
              ("NID_MENU_IMPORT_STRING_TABLES",
               "Import String Tables...|Read translated string tables from a spreadsheet")]),
    ("Go To", [("NID_MENU_GOTO_CHILD", "Top-Level Control")]),
]


def menu_strings(menus):
    """A menu bar's titles ("MENU_LABEL.<n>") and rows ("CONTEXT_MENU<n>.<row>.<command>")."""
    pairs = [("MENU_LABEL.%02d" % index, title) for index, (title, _) in enumerate(menus)]
    for index, (_, items) in enumerate(menus):
        pairs += [("CONTEXT_MENU%d.%02d.%s" % (index, row, command), text)
                  for row, (command, text) in enumerate(items)]
    return strings(*pairs)


def app_editor_panel_skins(doc):
    """The application editor's panels of the skins and of one skin's top-level controls."""
    entry_control_skins(doc)
    panel_look = [doc.look("Transparent", doc.fill("Transparent"))]
    width, height = SKINS_PANEL_SIZE
    skins_table = table(doc, TABLE, PREFIX + "SkinTable", [
        ("Skin Name", 300, COLUMN, COLUMN_SKIN),
        ("Skin Suffixes", 226, COLUMN, COLUMN_SKIN),
    ])
    buttons = (("buttonAddSkin", "Add...", 90), ("buttonEditSkin", "Rename...", 90),
               ("buttonRemoveSkin", "Remove", 90), ("buttonLoadSelectedSkin", "Load Selected Skin",
                                                    150))
    row = []
    left = 0
    for name, text, button_width in buttons:
        row.append(child(name, BUTTON, BUTTON_SKIN, fixed(left, button_width),
                         fixed(height - 30, 26), strings=label(text)))
        left += button_width + 8
    doc.control(SKINS_PANEL, SKINS_PANEL_SKIN, panel_look, [
        child("multiColumnListBox", TABLE, skins_table, fixed(0, width), fixed(0, height - 40)),
    ] + row)
    width, height = APP_CHILDREN_SIZE
    children_table = table(doc, APP_CHILDREN_TABLE, PREFIX + "AppChildrenTable", [
        ("Control Class", 210, COLUMN, COLUMN_SKIN),
        ("Control Name", 196, COLUMN, COLUMN_SKIN),
    ])
    doc.control(APP_CHILDREN_PANEL, APP_CHILDREN_SKIN, panel_look, [
        child("multiColumnListBox", APP_CHILDREN_TABLE, children_table, fixed(0, width),
              fixed(0, height - 40)),
    ] + panel_buttons(("buttonAddChild", "buttonEditChild", "buttonRemoveChild"), height - 30))


def app_skins_panel(name, x, y):
    width, height = SKINS_PANEL_SIZE
    return child(name, SKINS_PANEL, SKINS_PANEL_SKIN, fixed(x, width), fixed(y, height))


def app_children_panel(name, x, y):
    width, height = APP_CHILDREN_SIZE
    return child(name, APP_CHILDREN_PANEL, APP_CHILDREN_SKIN, fixed(x, width), fixed(y, height),
                 strings=strings(*APP_CHILDREN_MENU))


def app_editor_dialog(doc):
    """The application descriptor editor: the application's name, its skins with the selected
    skin's font, that skin's top-level controls and its string table, and the menu bar."""
    menu_skins(doc)
    font_panel_skin(doc)
    property_panel_skins(doc)
    app_editor_panel_skins(doc)
    panel_look = [doc.look("Transparent", doc.fill("Transparent"))]
    doc.control(APP_NAME_PANEL, PREFIX + "AppNamePanel", panel_look, [
        field_label("labelAppName", "Application Name:", 0, 2, 130),
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN, fixed(136, 420), fixed(2, FIELD)),
    ])
    skins_width, skins_height = SKINS_PANEL_SIZE
    font_width, _ = FONT_PANEL_SIZE
    doc.control(SKIN_AND_FONT_PANEL, PREFIX + "SkinAndFontPanel", panel_look, [
        app_skins_panel("panelSkins", 0, 0),
        font_panel("panelFont", skins_width + 16, 0),
    ])
    children_width, children_height = APP_CHILDREN_SIZE
    string_width, string_height = STRING_PANEL_SIZE
    width = 12 + children_width + 16 + string_width + 12
    top = 70 + skins_height + 12
    height = top + max(children_height, string_height) + 12
    skin = dialog_child_skin(doc, APP_EDITOR_CLASS, [
        child("mainMenu", MAIN_MENU, MENU_BAR_SKIN, filling(), fixed(0, MENU_HEIGHT), z=10,
              strings=menu_strings(APP_EDITOR_MENUS)),
        child("panelAppName", APP_NAME_PANEL, PREFIX + "AppNamePanel", fixed(12, 560),
              fixed(34, 26)),
        child("panelSkinAndFont", SKIN_AND_FONT_PANEL, PREFIX + "SkinAndFontPanel",
              fixed(12, skins_width + 16 + font_width), fixed(70, skins_height)),
        app_children_panel("panelAppChildren", 12, top),
        child("panelStringTable", STRING_PANEL, STRING_PANEL_SKIN,
              fixed(12 + children_width + 16, string_width), fixed(top, string_height)),
    ])
    return dialog("dialogAppSkinEditor", APP_EDITOR_CLASS, skin, "Edit Application", width, height)


def editor_panel_skins(doc):
    entry_control_skins(doc)
    property_panel_skins(doc)
    placement_panel_skins(doc)


def entry_dialogs(doc):
    entry_control_skins(doc)
    return [
        string_entry_dialog(doc),
        create_param_dialog(doc),
        child_control_dialog(doc),
        look_list_dialog(doc),
    ]


# ---- The control editor ----
#
# One window per edited control: a menu bar (File: Export; Go To: Parent, and Child, whose
# submenu the editor fills with the control's children), a line that says what is edited, and
# three pages: the class (class name, children, string table, create parameters), the layout
# (appearance, placements of both axes, size limits, font) and the look list (skin, looks, and
# the two look panels of the selected look).

MAIN_MENU = "Framework.MainMenu"
COMBO_MENU = "Framework.ComboMenu"
POPUP_MENU = "Framework.PopupMenu"
MENU_ITEM = "Framework.MenuItem"
EDITOR = "Framework.Skinning.ControlEditorDialog"
EDITOR_TABS = "Framework.ControlEditorDialog.TabControl"
LOOK_TABS = "Framework.ControlEditorDialog.LookListEditorPanel.TabControl"
CLASS_PAGE = "Framework.ControlEditorDialog.ClassEditPanel"
LAYOUT_PAGE = "Framework.ControlEditorDialog.LayoutEditPanel"
LOOK_LIST_PAGE = "Framework.ControlEditorDialog.LookListEditorPanel"
APPEARANCE_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.AppearancePanel"
SIZES_PANEL = "Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlsPanel"
SELECT_LOOK_PANEL = "Framework.ControlEditorDialog.LookListEditorPanel.AddRemoveSelectLookPanel"

MENU_BAR_SKIN = PREFIX + "MenuBar"
MENU_TITLE_SKIN = PREFIX + "MenuTitle"
MENU_SKIN = PREFIX + "Menu"
MENU_ITEM_SKIN = PREFIX + "MenuItem"
TAB_SKIN = PREFIX + "Tab"
X_MIN_LIMIT_SKIN = PREFIX + "MinMaxSizeToControlPanel.XMin"

MENU_HEIGHT = 24
TAB_HEIGHT = 26
EDITOR_SIZE = (800, 720)
# The editor's menus: the titles, and per menu its items (command, text). The Child item's
# submenu is the edited control's children, filled by the editor.
EDITOR_MENUS = [
    ("File", [("NID_MENU_FILE_EXPORT", "Export")]),
    ("Go To", [("NID_MENU_GOTO_PARENT", "Parent"), ("NID_MENU_GOTO_CHILD", "Child")]),
]


def editor_menu_strings():
    pairs = [("MENU_LABEL.%02d" % index, title) for index, (title, _) in enumerate(EDITOR_MENUS)]
    for index, (_, items) in enumerate(EDITOR_MENUS):
        pairs += [("CONTEXT_MENU%d.%02d.%s" % (index, row, command), text)
                  for row, (command, text) in enumerate(items)]
    return strings(*pairs)


def menu_skins(doc):
    """The menu bar, its titles, the popup menus they drop and the popups' rows."""
    list_skins(doc)
    doc.control(BUTTON, CHECK_SKIN, check_box_looks(doc))
    names = ["Unselected", "UnselectedHover", "UnselectedPressed", "UnselectedSubmenu",
             "UnselectedSubmenuHover", "UnselectedSubmenuPressed", "UnselectedDisabled",
             "Selected", "SelectedHover", "SelectedPressed", "SelectedSubmenu",
             "SelectedSubmenuHover", "SelectedSubmenuPressed"]
    rows = []
    for name in names:
        lit = "Hover" in name or "Pressed" in name or name.startswith("Selected")
        back = "Selection" if lit else "Field"
        ink = "TextDisabled" if "Disabled" in name else "SelectionText" if lit else "Text"
        rows.append(doc.look("MenuItem." + name, doc.fill(back), text=doc.text(ink, 0.0, (26, 0, 8, 0))))
    rule = doc.docked(PREFIX + "MenuSeparator",
                      [(doc.fill("Border"), {"offsetLeft": 8, "offsetRight": -8, "height": 1})])
    rows.append(doc.look("MenuItem.Separator", doc.fill("Field"), non_client=rule))
    doc.control(LABEL, PREFIX + "MenuHotKey", [doc.look("MenuHotKey", doc.fill("Transparent"),
                                                        text=doc.text("Text", 1.0))])
    doc.control(MENU_ITEM, MENU_ITEM_SKIN, rows, [
        child("checkBox", BUTTON, CHECK_SKIN, fixed(5, 12),
              axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, 12)), params=toggle()),
        child("hotKeyLabel", LABEL, PREFIX + "MenuHotKey",
              axis(position("client", 1.0, -15, 1.0), extent("self", 0.0, 0)), filling(),
              font={"xOverflow": "expand"}),
    ])
    framed = doc.frame("Border")
    doc.control(POPUP_MENU, MENU_SKIN, [
        doc.look("Menu.Normal", doc.fill("Field"), (1, 1, 1, 1), framed),
        doc.look("Menu.Disabled", doc.fill("Field"), (1, 1, 1, 1), framed),
        doc.look("Menu.Focused", doc.fill("Field"), (1, 1, 1, 1), framed),
    ], [
        vertical_bar(),
        child("templateItem", MENU_ITEM, MENU_ITEM_SKIN, filling(), fixed(0, 22),
              params=not_focusable()),
    ])
    title = doc.text("Text", 0.0, (10, 0, 10, 0))
    doc.control(COMBO_MENU, MENU_TITLE_SKIN, [
        doc.look("MenuTitle", doc.fill("Face"), text=title),
        doc.look("MenuTitle.Hover", doc.fill("FaceHover"), text=title),
        doc.look("MenuTitle.Pressed", doc.fill("Selection"),
                 text=doc.text("SelectionText", 0.0, (10, 0, 10, 0))),
        doc.look("MenuTitle.Disabled", doc.fill("Face"),
                 text=doc.text("TextDisabled", 0.0, (10, 0, 10, 0))),
    ], [
        child("popupMenu", POPUP_MENU, MENU_SKIN,
              axis(position("parent"), extent("self", 0.0, 180)),
              axis(position("parent", 1.0), extent("self", 0.0, 0)),
              z=200, clip=False, visible=False),
    ])
    doc.control(MAIN_MENU, MENU_BAR_SKIN, [doc.look("MenuBar", doc.fill("Face"))], [
        child("templateMenu", COMBO_MENU, MENU_TITLE_SKIN,
              axis(position("client"), extent("self", 0.0, 0)),
              axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, MENU_HEIGHT)),
              font={"xOverflow": "expand"}),
    ])


def tab_control(doc, cls, skin, tabs, pages, tab_width=110):
    """A tab control: a row of tab buttons (name, text), each showing the page child of the
    same name below them."""
    holder = cls + ".ButtonHolder"
    page_holder = cls + ".PageHolder"
    buttons = [child(name, BUTTON, TAB_SKIN, fixed(index * (tab_width + 2), tab_width),
                     fixed(0, TAB_HEIGHT), tab=index, strings=label(text))
               for index, (name, text) in enumerate(tabs)]
    buttons_skin = plain_panel(doc, holder, skin + ".Buttons", buttons)
    pages_skin = plain_panel(doc, page_holder, skin + ".Pages", pages)
    doc.control(cls, skin, [doc.look("TabControl", doc.fill("Window"))], [
        child("buttonHolder", holder, buttons_skin, filling(), fixed(0, TAB_HEIGHT)),
        child("pageHolder", page_holder, pages_skin, filling(),
              axis(position("client", 0.0, TAB_HEIGHT + 2), extent("client", 1.0, -TAB_HEIGHT - 2))),
    ])
    return skin


def limit_panel_labelled(doc, skin, text):
    """A copy of the size-limit panel's control skin whose label says `text`."""
    control = copy.deepcopy(doc.controls[(LIMIT_PANEL, LIMIT_SKIN)])
    control["skin"] = skin
    for sub in control["subControls"]:
        if sub["name"] == "labelSizeToControl":
            sub["stringTable"] = label(text)
    doc.control(LIMIT_PANEL, skin, control["lookList"], control["subControls"])
    return skin


def class_page(doc):
    """The class name, the children, the string table and the create parameters."""
    width, height = PROPERTY_PANEL_SIZE
    string_height = STRING_PANEL_SIZE[1]
    top_strings = 54 + height + 10
    top_params = top_strings + 22 + string_height + 10
    skin = plain_panel(doc, CLASS_PAGE, "ClassPage", [
        field_label("labelClassName", "Class:", 8, 4, 60),
        child("textBoxClassName", TEXT_BOX, TEXT_BOX_SKIN, fixed(72, 300), fixed(4, FIELD)),
        push("renameClassButton", 380, 130, "Rename Class...", 5),
        field_label("labelChildren", "Children:", 8, 32, 200),
        child("panelViewChildren", CHILD_VIEW_PANEL, CHILD_VIEW_SKIN, fixed(8, width),
              fixed(54, height), strings=strings(*CHILD_VIEW_MENU)),
        field_label("labelStringTable", "String Table:", 8, top_strings, 200),
        child("strings", STRING_PANEL, STRING_PANEL_SKIN, fixed(8, width),
              fixed(top_strings + 22, string_height)),
        field_label("labelCreateParams", "Create Parameters:", 8, top_params, 200),
        child("createParamsEditPanel", CREATE_PARAMS_PANEL, CREATE_PARAMS_SKIN, fixed(8, width),
              fixed(top_params + 22, height)),
    ])
    return skin, top_params + 22 + height + 8


def layout_page(doc):
    """The appearance flags, the placements of both axes side by side, the size limits and
    the font."""
    position_height = PLACEMENT_PANEL_SIZE[POSITION_SKIN][1]
    size_height = PLACEMENT_PANEL_SIZE[SIZE_SKIN][1]
    limit_width, limit_height = PLACEMENT_PANEL_SIZE[LIMIT_SKIN]
    appearance = plain_panel(doc, APPEARANCE_PANEL, "AppearancePanel", [
        switch("buttonClipToParent", 0, 130, "Clip To Parent"),
        switch("buttonIsVisible", 138, 100, "Visible"),
        switch("buttonIsEnabled", 246, 100, "Enabled"),
        switch("buttonIsScaled", 354, 100, "Scaled"),
    ])
    sizes = plain_panel(doc, SIZES_PANEL, "SizeToControlsPanel", [
        child("xSizeToControl", SIZE_PANEL, SIZE_SKIN, fixed(0, limit_width), fixed(0, size_height)),
        child("ySizeToControl", SIZE_PANEL, SIZE_SKIN, fixed(360, limit_width),
              fixed(0, size_height)),
    ])
    x_min = limit_panel_labelled(doc, X_MIN_LIMIT_SKIN, "X Min Size To Control")
    sizes_top = 36 + position_height + 8
    limits_top = sizes_top + size_height + 8
    font_top = limits_top + 2 * (limit_height + 8)
    skin = plain_panel(doc, LAYOUT_PAGE, "LayoutPage", [
        child("appearance", APPEARANCE_PANEL, appearance, fixed(8, 460), fixed(4, 24)),
        child("xPosition", POSITION_PANEL, POSITION_SKIN, fixed(8, limit_width),
              fixed(36, position_height)),
        child("yPosition", POSITION_PANEL, POSITION_SKIN, fixed(368, limit_width),
              fixed(36, position_height)),
        child("sizeToControls", SIZES_PANEL, sizes, fixed(8, 360 + limit_width),
              fixed(sizes_top, size_height)),
        child("xMinSizeToControl", LIMIT_PANEL, x_min, fixed(8, limit_width),
              fixed(limits_top, limit_height)),
        child("yMinSizeToControl", LIMIT_PANEL, LIMIT_SKIN, fixed(368, limit_width),
              fixed(limits_top, limit_height)),
        child("xMaxSizeToControl", LIMIT_PANEL, LIMIT_SKIN, fixed(8, limit_width),
              fixed(limits_top + limit_height + 8, limit_height)),
        child("yMaxSizeToControl", LIMIT_PANEL, LIMIT_SKIN, fixed(368, limit_width),
              fixed(limits_top + limit_height + 8, limit_height)),
        font_panel("font", 8, font_top),
    ])
    return skin, font_top + FONT_PANEL_SIZE[1] + 8


def look_list_page(doc):
    """The skin, its looks and the two look panels of the selected look slot."""
    select = plain_panel(doc, SELECT_LOOK_PANEL, "SelectLookPanel", [
        child("labelNumLooks", LABEL, LABEL_SKIN, fixed(0, 110), fixed(0, FIELD),
              strings=label("%u Looks")),
        child("comboBoxSelectedLook", COMBO_BOX, COMBO_SKIN, fixed(114, 220), fixed(0, FIELD)),
        push("buttonEditLookList", 342, 130, "Edit Look List...", 1),
        child("labelEditLookListHeader", LABEL, LABEL_SKIN, fixed(0, 110), fixed(30, FIELD),
              strings=strings(("LABEL", "Look:"), ("LABEL_OVERRIDES", "Overrides:"))),
        child("comboBoxLookName", COMBO_TEXT_BOX, COMBO_TEXT_SKIN, fixed(114, 358),
              fixed(30, FIELD)),
    ])
    looks_height = TAB_HEIGHT + 2 + LOOK_HEIGHT
    looks = tab_control(doc, LOOK_TABS, PREFIX + "LookTabs",
                        [("originalLook", "Look"), ("overrideLook", "Overrides")],
                        [look_panel(doc, "originalLook", 0, 0), look_panel(doc, "overrideLook", 0, 0)])
    skin = plain_panel(doc, LOOK_LIST_PAGE, "LookListPage", [
        field_label("labelSkin", "Skin:", 8, 4, 60),
        child("comboTextBoxSkin", COMBO_TEXT_BOX, COMBO_TEXT_SKIN, fixed(72, 260), fixed(4, FIELD)),
        push("buttonRenameSkin", 340, 120, "Rename Skin...", 5),
        child("buttonIsExternalFile", BUTTON, TOGGLE_SKIN, fixed(468, 120), fixed(5, 20),
              strings=label("External File")),
        field_label("labelActiveSuffixes", "Suffixes:", 8, 34, 60),
        child("comboBoxShowActiveSuffixes", COMBO_BOX, COMBO_SKIN, fixed(72, 260), fixed(34, FIELD),
              strings=label("Active Suffixes")),
        child("panelAddRemoveSelectLook", SELECT_LOOK_PANEL, select, fixed(8, 480),
              fixed(66, 54)),
        child("tabControl", LOOK_TABS, looks, fixed(8, LOOK_WIDTH), fixed(128, looks_height)),
    ])
    return skin, 128 + looks_height + 8


def look_panel_skins_beside_entry_skins(doc):
    """The look panels' control skins in a document that holds the entry dialogs' too: the
    editable combo box both define stays the entry dialogs' one, everything else the look
    panels need joins the document."""
    scratch = SkinningDocument()
    look_panel_control_skins(scratch)
    for table, theirs in ((doc.colorizers, scratch.colorizers), (doc.parts, scratch.parts),
                          (doc.non_client_lists, scratch.non_client_lists),
                          (doc.looks, scratch.looks)):
        for name, value in theirs.items():
            doc._add(table, name, value)
    for key, value in scratch.controls.items():
        if key not in doc.controls:
            doc.controls[key] = value


def control_editor_dialog(doc):
    """The control editor's window."""
    doc.control(BUTTON, TAB_SKIN, button_looks(doc, False))
    menu_skins(doc)
    editor_panel_skins(doc)
    look_panel_skins_beside_entry_skins(doc)
    font_panel_skin(doc)
    class_skin, class_height = class_page(doc)
    layout_skin, layout_height = layout_page(doc)
    look_list_skin, look_list_height = look_list_page(doc)
    width, height = EDITOR_SIZE
    pages_height = max(class_height, layout_height, look_list_height)
    tabs = tab_control(doc, EDITOR_TABS, PREFIX + "EditorTabs",
                       [("class", "Class"), ("layout", "Layout"), ("looklist", "Look List")], [
                           child("class", CLASS_PAGE, class_skin, filling(), filling()),
                           child("layout", LAYOUT_PAGE, layout_skin, filling(), filling()),
                           child("looklist", LOOK_LIST_PAGE, look_list_skin, filling(), filling()),
                       ])
    skin = dialog_child_skin(doc, EDITOR, [
        child("mainMenu", MAIN_MENU, MENU_BAR_SKIN, filling(), fixed(0, MENU_HEIGHT), z=10,
              strings=editor_menu_strings()),
        child("controlInfoLabel", LABEL, LABEL_SKIN, fixed(8, width - 16),
              fixed(MENU_HEIGHT + 4, FIELD), strings=label("Editing %s, class %s")),
        child("tabControl", EDITOR_TABS, tabs, fixed(8, width - 16),
              fixed(MENU_HEIGHT + FIELD + 10, TAB_HEIGHT + 2 + pages_height)),
    ])
    return dialog("dialogControlEditor", EDITOR, skin, "Control Editor", width, height)


def build():
    doc = SkinningDocument()
    control_skins(doc)
    top_level = [
        rename_dialog(doc),
        add_edit_skin_dialog(doc),
    ]
    top_level += entry_dialogs(doc)
    top_level.append(control_editor_dialog(doc))
    top_level.append(app_editor_dialog(doc))
    font = {"family": "Liberation Sans", "size": 9.0, "style": 0}
    return doc.to_skin_document(font, [], top_level)


def render():
    return json.dumps(build(), indent="\t", ensure_ascii=False) + "\n"


def main(argv):
    return run_generator(argv, __doc__, SOURCE, render, "tools/descriptor/editors_skin.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
