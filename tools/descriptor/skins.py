"""The skins of the framework's controls as the screens use them: buttons, labels, combo boxes
and their lists, scroll bars, text and number boxes, the menu bar and its menus, the tool tip
and the colour picker's parts."""

from builders import axis, child, extent, filling, fixed, not_focusable, position, toggle

BUTTON = "Framework.Button"
LABEL = "Framework.Label"
PANEL = "Framework.Panel"
TEXT_BOX = "Framework.TextBox"
COMBO_BOX = "Framework.ComboBox"
LIST_BOX = "Framework.ListBox"
LIST_ITEM = "Framework.ListBoxItem"
SCROLL_BAR = "Framework.ScrollBar"
SCROLL_CHANNEL = "Framework.ScrollChannel"
NUMBER_BOX = "Framework.NumericUpDown"
SLIDER = "Framework.Slider"
MAIN_MENU = "Framework.MainMenu"
COMBO_MENU = "Framework.ComboMenu"
POPUP_MENU = "Framework.PopupMenu"
MENU_ITEM = "Framework.MenuItem"
TOOL_TIP = "Framework.ToolTip"

# A button's looks: off, then on, each normal, hover, pressed, focused, focused hover, focused
# pressed and disabled.
BUTTON_STATES = ("", "Hover", "Pressed", "Focused", "FocusedHover", "FocusedPressed", "Disabled")

COMBO_SKIN = "PresetEditor.ComboBox.StandardDPI"
LIST_SKIN = "PresetEditor.ListBox"
TEXT_BOX_SKIN = "PresetEditor.TextBox.StandardDPI"
NUMBER_BOX_SKIN = "PresetEditor.NumericUpDown.StandardDPI"
TEXT_BUTTON_SKIN = "PresetEditor.Button.Small"
TOGGLE_SKIN = "PresetEditor.Button.Toggle"
DIALOG_BUTTON_SKIN = "PresetEditor.Button.Dialog"
CAPTION_SKIN = "PresetEditor.Label.Caption"
LEFT_LABEL_SKIN = "PresetEditor.Label.Left"
CENTRE_LABEL_SKIN = "PresetEditor.Label.Center"
TITLE_SKIN = "PresetEditor.Label.Title"
WRAPPING_LABEL_SKIN = "PresetEditor.Label.Wrapping"
MENU_SKIN = "PresetEditor.MainMenu"
MENU_BAR_SKIN = "PresetEditor.MenuBar"
MENU_TITLE_SKIN = "PresetEditor.MainMenu.MenuItem"
TOOL_TIP_SKIN = "PresetEditor.ToolTip"

ROW_HEIGHT = 25
BAR_WIDTH = 14
# Twelve rows inside the list's one-pixel frame.
LIST_HEIGHT = 12 * ROW_HEIGHT + 2


def text_button_looks(doc):
    """Fourteen looks of a button with a centred label: a framed face, lit when on."""
    looks = []
    for on in (False, True):
        for state in BUTTON_STATES:
            hover = "Hover" in state
            pressed = "Pressed" in state
            focused = "Focused" in state
            disabled = state == "Disabled"
            if on:
                face = "AccentPressed" if pressed else "AccentHover" if hover else "Accent"
                ink = "DarkFrame"
                edge = "White" if focused else "AccentPressed"
            else:
                face = "FacePressed" if pressed else "FaceHover" if hover else "Face"
                ink = "Text"
                edge = "Accent" if focused else "HoverFrame" if hover else "Border"
            if disabled:
                face, ink, edge = "Face", "TextDisabled", "Border"
            name = "Button.%s%s" % ("On" if on else "Off", state)
            looks.append(doc.look(name, doc.fill(face), non_client=doc.frame(edge),
                                  text=doc.text(ink, 0.5, (4, 1, 4, 1))))
    return looks


def glyph_button_looks(doc, prefix, glyph):
    """Fourteen looks of a small button that shows a white glyph on a face: `glyph(tint)`
    gives the glyph's part for a colour."""
    looks = []
    for on in (False, True):
        for state in BUTTON_STATES:
            pressed = "Pressed" in state or on
            hover = "Hover" in state
            disabled = state == "Disabled"
            face = "Accent" if pressed else "FaceHover" if hover else "Face"
            tint = "TextDisabled" if disabled else "White" if hover or pressed else "Text"
            name = "%s.%s%s" % (prefix, "On" if on else "Off", state)
            arrow = doc.docked("Glyph.%s.%s" % (prefix, tint), [(glyph(tint), {})])
            looks.append(doc.look(name, doc.fill(face), non_client=arrow))
    return looks


def label_look(doc, name, ink="Text", x_align=0.0, insets=(0, 0, 0, 0), back="Transparent"):
    return doc.look(name, doc.fill(back), text=doc.text(ink, x_align, insets))


