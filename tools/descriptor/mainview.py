"""The main window: the menu bar over the device view with the fader strip, the pad grid, the
preset labels and the editors' view; the group buttons and the droppers made on a drag."""

from builders import axis, child, extent, filling, fixed, label, position
from skins import (BUTTON, BUTTON_STATES, LABEL, MAIN_MENU, MENU_BAR_SKIN, TEXT_BUTTON_SKIN)
from texts import menu_strings

MAIN_WIDTH, MAIN_HEIGHT = 1190, 725
MENU_HEIGHT = 24

PAD = 46
# Pad columns and rows (row 0 at the bottom) in the pad panel; a 4-pixel margin around them.
COLUMNS = [4 + round(column * 377 / 7) for column in range(8)]
ROWS = [4 + (7 - row) * 54 for row in range(8)]
PADS_SIZE = (431, 432)
CENTRE_PADS = {36: 1, 37: 2, 28: 3, 29: 4}

FADER = (46, 95)
# Fader buttons in the strip: two pairs at each end, above each other.
FADERS = [(0, 60), (54, 60), (0, 277), (54, 277), (579, 60), (633, 60), (579, 277), (633, 277)]

PAD_SKIN = "PresetEditor.PadButton.StandardDPI"
FADER_SKIN = "PresetEditor.FaderButton.StandardDPI"


def sprite_looks(doc, prefix, file, width, height, row=0):
    """Fourteen button looks, one per cell of a sprite row."""
    looks = []
    for index in range(14):
        state = BUTTON_STATES[index % 7]
        name = "%s.%s%s" % (prefix, "On" if index >= 7 else "Off", state)
        looks.append(doc.look(name, doc.image(file, width, height, index, row)))
    return looks


def group_looks(doc, prefix, file, width, height, band):
    """A group button's looks from its three cells: off, hover and on (pressed shows on); the
    caption goes into the band along the image's bottom edge."""
    caption = doc.text("Text", 0.5, box=((4, width - 4), (height - band, height)))
    looks = []
    for index in range(14):
        state = BUTTON_STATES[index % 7]
        cell = 2 if index >= 7 or "Pressed" in state else 1 if "Hover" in state else 0
        name = "%s.%s%s" % (prefix, "On" if index >= 7 else "Off", state)
        looks.append(doc.look(name, doc.image(file, width, height, cell), text=caption))
    return looks


