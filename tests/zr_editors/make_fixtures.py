#!/usr/bin/env python3
"""Writes the small application descriptors under fixtures/ in which the descriptor editors'
panels are tested: each holds a root panel "root" with the panel it is named after (and what
that panel holds), and a popup "contextMenu" for the panels' rename menus.

    make_fixtures.py [FOLDER]                     writes the fixtures (default: fixtures/ here)
    make_fixtures.py --compare COMMITTED OUTPUT   writes them below OUTPUT and exits with 1 when
                                                  a committed fixture differs

The panels' sections open and close by their height: each section is placed below the one
before it and may grow up to the height it is designed with (its maximum size), so that a
closed section leaves no gap. Colour fills and text only; every colour is named "Fx." + its
role, apart from the colour names the colour selector offers.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "descriptor"))

from builders import (Document, axis, child, extent, fixed, label, ordered,  # noqa: E402
                      position, rows, strings)

PREFIX = "Fx."

PALETTE = {
    "Window": "#303840FF",
    "Face": "#505860FF",
    "FaceHover": "#586068FF",
    "FacePressed": "#404850FF",
    "On": "#70A0D0FF",
    "OnHover": "#78A8D8FF",
    "Border": "#101418FF",
    "Focus": "#2060C0FF",
    "Text": "#F0F0F0FF",
    "TextDisabled": "#909090FF",
    "Field": "#202428FF",
    "FieldDisabled": "#383C40FF",
    "Selection": "#2060C0FF",
    "Row": "#282C30FF",
    "RowHover": "#383C40FF",
    "RowSelected": "#2060C0FF",
    "Transparent": "#FFFFFF00",
}

BUTTON = "Framework.Button"
LABEL = "Framework.Label"
TEXT_BOX = "Framework.TextBox"
NUMERIC = "Framework.NumericUpDown"
COMBO = "Framework.ComboBox"
COMBO_TEXT = "Framework.ComboTextBox"
PANEL = "Framework.Panel"

BUTTON_STATES = ("", "Hover", "Pressed", "Focused", "FocusedHover", "FocusedPressed", "Disabled")


class FixtureDocument(Document):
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


# ---- Control skins ----

def button_looks(doc):
    looks = []
    for on in (False, True):
        for state in BUTTON_STATES:
            hover = "Hover" in state
            pressed = "Pressed" in state
            if on:
                face = "OnHover" if hover else "On"
            else:
                face = "FacePressed" if pressed else "FaceHover" if hover else "Face"
            ink = "TextDisabled" if state == "Disabled" else "Text"
            edge = "Focus" if "Focused" in state else "Border"
            name = "Button.%s%s" % ("On" if on else "Off", state)
            looks.append(doc.look(name, doc.fill(face), non_client=doc.frame(edge),
                                  text=doc.text(ink, 0.5, (2, 1, 2, 1))))
    return looks


def text_box_looks(doc):
    """Normal, hover, cue, focused, focused hover, (unused), disabled, (unused), (unused), cue
    text, selection, selection hover, (unused), (unused)."""
    looks = []
    for index in range(14):
        edge, back, ink = "Border", "Field", "Text"
        if index in (3, 4):
            edge = "Focus"
        if index == 6:
            back, ink = "FieldDisabled", "TextDisabled"
        if index in (10, 11):
            looks.append(doc.look("TextBox.%02d" % index, doc.fill("Selection"),
                                  text=doc.text("Text", 0.0, (3, 1, 3, 1))))
            continue
        looks.append(doc.look("TextBox.%02d" % index, doc.fill(back), (1, 1, 1, 1),
                              doc.frame(edge), doc.text(ink, 0.0, (3, 1, 3, 1))))
    return looks


def row_looks(doc, prefix):
    looks = []
    for index in range(14):
        back = "Row"
        if index in (1, 4):
            back = "RowHover"
        if index in (7, 8, 9, 10, 11, 12):
            back = "RowSelected"
        looks.append(doc.look("%s.%02d" % (prefix, index), doc.fill(back),
                              text=doc.text("Text", 0.0, (22, 0, 2, 0))))
    return looks


def combo_looks(doc, count, client="Field"):
    """The looks of a closed and an open combo box; the colour combo box's client part is
    transparent, so that the swatch it shows lies over what is behind it."""
    looks = []
    for index in range(count):
        ink = "TextDisabled" if index % 7 == 6 else "Text"
        edge = "Focus" if index % 7 in (1, 3, 4, 5) else "Border"
        looks.append(doc.look("Combo.%s.%02d" % (client, index), doc.fill(client), (1, 1, 1, 1),
                              doc.frame(edge), doc.text(ink, 0.0, (4, 1, 20, 1))))
    return looks


def fill_x():
    return axis(position("client", 0.0, 0), extent("client", 1.0, 0))


def fill_y():
    return axis(position("client", 0.0, 0), extent("client", 1.0, 0))


def control_skins(doc):
    doc.control(BUTTON, "Button", button_looks(doc))
    doc.control(LABEL, "Label", [doc.look("Label", doc.fill("Transparent"),
                                          text=doc.text("Text", 0.0))])
    doc.control(TEXT_BOX, "TextBox", text_box_looks(doc))
    arrow = [doc.look("Arrow", doc.fill("Face"), non_client=doc.frame("Border"))]
    doc.control(BUTTON, "Arrow", arrow)
    doc.control(NUMERIC, "UpDown", [doc.look("Clear", doc.fill("Transparent"))], [
        child("textBox", TEXT_BOX, "TextBox", axis(position("client", 0.0, 0),
                                                   extent("client", 1.0, -14)), fill_y()),
        child("buttonUp", BUTTON, "Arrow", axis(position("client", 1.0, -14), extent("self", 0.0, 14)),
              axis(position("client", 0.0, 0), extent("client", 0.5, 0))),
        child("buttonDown", BUTTON, "Arrow",
              axis(position("client", 1.0, -14), extent("self", 0.0, 14)),
              axis(position("client", 0.5, 0), extent("client", 0.5, 0))),
    ])
    list_looks = [doc.look("List", doc.fill("Field"), non_client=doc.frame("Border")),
                  doc.look("ListFocused", doc.fill("Field"), non_client=doc.frame("Focus")),
                  doc.look("ListDisabled", doc.fill("FieldDisabled"),
                           non_client=doc.frame("Border"))]
    doc.control("Framework.ListBoxItem", "Row", row_looks(doc, "Row"))
    doc.control("Framework.ListBox", "Drop", list_looks, [
        child("templateItem", "Framework.ListBoxItem", "Row", fill_x(), fixed(0, 18),
              params=[{"id": "NOT_FOCUSABLE", "type": "bool", "value": "true"}]),
    ])
    drop = child("listBox", "Framework.ListBox", "Drop", fill_x(), fixed(0, 180), clip=False,
                 visible=False, z=100)
    doc.control(COMBO, "Combo", combo_looks(doc, 7), [drop])
    doc.control(COMBO_TEXT, "ComboText", combo_looks(doc, 7), [
        drop,
        child("textBox", TEXT_BOX, "TextBox", axis(position("client", 0.0, 0),
                                                   extent("client", 1.0, -18)), fill_y()),
    ])
    # The colour combo box: a checked list whose rows show the colour swatches in their
    # display-only check boxes.
    check = [doc.look("Check.%02d" % index, doc.fill("Transparent")) for index in range(14)]
    doc.control(BUTTON, "Swatch", check)
    doc.control("Framework.CheckedListBoxItem", "SwatchRow", row_looks(doc, "SwatchRow"), [
        child("checkBox", BUTTON, "Swatch", fixed(2, 16), fixed(1, 16)),
    ])
    doc.control("Framework.CheckedListBox", "SwatchList", list_looks, [
        child("templateItem", "Framework.CheckedListBoxItem", "SwatchRow", fill_x(),
              fixed(0, 18), params=[{"id": "NOT_FOCUSABLE", "type": "bool", "value": "true"}]),
    ])
    doc.control("Framework.ComboBoxWithIcons", "ColourCombo", combo_looks(doc, 14, "Transparent"), [
        child("listBox", "Framework.CheckedListBox", "SwatchList", fill_x(), fixed(0, 180),
              clip=False, visible=False, z=100),
        child("checkBox", BUTTON, "Swatch", axis(position("client", 1.0, -20), extent("self", 0.0, 16)),
              fixed(2, 16)),
    ])
    menu_row = [doc.look("MenuRow.%02d" % index, doc.fill("RowHover" if index in (1, 4) else "Row"),
                         text=doc.text("Text", 0.0, (22, 0, 2, 0))) for index in range(14)]
    doc.control("Framework.MenuItem", "MenuRow", menu_row, [
        child("checkBox", BUTTON, "Swatch", fixed(2, 16), fixed(1, 16)),
        child("hotKeyLabel", LABEL, "Label", axis(position("client", 1.0, -4, 1.0),
                                                  extent("self", 0.0, 40)), fill_y()),
    ])
    doc.control("Framework.PopupMenu", "Popup", [doc.look("Popup", doc.fill("Field"),
                                                          non_client=doc.frame("Border"))], [
        child("templateItem", "Framework.MenuItem", "MenuRow", fill_x(), fixed(0, 20),
              params=[{"id": "NOT_FOCUSABLE", "type": "bool", "value": "true"}]),
    ])


def toggle():
    """Create parameters of a switch: a click turns it on or off."""
    return [{"id": "AUTO_VALUE_SET", "type": "bool", "value": "true"}]


def panel_skin(doc, cls, children=None, skin="Panel", back="Transparent"):
    """The control skin of a (plain or editor) panel class: a fill and its children."""
    doc.control(cls, skin, [doc.look("Panel." + back, doc.fill(back))], children)
    return skin


# ---- Layout helpers ----

def width(pixels, left=0):
    return fixed(left, pixels)


def section(height, below=None, gap=0):
    """A vertical axis of a section that opens up to `height` and closes to nothing, placed
    below its sibling `below` (or at the top)."""
    at = position(below, 1.0, gap) if below else position("client", 0.0, gap)
    return axis(at, extent("self", 0.0, height), extent("self", 0.0, 0), extent("self", 0.0, height))


def opening_width(left, pixels):
    """A horizontal axis that can be closed and opened again (a switch that hides sideways)."""
    return axis(position("client", 0.0, left), extent("self", 0.0, pixels), extent("self", 0.0, 0),
                extent("self", 0.0, pixels))


def stacked(entries, x):
    """Children placed one below the other: (name, class, skin, height, extra keywords)."""
    result = []
    previous = None
    for name, cls, skin, height, extra in entries:
        result.append(child(name, cls, skin, x, section(height, previous), **extra))
        previous = name
    return result


def switch(name, left, pixels, text, top=2):
    return child(name, BUTTON, "Button", width(pixels, left), fixed(top, 20), params=toggle(),
                 strings=label(text))


def push(name, left, pixels, text, top=2):
    return child(name, BUTTON, "Button", width(pixels, left), fixed(top, 20), strings=label(text))


def text_label(name, left, pixels, text, top=2):
    return child(name, LABEL, "Label", width(pixels, left), fixed(top, 20), strings=label(text))


def up_down(name, left, pixels=64, top=2, decimals=None):
    params = None
    if decimals is not None:
        params = [{"id": "DECIMAL_PLACES", "type": "integer", "value": str(decimals)}]
    return child(name, NUMERIC, "UpDown", width(pixels, left), fixed(top, 20), params=params)


# ---- The panels ----

COLOR_SELECTOR = "Framework.ControlEditorDialog.ColorSelectorPanel"
COLOR_SELECTOR_HEIGHT = 78


def colour_selector_skin(doc):
    hex_cls = COLOR_SELECTOR + ".HexPanel"
    rgb_cls = COLOR_SELECTOR + ".RGBEditPanel"
    panel_skin(doc, hex_cls, [
        text_label("labelHex", 0, 40, "Hex"),
        child("textBox", TEXT_BOX, "TextBox", width(90, 44), fixed(1, 22)),
    ])
    # The red up-down takes a decimal: the panel counts only whole values.
    panel_skin(doc, rgb_cls, [
        up_down("numericUpDownR", 0, decimals=1), up_down("numericUpDownG", 68),
        up_down("numericUpDownB", 136), up_down("numericUpDownA", 204),
    ])
    return panel_skin(doc, COLOR_SELECTOR, [
        child("comboBoxColor", "Framework.ComboBoxWithIcons", "ColourCombo", width(200),
              fixed(0, 22)),
        child("hexPanel", hex_cls, "Panel", width(272), fixed(26, 24)),
        child("rgbPanel", rgb_cls, "Panel", width(272), fixed(52, 24)),
    ])


def colour_selector(doc, name, x, y):
    return child(name, COLOR_SELECTOR, colour_selector_skin(doc), x, y)


COLORIZER = "Framework.ColorizorPanel"
COLORIZER_EDITOR = "Framework.ControlEditorDialog.ColorizorEditorPanel"
GRADIENT_HEIGHT = COLOR_SELECTOR_HEIGHT + 52
COLORIZER_HEIGHT = 24 + 26 + COLOR_SELECTOR_HEIGHT + GRADIENT_HEIGHT + 26


def xy_panel(doc, name, y):
    cls = COLORIZER_EDITOR + ".XYValuesPanel"
    skin = panel_skin(doc, cls, [up_down("numericUpDownX", 0), up_down("numericUpDownY", 68)])
    return child(name, cls, skin, width(272), y)


def colorizer_skin(doc):
    full = width(280)
    gradient = panel_skin(doc, COLORIZER_EDITOR + ".GardientEditPanel", [
        colour_selector(doc, "colorSelectorPanelGradientEndColor", width(276),
                        fixed(0, COLOR_SELECTOR_HEIGHT)),
        xy_panel(doc, "xyValuesPanelGradientStart", fixed(COLOR_SELECTOR_HEIGHT, 24)),
        xy_panel(doc, "xyValuesPanelGradientEnd", fixed(COLOR_SELECTOR_HEIGHT + 26, 24)),
    ])
    panel_skin(doc, COLORIZER_EDITOR + ".FillTypePanel", [
        child("comboBoxFillType", COMBO, "Combo", width(160), fixed(2, 22),
              strings=rows(["Solid", "Linear Gradient", "Radial Gradient"])),
    ])
    panel_skin(doc, COLORIZER + ".AlphaModPanel", [
        text_label("labelAlphaMod", 0, 100, "Alpha Mod"),
        up_down("numericUpDownAlphaMod", 104, 80),
    ])
    editor = panel_skin(doc, COLORIZER_EDITOR, stacked([
        ("panelFillType", COLORIZER_EDITOR + ".FillTypePanel", "Panel", 26, {}),
        ("colorSelector", COLOR_SELECTOR, colour_selector_skin(doc), COLOR_SELECTOR_HEIGHT, {}),
        ("gradientEditPanel", COLORIZER_EDITOR + ".GardientEditPanel", gradient, GRADIENT_HEIGHT,
         {}),
        ("panelAlphaMod", COLORIZER + ".AlphaModPanel", "Panel", 26, {}),
    ], full))
    panel_skin(doc, COLORIZER + ".HeaderPanel", [
        switch("buttonEnabled", 0, 24, "On"),
        text_label("labelColorizer", 28, 120, "Colorizer"),
    ])
    return panel_skin(doc, COLORIZER, stacked([
        ("panelHeader", COLORIZER + ".HeaderPanel", "Panel", 24, {}),
        ("panelEditColorizer", COLORIZER_EDITOR, editor, COLORIZER_HEIGHT - 24, {}),
    ], full))


PART = "Framework.PartPanel"
PART_EDITOR = "Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel"
PART_EDITOR_HEIGHT = 24 + 52 + 26 + 26 + 24 + 24 + COLORIZER_HEIGHT
PART_HEIGHT = 22 + 26 + PART_EDITOR_HEIGHT


def part_skin(doc):
    full = width(290)
    panel_skin(doc, PART_EDITOR + ".ImageSettingsEditPanel.HeaderPanel", [
        switch("buttonUsesImageFile", 0, 24, "On"),
        text_label("labelUsesImageFile", 28, 120, "Image File"),
    ])
    panel_skin(doc, PART_EDITOR + ".ImageSettingsEditPanel.SettingsPanel", [
        child("comboBoxImageFile", COMBO, "Combo", width(200), fixed(2, 22)),
        xy_panel(doc, "xyValuesPanelOffset", fixed(26, 24)),
    ])
    panel_skin(doc, PART_EDITOR + ".SizePanelEdit", [
        up_down("numericUpDownWidth", 0), up_down("numericUpDownHeight", 68),
    ])
    panel_skin(doc, PART_EDITOR + ".ResizeTypePanel", [
        child("comboBoxResizeType", COMBO, "Combo", width(160), fixed(2, 22),
              strings=rows(["Stretch", "Tile", "Center"])),
    ])
    panel_skin(doc, PART_EDITOR + ".AlphaMaskHeaderPanel", [
        switch("buttonUsesAlphaMask", 0, 24, "On"),
        text_label("labelUsesAlphaMask", 28, 120, "Alpha Mask"),
    ])
    panel_skin(doc, PANEL, [text_label("labelAlphaMask", 0, 200, "No mask")], skin="AlphaMask")
    editor = panel_skin(doc, PART_EDITOR, stacked([
        ("paneImageSettingsHeader", PART_EDITOR + ".ImageSettingsEditPanel.HeaderPanel", "Panel",
         24, {}),
        ("panelImageSettingsEditor", PART_EDITOR + ".ImageSettingsEditPanel.SettingsPanel",
         "Panel", 52, {}),
        ("panelPartSize", PART_EDITOR + ".SizePanelEdit", "Panel", 26, {}),
        ("panelResizeType", PART_EDITOR + ".ResizeTypePanel", "Panel", 26, {}),
        ("panelAlphaMaskSettingsHeader", PART_EDITOR + ".AlphaMaskHeaderPanel", "Panel", 24, {}),
        ("panelAlphaMaskSetingsEditor", PANEL, "AlphaMask", 24, {}),
        ("colorizorPanel", COLORIZER, colorizer_skin(doc), COLORIZER_HEIGHT, {}),
    ], full))
    panel_skin(doc, PART + ".HeaderPanel", [text_label("labelPart", 0, 200, "Part")])
    panel_skin(doc, PART + ".NameAndCollapseButtonPanel", [
        child("comboTextBoxPartName", COMBO_TEXT, "ComboText", width(230), fixed(2, 22)),
        push("buttonExpandCollapse", 236, 24, "+"),
    ])
    return panel_skin(doc, PART, stacked([
        ("panelHeader", PART + ".HeaderPanel", "Panel", 22, {}),
        ("panelNameCollapseButton", PART + ".NameAndCollapseButtonPanel", "Panel", 26, {}),
        ("panelPartEditor", PART_EDITOR, editor, PART_EDITOR_HEIGHT, {}),
    ], full))


NON_CLIENT = "Framework.NonClientListPanel"
NON_CLIENT_EDITOR = "Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel"
DOCKING_HEIGHT = 3 * 24 + 4
NON_CLIENT_HEIGHT = 24 + 26 + 26 + DOCKING_HEIGHT + PART_HEIGHT


def non_client_skin(doc):
    full = width(300)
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
            docking.append(text_label("label%sOffset" % edge, left + 130, 16, "px", top))
    panel_skin(doc, NON_CLIENT_EDITOR + ".DockingPanel", docking)
    editor = panel_skin(doc, NON_CLIENT_EDITOR, stacked([
        ("panelDocking", NON_CLIENT_EDITOR + ".DockingPanel", "Panel", DOCKING_HEIGHT, {}),
        ("panelPart", PART, part_skin(doc), PART_HEIGHT, {}),
    ], full))
    panel_skin(doc, NON_CLIENT + ".HeaderPanel", [
        child("buttonOverrideNonClientList", BUTTON, "Button", opening_width(0, 24),
              fixed(2, 20), params=toggle(), strings=label("On")),
        text_label("labelNonClientList", 28, 160, "Non-Client List"),
    ])
    panel_skin(doc, NON_CLIENT + ".NameAndCollapseButtonPanel", [
        child("comboTextBoxName", COMBO_TEXT, "ComboText", width(230), fixed(2, 22)),
        push("buttonExpandCollapse", 236, 24, "+"),
    ])
    panel_skin(doc, NON_CLIENT + ".DockedPartSelectionPanel", [
        push("buttonAddDockedPart", 0, 24, "+"),
        child("comboBoxShowDockedPart", COMBO, "Combo", width(120, 28), fixed(2, 22)),
        child("labelNumberDockedParts", LABEL, "Label", width(110, 152), fixed(2, 20),
              strings=label("%d Docked Parts")),
        push("buttonRemoveDockedPart", 266, 24, "-"),
    ])
    return panel_skin(doc, NON_CLIENT, stacked([
        ("panelHeader", NON_CLIENT + ".HeaderPanel", "Panel", 24, {}),
        ("panelNameCollapseButton", NON_CLIENT + ".NameAndCollapseButtonPanel", "Panel", 26, {}),
        ("panelDockedPartSelection", NON_CLIENT + ".DockedPartSelectionPanel", "Panel", 26, {}),
        ("panelEditNonClientList", NON_CLIENT_EDITOR, editor, DOCKING_HEIGHT + PART_HEIGHT, {}),
    ], full))


# ---- The fixtures ----

def root(doc, panels, height):
    """The root control: the window's fill and the panels, side by side."""
    skin = panel_skin(doc, PANEL, panels, skin="Root", back="Window")
    return child("root", PANEL, skin, fixed(0, 1200), fixed(0, height))