def labels(doc):
    """The label skins: captions (right-aligned), plain left and centred texts, titles."""
    doc.control(LABEL, CAPTION_SKIN, [label_look(doc, "Text.Right", x_align=1.0)])
    doc.control(LABEL, LEFT_LABEL_SKIN, [label_look(doc, "Text.Left")])
    doc.control(LABEL, CENTRE_LABEL_SKIN, [label_look(doc, "Text.Center", x_align=0.5)])
    doc.control(LABEL, TITLE_SKIN, [label_look(doc, "Text.Title")])
    doc.control(LABEL, WRAPPING_LABEL_SKIN, [
        doc.look("Text.Center.Top", doc.fill("Transparent"),
                 text=dict(doc.text("Text", 0.5), yAlignment=0.0))])
    doc.control(LABEL, "Text.White.Left", [label_look(doc, "Text.White.Left", ink="White")])
    doc.control(LABEL, "SolidColor.AlmostTransparent",
                [doc.look("SolidColor.AlmostTransparent", doc.fill("AlmostTransparent"))])


def buttons(doc):
    looks = text_button_looks(doc)
    for skin in (TEXT_BUTTON_SKIN, TOGGLE_SKIN, DIALOG_BUTTON_SKIN):
        doc.control(BUTTON, skin, looks)


def scroll_bar(doc):
    """The vertical scroll bar of lists: arrows at both ends, a channel with a thumb between
    them. Returns the bar's skin."""
    def arrow(cell):
        return lambda tint: doc.image("scroll_arrows.png", 14, 14, cell, tint=tint)
    doc.control(BUTTON, "PresetEditor.ScrollBar.Up",
                glyph_button_looks(doc, "ScrollUp", arrow(0)))
    doc.control(BUTTON, "PresetEditor.ScrollBar.Down",
                glyph_button_looks(doc, "ScrollDown", arrow(1)))
    doc.control(BUTTON, "PresetEditor.ScrollBar.Thumb",
                glyph_button_looks(doc, "ScrollThumb",
                                   lambda tint: doc.image("scroll_thumb.png", 14, 14, 0,
                                                          tint=tint)))
    channel = "PresetEditor.ScrollChannel.Vertical"
    doc.control(SCROLL_CHANNEL, channel, [
        doc.look("ScrollChannel.Normal", doc.fill("ListBack")),
        doc.look("ScrollChannel.Clicked", doc.fill("DarkFrame")),
    ], [
        child("thumb", BUTTON, "PresetEditor.ScrollBar.Thumb",
              filling(), fixed(0, 24)),
    ])
    skin = "PresetEditor.ScrollBar.Vertical"
    doc.control(SCROLL_BAR, skin, [doc.look("ScrollBar.Back", doc.fill("ListBack"))], [
        child("dec", BUTTON, "PresetEditor.ScrollBar.Up", filling(), fixed(0, BAR_WIDTH)),
        child("inc", BUTTON, "PresetEditor.ScrollBar.Down", filling(),
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, BAR_WIDTH))),
        child("channel", SCROLL_CHANNEL, channel, filling(),
              axis(position("dec", 1.0), extent("inc", 0.0))),
    ])
    return skin


def scrolling_children(doc):
    """The corner and vertical bar of a scrolling list, docked to its right edge."""
    bar = scroll_bar(doc)
    doc.control(PANEL, "PresetEditor.ScrollCorner",
                [doc.look("ScrollCorner", doc.fill("ListBack"))])
    return [
        child("corner", PANEL, "PresetEditor.ScrollCorner",
              axis(position("client", 1.0, 0, 1.0, True), extent("self", 0.0, BAR_WIDTH)),
              axis(position("client", 1.0, 0, 1.0, True), extent("self", 0.0, 0))),
        child("vBar", SCROLL_BAR, bar,
              axis(position("client", 1.0, 0, 1.0, True), extent("~WID~corner", 1.0)),
              axis(position("client", 0.0, 0, 0.0, True), extent("corner", 0.0))),
    ]


def list_boxes(doc):
    """The list of combo boxes and its rows."""
    item_looks = []
    for selected in (False, True):
        for state in ("", "Hover", "Pressed", "Alt", "AltHover", "AltPressed", "Disabled"):
            if selected:
                back = "AccentPressed" if "Pressed" in state else \
                    "AccentHover" if "Hover" in state else "Accent"
                ink = "DarkFrame"
            else:
                back = "Border" if "Pressed" in state else \
                    "FaceHover" if "Hover" in state else "ListBack"
                ink = "Text"
            if state == "Disabled":
                ink = "TextDisabled"
            name = "ListItem.%s%s" % ("Selected" if selected else "Unselected", state)
            item_looks.append(label_look(doc, name, ink, 0.0, (6, 0, 4, 0), back))
    doc.control(LIST_ITEM, "PresetEditor.ListBoxItem", item_looks)
    framed = doc.frame("Border")
    doc.control(LIST_BOX, LIST_SKIN, [
        doc.look("List.Normal", doc.fill("ListBack"), (1, 1, 1, 1), framed),
        doc.look("List.Disabled", doc.fill("Face"), (1, 1, 1, 1), framed),
        doc.look("List.Focused", doc.fill("ListBack"), (1, 1, 1, 1), doc.frame("Accent")),
    ], scrolling_children(doc) + [
        child("templateItem", LIST_ITEM, "PresetEditor.ListBoxItem",
              filling(),
              axis(position("client"), extent("self", 0.0, ROW_HEIGHT),
                   extent("self", 0.0, ROW_HEIGHT)),
              font={"yOverflow": "expand"}, params=not_focusable()),
    ])