def pads_panel(doc):
    doc.control(BUTTON, PAD_SKIN, sprite_looks(doc, "Pad", "pad_button_states.png", PAD, PAD))
    for number, row in sorted(CENTRE_PADS.items()):
        doc.control(BUTTON, "PresetEditor.CenterPad%dButton.3x" % row,
                    sprite_looks(doc, "CenterPad%d" % row, "center_pad_marks.png", PAD, PAD,
                                 row - 1))
    pads = []
    for number in range(1, 65):
        place = number - 1
        skin = PAD_SKIN
        if number in CENTRE_PADS:
            skin = "PresetEditor.CenterPad%dButton.3x" % CENTRE_PADS[number]
        pads.append(child("pad%d" % number, BUTTON, skin,
                          fixed(COLUMNS[place % 8], PAD), fixed(ROWS[place // 8], PAD),
                          z=number, l=place, tab=place))
    skin = "VXEL.CustomPadsPanel.StandardDPI"
    doc.control("VXEL.CustomPadsPanel", skin, [doc.look("Transparent", doc.fill("Transparent"))],
                pads)
    return skin


def faders_panel(doc):
    doc.control(BUTTON, FADER_SKIN,
                sprite_looks(doc, "Fader", "fader_button_states.png", FADER[0], FADER[1]))
    faders = [child("fader%dButton" % number, BUTTON, FADER_SKIN,
                    fixed(x, FADER[0]), fixed(y, FADER[1]), z=number, l=number, tab=number)
              for number, (x, y) in enumerate(FADERS, start=1)]
    skin = "VXEL.CustomFadersPanel.StandardDPI"
    doc.control("VXEL.CustomFadersPanel", skin,
                [doc.look("Transparent", doc.fill("Transparent"))], faders)
    return skin


# The preset labels: name, caption, tool tip, thumbnail and its size.
PRESETS = [
    ("chromaticKeyboardLabel", "CHROMATIC KEYBOARD",
     "Drag and drop onto pads to set up a Chromatic Keyboard Preset",
     "preset_thumb_chromatic.png", (203, 48), "Chromatic"),
    ("scaledKeyboardLabel", "SCALE KEYBOARD",
     "Drag and drop onto pads to set up a Scaled Keyboard Preset",
     "preset_thumb_scale.png", (203, 22), "Scale"),
    ("drumPadLabel", "DRUM PADS",
     "Drag and drop onto pads to set up a Drum Pad Preset",
     "preset_thumb_drum.png", (120, 120), "Drum"),
]
PRESET_SIZE = (217, 191)
CAPTION_BAND = (8, 30)


def presets_panel(doc):
    children = []
    for index, (name, caption, tip, file, (width, height), kind) in enumerate(PRESETS):
        # The thumbnail is centred across and in the room below the caption band.
        below = CAPTION_BAND[1] + (PRESET_SIZE[1] - CAPTION_BAND[1] - height) // 2
        thumb = doc.docked("PresetThumb." + kind,
                           [(doc.image(file, width, height), {"offsetTop": below})])
        skin = "PresetEditor.PresetLabel." + kind
        text = doc.text("Text", 0.5, box=((0, None), CAPTION_BAND))
        doc.control(LABEL, skin, [doc.look("PresetLabel." + kind, doc.fill("Face"), (0, 0, 0, 0),
                                           thumb, text)])
        children.append(child(name, LABEL, skin, fixed(index * 231, PRESET_SIZE[0]),
                              fixed(0, PRESET_SIZE[1]), strings=label(caption, tip)))
    skin = "VXEL.PadPresetsPanel.StandardDPI"
    doc.control("VXEL.PadPresetsPanel", skin,
                [doc.look("Transparent", doc.fill("Transparent"))], children)
    return skin


def device_view(doc, editors_skin):
    skin = "PresetEditor.MainControl.DeviceView.StandardDPI"
    background = doc.look("MainBackground",
                          doc.gradient_fill("Background", "Background", "BackgroundEnd",
                                            MAIN_HEIGHT))
    doc.control("PresetEditor.MainControl.DeviceView", skin, [background], [
        child("showPadColorsOffButton", BUTTON, TEXT_BUTTON_SKIN, fixed(140, 140), fixed(36, 26),
              strings=label("Show Off Colors")),
        child("showPadColorsOnButton", BUTTON, TEXT_BUTTON_SKIN, fixed(288, 140), fixed(36, 26),
              strings=label("Show On Colors")),
        child("customFadersPanel", "VXEL.CustomFadersPanel", faders_panel(doc),
              fixed(16, 679), fixed(74, 432), z=1),
        child("customPadsPanel", "VXEL.CustomPadsPanel", pads_panel(doc),
              fixed(140, PADS_SIZE[0]), fixed(74, PADS_SIZE[1]), z=2),
        child("padPresetsPanel", "VXEL.PadPresetsPanel", presets_panel(doc),
              fixed(16, 679), axis(position("client", 0.0, 522), extent("client", 1.0, -12))),
        child("parameterEditView", "VXEL.ParameterEditView", editors_skin,
              axis(position("client", 0.0, 711), extent("client", 1.0, -16)),
              axis(position("client", 0.0, 36), extent("client", 1.0, -12))),
    ])
    return skin


def main_control(doc, editors_skin):
    skin = "PresetEditor.MainControl.Main"
    background = doc.look("MainBackground",
                          doc.gradient_fill("Background", "Background", "BackgroundEnd",
                                            MAIN_HEIGHT))
    doc.control("PresetEditor.MainControl", skin, [background], [
        # The device view looks the menu bar up while it is made: the bar comes first.
        child("mainMenu", MAIN_MENU, MENU_BAR_SKIN, filling(),
              axis(position("client"), extent("self", 0.0, MENU_HEIGHT),
                   extent("children", 1.0, 0)),
              z=10, l=0, strings=menu_strings()),
        child("viewDevice", "PresetEditor.MainControl.DeviceView", device_view(doc, editors_skin),
              filling(), filling(), z=0, l=1),
    ])
    limit = [extent("self", 0.0, MAIN_WIDTH), extent("self", 0.0, MAIN_HEIGHT)]
    # Equal minimum and maximum sizes: the main window keeps its size.
    return child("mainControl", "PresetEditor.MainControl", skin,
                 axis(position("client"), limit[0], limit[0], limit[0]),
                 axis(position("client"), limit[1], limit[1], limit[1]),
                 strings=[{"id": "LABEL", "help": "The main window's title: the company name",
                           "strings": [{"lcid": 9, "text": "Tavik"}]}])


# Group buttons: top-level name, skin, image, cell size, caption, look names, height of the
# image's caption band.
GROUPS = [
    ("padPresetDrumPadButton", "PresetEditor.PresetButton.DrumPad", "group_drum.png",
     (208, 208), "DRUM GROUP", "GroupDrum", 16),
    ("padPresetScaledKeyboardButton", "PresetEditor.PresetButton.ScaleGroup", "group_scale.png",
     (423, 47), "SCALE GROUP", "GroupScale", 12),
    ("padPresetChromaticKeyboardButton", "PresetEditor.PresetButton.ChromaticKeyboard",
     "group_chromatic.png", (425, 100), "CHROMATIC GROUP", "GroupChromatic", 12),
]

# Droppers: top-level name, skin (the scaled one is spelt as the code asks for it), image and
# its size, the size it is drawn at.
DROPPERS = [
    ("chromaticKeyboardDropper", "Framework.Dropper.ChromaticKeyboardDropper",
     "chromatic_dragdrop_3x.png", (1269, 300), (423, 100)),
    ("scaledKeyboardDropper", "Framwork.Dropper.ScaledKeyboard",
     "scale_drag_drop_3x.png", (1269, 138), (423, 46)),
    ("drumPadDropper", "Framework.Dropper.DrumPadDropper",
     "drum_dragdrop_3x.png", (624, 624), (208, 208)),
]


def drag_controls(doc):
    """The top-level controls made while presets are dragged and dropped on the pads."""
    result = []
    for name, skin, file, (width, height), caption, prefix, band in GROUPS:
        doc.control(BUTTON, skin, group_looks(doc, prefix, file, width, height, band))
        size = extent("self", 0.0, width), extent("self", 0.0, height)
        # Placed by code on its anchor pad.
        result.append(child(name, BUTTON, skin,
                            axis(position("parent"), size[0], size[0], size[0]),
                            axis(position("parent"), size[1], size[1], size[1]),
                            z=99, l=99, tab=99, font={"sizeIsRelative": True, "size": 0.8},
                            strings=label(caption, caption)))
    for name, skin, file, (width, height), (shown_width, shown_height) in DROPPERS:
        doc.control("Framework.Dropper", skin,
                    [doc.look("Dropper." + name, doc.image(file, width, height))])
        # Held by its lower left corner once the pointer moves.
        result.append(child(name, "Framework.Dropper", skin,
                            axis(position("parent"), extent("self", 0.0, shown_width)),
                            axis(position("parent"), extent("self", 0.0, shown_height)),
                            z=500, clip=False, visible=False, tab=-1))
    return result