def context_menu():
    return child("contextMenu", "Framework.PopupMenu", "Popup", fixed(0, 160), fixed(0, 20),
                 clip=False, visible=False, z=300)


def colour_selector_fixture(doc):
    return [root(doc, [
        colour_selector(doc, "colorSelector", width(276, 8), fixed(8, COLOR_SELECTOR_HEIGHT)),
        colour_selector(doc, "secondColorSelector", width(276, 300),
                        fixed(8, COLOR_SELECTOR_HEIGHT)),
    ], 120)]


def colorizer_fixture(doc):
    return [root(doc, [
        child("colorizer", COLORIZER, colorizer_skin(doc), width(280, 8),
              fixed(8, COLORIZER_HEIGHT)),
    ], COLORIZER_HEIGHT + 16)]


def part_fixture(doc):
    return [root(doc, [
        child("part", PART, part_skin(doc), width(290, 8), fixed(8, PART_HEIGHT)),
    ], PART_HEIGHT + 16), context_menu()]


def non_client_fixture(doc):
    return [root(doc, [
        child("nonClientList", NON_CLIENT, non_client_skin(doc), width(300, 8),
              fixed(8, NON_CLIENT_HEIGHT)),
    ], NON_CLIENT_HEIGHT + 16), context_menu()]


FIXTURES = [
    ("colorSelector", "ColorSelector", colour_selector_fixture),
    ("colorizerPanel", "ColorizerPanel", colorizer_fixture),
    ("partPanel", "PartPanel", part_fixture),
    ("nonClientListPanel", "NonClientListPanel", non_client_fixture),
]


