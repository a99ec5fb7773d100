"""The editors' view and its five editors (pad, fader, drum group, scaled and chromatic
keyboard group), with the colour pickers and the controller number selector they hold."""

from builders import (axis, child, extent, filling, fixed, label, position, rows, strings,
                      toggle)
from skins import (BUTTON, CAPTION_SKIN, COMBO_BOX, COMBO_SKIN, LABEL, LEFT_LABEL_SKIN,
                   NUMBER_BOX, NUMBER_BOX_SKIN, SLIDER, TEXT_BOX, TEXT_BOX_SKIN, TITLE_SKIN,
                   TOGGLE_SKIN)
from texts import CHANNELS, NOTES, OCTAVES, SCALES, controller_names

PICKER = "PresetEditor.ColorPickerPanel"
PICKER_SKIN = "padOnColorPanel"
SWATCH = "PresetEditor.ColorComboView"
SWATCH_SKIN = "tipColorComboView"
PALETTE = "PresetEditor.ColorComboView.View"
PALETTE_SKIN = "view"
CC_SELECTOR = "PresetEditor.CCSelector"
CC_SELECTOR_SKIN = "PresetEditor.CCSelector.StandardDPI"

CAPTION_X, CAPTION_WIDTH = 16, 150
CONTROL_X = 176
ROW_HEIGHT = 25
FIRST_ROW, ROW_STEP = 60, 36
WIDTHS = {"combo": 170, "poly": 70, "cc": 280}
ROUTING_X, ROUTING_SIZE = (16, 154, 292), (130, 28)
PICKER_SIZE = (330, 25)


def palette_view(doc):
    """The drop-down of a colour swatch: the palette square, the hue strip beside it and the
    colour's number below."""
    marker = "PresetEditor.Button.ColorSelectionButton"
    doc.control(BUTTON, marker,
                [doc.look("PaletteMarker", doc.image("palette_marker.png", 11, 11))] * 14)
    thumb = "PresetEditor.Slider.HueThumb"
    doc.control(BUTTON, thumb, [doc.look("HueThumb", doc.image("hue_thumb.png", 20, 7))] * 14)
    # The code puts the hue strip into these looks.
    hue = "PresetEditor.Slider.TransparentSlider"
    doc.control(SLIDER, hue, [doc.look("SolidColor.AlmostTransparent",
                                       doc.fill("AlmostTransparent"))] * 3, [
        child("thumbStart", BUTTON, thumb, filling(),
              axis(position("client", 1.0, 0, 1.0), extent("self", 0.0, 7))),
        child("thumbEnd", BUTTON, thumb, filling(), fixed(0, 7)),
    ])
    doc.control(PALETTE, PALETTE_SKIN, [doc.look("SolidColor.Black", doc.fill("Black"))], [
        child("headerLabel", LABEL, "Text.White.Left", fixed(8, 278), fixed(4, 22),
              strings=label("Color")),
        # The palette square; the code puts the palette into its looks.
        child("colorLocationLabel", LABEL, "SolidColor.AlmostTransparent", fixed(8, 256),
              fixed(30, 256)),
        # The marker is centred on the chosen colour, placed against the square.
        child("colorSelectionButton", BUTTON, marker,
              axis(position("colorLocationLabel", 0.0, 0, 0.5), extent("self", 0.0, 11)),
              axis(position("colorLocationLabel", 0.0, 0, 0.5), extent("self", 0.0, 11)),
              z=1, tab=-1),
        child("hueSlider", SLIDER, hue, fixed(269, 20), fixed(30, 256)),
        child("colorValueLabel", LABEL, LEFT_LABEL_SKIN, fixed(8, 80), fixed(296, 25),
              strings=label("Color #:")),
        child("colorValueTextBox", TEXT_BOX, TEXT_BOX_SKIN, fixed(92, 80), fixed(296, 25)),
    ])