def combo_boxes(doc):
    """The read-only combo box: a framed field with an arrow at its right end and a list that
    drops below it, twelve rows high at most (a row set of notes shows without a scroll bar)."""
    looks = []
    states = [("Closed", "Border", "Face", "Text"),
              ("ClosedFocused", "Accent", "Face", "Text"),
              ("ClosedHover", "HoverFrame", "FaceHover", "Text"),
              ("ClosedHoverFocused", "Accent", "FaceHover", "Text"),
              ("OpenFocused", "Accent", "FacePressed", "Text"),
              ("OpenHoverFocused", "Accent", "FacePressed", "White"),
              ("Disabled", "Border", "Face", "TextDisabled")]
    for state, edge, face, ink in states:
        arrow = doc.image("combo_arrow.png", 9, 5, tint=ink)
        frame_part = doc.fill(edge)
        decoration = doc.docked("ComboFrame.%s.%s" % (edge, ink), [
            (frame_part, {"offsetLeft": 0, "offsetTop": 0, "offsetBottom": 0, "width": 1}),
            (frame_part, {"offsetRight": 0, "offsetTop": 0, "offsetBottom": 0, "width": 1}),
            (frame_part, {"offsetLeft": 1, "offsetTop": 0, "offsetRight": -1, "height": 1}),
            (frame_part, {"offsetLeft": 1, "offsetRight": -1, "offsetBottom": 0, "height": 1}),
            (arrow, {"offsetRight": -8}),
        ])
        looks.append(doc.look("Combo." + state, doc.fill(face), non_client=decoration,
                              text=doc.text(ink, 0.0, (7, 1, 24, 1))))
    doc.control(COMBO_BOX, COMBO_SKIN, looks, [
        child("listBox", LIST_BOX, LIST_SKIN,
              axis(position("parent"), extent("self", 0.0, 0)),
              axis(position("parent", 1.0), extent("self", 0.0, LIST_HEIGHT),
                   maximum=extent("self", 0.0, LIST_HEIGHT)),
              z=100, clip=False, visible=False),
    ])


def text_boxes(doc):
    looks = []
    for index in range(14):
        edge, back, ink = "Border", "ListBack", "Text"
        if index in (1, 4):
            edge = "Accent" if index == 4 else "HoverFrame"
        if index == 3:
            edge = "Accent"
        if index == 6:
            back, ink = "Face", "TextDisabled"
        if index == 9:
            ink = "TextDisabled"
        if index in (10, 11):
            back, ink = ("Accent" if index == 10 else "AccentHover"), "DarkFrame"
            looks.append(doc.look("TextBox.%02d" % index, doc.fill(back),
                                  text=doc.text(ink, 0.0, (5, 1, 5, 1))))
            continue
        looks.append(doc.look("TextBox.%02d" % index, doc.fill(back), (1, 1, 1, 1),
                              doc.frame(edge), doc.text(ink, 0.0, (5, 1, 5, 1))))
    doc.control(TEXT_BOX, TEXT_BOX_SKIN, looks)


def number_boxes(doc):
    def arrow(cell):
        return lambda tint: doc.image("updown_arrows.png", 18, 12, cell, tint=tint)
    doc.control(BUTTON, "PresetEditor.Button.UpArrow", glyph_button_looks(doc, "Up", arrow(0)))
    doc.control(BUTTON, "PresetEditor.Button.DownArrow",
                glyph_button_looks(doc, "Down", arrow(1)))
    doc.control(NUMBER_BOX, NUMBER_BOX_SKIN, [doc.look("Transparent", doc.fill("Transparent"))], [
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN, fixed(0, 46), fixed(0, 25)),
        child("buttonUp", BUTTON, "PresetEditor.Button.UpArrow", fixed(46, 18), fixed(0, 12)),
        child("buttonDown", BUTTON, "PresetEditor.Button.DownArrow", fixed(46, 18),
              fixed(13, 12)),
    ])