def build(title, make):
    doc = FixtureDocument()
    control_skins(doc)
    top_level = make(doc)
    skin = {
        "name": "Default",
        "font": {"family": "DejaVu Sans", "size": 9.0, "style": 0},
        "stringTable": strings(("APP_TITLE", title)),
        "subControls": ordered(top_level),
    }
    return doc.to_json(title, [9], [skin])


def render(title, make):
    return json.dumps(build(title, make), indent="\t", ensure_ascii=False) + "\n"


def write_all(folder):
    written = []
    for name, title, make in FIXTURES:
        path = os.path.join(folder, name, "Application.dsc")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(render(title, make))
        written.append((name, path))
    return written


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
    target = arguments[0] if arguments else os.path.join(HERE, "fixtures")
    written = write_all(target)
    if committed is None:
        return 0
    result = 0
    for name, path in written:
        with open(path, encoding="utf-8") as new:
            text = new.read()
        try:
            with open(os.path.join(committed, name, "Application.dsc"), encoding="utf-8") as old:
                was = old.read()
        except OSError:
            was = None
        if was != text:
            sys.stderr.write("fixtures/%s/Application.dsc is not what tests/zr_editors/"
                             "make_fixtures.py writes: run it and commit its output\n" % name)
            result = 1
    return result


if __name__ == "__main__":
    sys.exit(main(sys.argv))