def colour_picker(doc):
    """A caption, "#", the colour's number and a swatch that opens the palette."""
    palette_view(doc)
    looks = []
    for index, edge in enumerate(["SingleBlackBorder", "Border.Red.1px"] * 2 +
                                 ["SingleBlackBorder"] * 3):
        colour = "Red" if edge == "Border.Red.1px" else "Black"
        # The code paints the colour into the client rectangle.
        looks.append(doc.look(edge, doc.fill("AlmostTransparent"), (1, 1, 1, 1),
                              doc.frame(colour)))
    doc.control(SWATCH, SWATCH_SKIN, looks, [
        child("view", PALETTE, PALETTE_SKIN,
              axis(position("parent"), extent("self", 0.0, 294)),
              axis(position("parent", 0.0, 25), extent("self", 0.0, 329)),
              z=100, clip=False, visible=False),
    ])
    doc.control(LABEL, "PresetEditor.Label.Pound", [
        doc.look("PoundBar", doc.fill("Face"), (0, 0, 0, 0), doc.frame("Border"),
                 doc.text("Text", 0.5))])
    caption = doc.look("Picker", doc.fill("Transparent"),
                       text=doc.text("Text", 1.0, box=((0, 150), (0, None))))
    doc.control(PICKER, PICKER_SKIN, [caption], [
        # Sizes the number field to six digits of the font in use.
        child("SizingLabel", LABEL, LEFT_LABEL_SKIN,
              axis(position("client"), extent("self", 0.0, 0)),
              axis(position("client"), extent("self", 0.0, 0)), visible=False,
              font={"family": "Liberation Sans", "size": 9.0, "xOverflow": "expand"},
              strings=label("Wy")),
        child("poundAndColorLabel", LABEL, "PresetEditor.Label.Pound", fixed(156, 16),
              fixed(0, 25), strings=label("#")),
        child("textBox", TEXT_BOX, TEXT_BOX_SKIN,
              axis(position("poundAndColorLabel", 1.0), extent("~WID~SizingLabel", 2.7)),
              fixed(0, 25)),
        child("colorComboView", SWATCH, SWATCH_SKIN,
              axis(position("textBox", 1.0, 4), extent("self", 0.0, 40)),
              axis(position("client"), extent("~HGT~textBox", 1.0))),
    ])


def cc_selector(doc):
    doc.control(CC_SELECTOR, CC_SELECTOR_SKIN, [doc.look("Transparent", doc.fill("Transparent"))], [
        child("numericUpDown", NUMBER_BOX, NUMBER_BOX_SKIN, fixed(0, 64), fixed(0, 25)),
        child("label", LABEL, LEFT_LABEL_SKIN, fixed(72, 208), fixed(0, 25),
              strings=controller_names()),
    ])


def control_for(kind, name, extra, x, y):
    """The control of one editor row."""
    if kind == "combo":
        return child(name, COMBO_BOX, COMBO_SKIN, x, y, strings=rows(extra))
    if kind == "poly":
        return child(name, BUTTON, TOGGLE_SKIN, x, y, params=toggle(),
                     strings=strings(("LABEL", "Off"), ("LABEL_ON", "On"), ("LABEL_OFF", "Off")))
    if kind == "cc":
        return child(name, CC_SELECTOR, CC_SELECTOR_SKIN, x, y)
    raise ValueError(kind)


def editor(doc, cls, skin, title, rows_, routing_y, pickers):
    """An editor: a title, rows of caption and control, the three routing toggles on one row
    and the colour pickers below."""
    title_name, title_text = title
    children = [child(title_name, LABEL, TITLE_SKIN, fixed(16, 431), fixed(12, 32),
                      font={"sizeIsRelative": True, "size": 1.5, "style": 1},
                      strings=label(title_text))]
    for index, (caption_name, caption, name, kind, extra) in enumerate(rows_):
        y = FIRST_ROW + index * ROW_STEP
        children.append(child(caption_name, LABEL, CAPTION_SKIN, fixed(CAPTION_X, CAPTION_WIDTH),
                              fixed(y, ROW_HEIGHT), strings=label(caption)))
        children.append(control_for(kind, name, extra, fixed(CONTROL_X, WIDTHS[kind]),
                                    fixed(y, ROW_HEIGHT)))
    for x, (name, text) in zip(ROUTING_X, [("sendToMidiButton", "Send to MIDI"),
                                           ("sendToUSBButton", "Send to USB"),
                                           ("sendToCVButton", "Send to CV")]):
        children.append(child(name, BUTTON, TOGGLE_SKIN, fixed(x, ROUTING_SIZE[0]),
                              fixed(routing_y, ROUTING_SIZE[1]), params=toggle(),
                              strings=label(text)))
    for name, caption, y in pickers:
        children.append(child(name, PICKER, PICKER_SKIN, fixed(16, PICKER_SIZE[0]),
                              fixed(y, PICKER_SIZE[1]), strings=label(caption)))
    framed = doc.look("Editor", doc.fill("Face"), non_client=doc.frame("Border"))
    doc.control(cls, skin, [framed], children)
    return skin