def menus(doc):
    """The menu bar, its titles, their popup menus and the rows of every menu."""
    check_looks = []
    for index in range(14):
        if index in (7, 8) or index > 8:
            tint = "White" if index == 8 else "Text"
            part = doc.image("menu_check.png", 16, 16, tint=tint)
            check_looks.append(doc.look("CE.MenuItem.Check.%02d" % index, part))
        else:
            check_looks.append(doc.look("CE.MenuItem.Check.%02d" % index,
                                        doc.fill("Transparent")))
    doc.control(BUTTON, "CE.MenuItem.Check", check_looks)
    doc.control(LABEL, "CE.Text.CenterRight", [label_look(doc, "CE.Text.CenterRight", x_align=1.0)])

    names = ["Unselected", "UnselectedHover", "UnselectedPressed", "UnselectedSubmenu",
             "UnselectedSubmenuHover", "UnselectedSubmenuPressed", "UnselectedDisabled",
             "Selected", "SelectedHover", "SelectedPressed", "SelectedSubmenu",
             "SelectedSubmenuHover", "SelectedSubmenuPressed"]
    row_looks = []
    for name in names:
        # The selected row is the one Return runs: it is lit as the row under the pointer is.
        lit = "Hover" in name or "Pressed" in name or name.startswith("Selected")
        back = "Accent" if lit else "Face"
        ink = "TextDisabled" if "Disabled" in name else "DarkFrame" if lit else "Text"
        row_looks.append(label_look(doc, "CE.MenuItem." + name, ink, 0.0, (26, 0, 8, 0), back))
    rule = doc.docked("MenuSeparator", [(doc.fill("Border"),
                                         {"offsetLeft": 8, "offsetRight": -8, "height": 1})])
    row_looks.append(doc.look("CE.MenuItem.Separator", doc.fill("Face"), non_client=rule))
    doc.control(MENU_ITEM, "PresetEditor.MenuItem", row_looks, [
        child("checkBox", BUTTON, "CE.MenuItem.Check", fixed(3, 16),
              axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, 16)),
              params=toggle()),
        child("hotKeyLabel", LABEL, "CE.Text.CenterRight",
              axis(position("client", 1.0, -15, 1.0), extent("self", 0.0, 0)),
              filling(), font={"xOverflow": "expand"}),
    ])

    framed = doc.frame("Border")
    doc.control(POPUP_MENU, MENU_SKIN, [
        doc.look("Menu.Normal", doc.fill("Face"), (1, 1, 1, 1), framed),
        doc.look("Menu.Disabled", doc.fill("Face"), (1, 1, 1, 1), framed),
        doc.look("Menu.Focused", doc.fill("Face"), (1, 1, 1, 1), framed),
    ], scrolling_children(doc) + [
        child("templateItem", MENU_ITEM, "PresetEditor.MenuItem", filling(), fixed(0, 24),
              params=not_focusable()),
    ])

    title_text = doc.text("Text", 0.0, (10, 0, 10, 0))
    doc.control(COMBO_MENU, MENU_TITLE_SKIN, [
        doc.look("CE.MenuItem.Unselected.MainMenu", doc.fill("AlmostTransparent"),
                 text=title_text),
        doc.look("CE.MenuItem.SelectedHover.MainMenu", doc.fill("FaceHover"), text=title_text),
        doc.look("CE.MenuItem.SelectedPressed.MainMenu", doc.fill("Face"),
                 text=doc.text("White", 0.0, (10, 0, 10, 0))),
        doc.look("CE.MenuItem.UnselectedDisabled.MainMenu", doc.fill("AlmostTransparent"),
                 text=doc.text("TextDisabled", 0.0, (10, 0, 10, 0))),
    ], [
        child("popupMenu", POPUP_MENU, MENU_SKIN,
              axis(position("parent"), extent("self", 0.0, 180)),
              axis(position("parent", 1.0), extent("self", 0.0, 0)),
              z=200, clip=False, visible=False),
    ])
    doc.control(MAIN_MENU, MENU_BAR_SKIN, [doc.look("MenuBar", doc.fill("MenuBar"))], [
        child("templateMenu", COMBO_MENU, MENU_TITLE_SKIN,
              axis(position("client"), extent("self", 0.0, 0)),
              axis(position("client", 0.5, 0, 0.5), extent("self", 0.0, 24)),
              font={"xOverflow": "expand"}),
    ])


def tool_tip(doc):
    doc.control(TOOL_TIP, TOOL_TIP_SKIN, [
        doc.look("ToolTip", doc.fill("Face"), (1, 1, 1, 1), doc.frame("HoverFrame"),
                 doc.text("Text", 0.0, (5, 3, 5, 3)))])


def all_framework_skins(doc):
    labels(doc)
    buttons(doc)
    list_boxes(doc)
    combo_boxes(doc)
    text_boxes(doc)
    number_boxes(doc)
    menus(doc)
    tool_tip(doc)