_NOTE = ("midiNoteLabel", "Note:", "baseNoteComboBox", "combo", NOTES)
_ROOT_NOTE = ("midiNoteLabel", "Root Note:", "baseNoteComboBox", "combo", NOTES)
_OCTAVE = ("octaveLabel", "Octave:", "octaveComboBox", "combo", OCTAVES)
_BASE_OCTAVE = ("octaveLabel", "Base Octave:", "octaveComboBox", "combo", OCTAVES)
_CHANNEL = ("midiChannelLabel", "MIDI Channel:", "midiChannelComboBox", "combo", CHANNELS)
_POLY = ("polyOnOffLabel", "Poly AT On/Off:", "polyModeEnabledButton", "poly", None)

# Editor name, class, title, rows, routing row, pickers.
EDITORS = [
    ("padPanel", "VXEL.ParameterEditView.PadEditPanel", ("padNameLabel", "PAD %d"),
     [_NOTE, _OCTAVE, _CHANNEL, _POLY], 212,
     [("padOnColorPanel", "Pad On Color:", 260), ("padOffColorPanel", "Pad Off Color:", 296)]),
    ("faderPanel", "VXEL.ParameterEditView.FaderEditPanel", ("faderNameLabel", "FADER %d"),
     [("numCCsLabel", "Message Type:", "numCCsComboBox", "combo",
       ["Single (1 CC)", "Double (2 CC)"]),
      ("cc1Label", "CC 1:", "cc1CCSelector", "cc", None),
      ("cc2Label", "CC 2:", "cc2CCSelector", "cc", None),
      ("noteLabel", "Note:", "baseNoteComboBox", "combo", ["Off"] + NOTES),
      _OCTAVE, _CHANNEL,
      ("faderStyleLabel", "Fader Style:", "faderStyleComboBox", "combo", ["Volume", "Pan"])],
     320, [("faderColorPanel", "Fader Color:", 368), ("tipColorPanel", "Tip Color:", 404)]),
    ("drumGroupPanel", "VXEL.ParameterEditView.DrumGroupEditPanel",
     ("drumGroupNameLabel", "Drum Group %d"),
     [_ROOT_NOTE, _BASE_OCTAVE, _CHANNEL, _POLY], 212,
     [("padOnColorPanel", "Pad On Color:", 260), ("padOffColorPanel", "Pad Off Color:", 296)]),
    ("scaledKeyboardPanel", "VXEL.ParameterEditView.ScaledKeyboardGroupEditPanel",
     ("groupNameLabel", "Scaled Keyboard Group %d"),
     [_ROOT_NOTE, ("octaveLabel", "Root Octave:", "octaveComboBox", "combo", OCTAVES),
      ("labelScale", "Scale:", "comboBoxScale", "combo", SCALES), _CHANNEL,
      ("polyEnabledLabel", "Poly AT On/Off:", "polyModeEnabledButton", "poly", None)], 248,
     [("padOnColorPanel", "Pad On Color:", 296),
      ("padOffRootColorPanel", "Pad Off Root Color:", 332),
      ("padOffScaleColorPanel", "Pad Off Scale Color:", 368)]),
    ("chromaticKeyboardPanel", "VXEL.ParameterEditView.ChormaticKeyboardGroupEditPanel",
     ("groupNameLabel", "Chromatic Group %d"),
     [_ROOT_NOTE, _BASE_OCTAVE, _CHANNEL, _POLY], 212,
     [("padOnColorPanel", "Pad On Color:", 260),
      ("padOffRootColorPanel", "Pad Off Root Color:", 296),
      ("padOffScaleColorPanel", "Pad Off Scale Color:", 332)]),
]


def parameter_edit_view(doc):
    """The view holding the five editors at one place; only the pad editor starts shown."""
    colour_picker(doc)
    cc_selector(doc)
    children = []
    for name, cls, title, rows_, routing_y, pickers in EDITORS:
        skin = editor(doc, cls, cls + ".StandardDPI", title, rows_, routing_y, pickers)
        children.append(child(name, cls, skin, filling(), filling(),
                              visible=name == "padPanel"))
    skin = "VXEL.ParameterEditView.StandardDPI"
    doc.control("VXEL.ParameterEditView", skin,
                [doc.look("Transparent", doc.fill("Transparent"))], children)
    return skin
