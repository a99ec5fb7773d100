"""The dialogs: get and send a project, the global device settings and the about box.

A dialog's "LABEL" is its window's title; its looks carry no text. Each is centred on the main
window, and the global settings take the height of their open sections."""

from builders import axis, child, extent, fixed, label, position, rows, toggle
from skins import (BUTTON, CAPTION_SKIN, CENTRE_LABEL_SKIN, COMBO_BOX, COMBO_SKIN,
                   DIALOG_BUTTON_SKIN, LABEL, TITLE_SKIN, TOGGLE_SKIN, WRAPPING_LABEL_SKIN)
from texts import CHANNELS, CV_SOURCES, SLOTS


def dialog_look(doc):
    return doc.look("Dialog", doc.gradient_fill("DialogBackground", "Background",
                                                "BackgroundEnd", 606))


def centred(width, height, minimum=None, maximum=None):
    """A dialog's placement: centred on the main window's client area."""
    def along(size, low, high):
        return axis(position("client", 0.5, 0, 0.5), size, low, high)
    low = minimum or (None, None)
    high = maximum or (None, None)
    return (along(width, low[0], high[0]), along(height, low[1], high[1]))


def dialog(name, cls, skin, title, width, height, minimum=None, maximum=None):
    x, y = centred(extent("self", 0.0, width), extent("self", 0.0, height), minimum, maximum)
    return child(name, cls, skin, x, y, strings=label(title))


def transfer_dialog(doc, name, cls, title, header, action, action_text):
    """Get or send a project: the slot to use and the action."""
    slot_skin = "PresetEditor.Panel.PresetSlot.StandardDPI"
    doc.control("PresetEditor.Panel.PresetSlot", slot_skin,
                [doc.look("Transparent", doc.fill("Transparent"))], [
        child("presetSlotLabel", LABEL, CAPTION_SKIN, fixed(0, 110), fixed(0, 28),
              strings=label("Project Slot:")),
        child("comboBox", COMBO_BOX, COMBO_SKIN, fixed(118, 210), fixed(0, 28),
              strings=rows(SLOTS)),
    ])
    skin = cls + ".StandardDPI"
    doc.control(cls, skin, [dialog_look(doc)], [
        child("headerLabel", LABEL, TITLE_SKIN, fixed(16, 328), fixed(12, 28),
              font={"sizeIsRelative": True, "size": 1.3, "style": 1}, strings=label(header)),
        child("presetSlot", "PresetEditor.Panel.PresetSlot", slot_skin, fixed(16, 328),
              fixed(56, 28)),
        child(action, BUTTON, DIALOG_BUTTON_SKIN, fixed(100, 120), fixed(120, 32),
              strings=label(action_text)),
        child("buttonCancel", BUTTON, DIALOG_BUTTON_SKIN, fixed(228, 116), fixed(120, 32),
              strings=label("Cancel")),
    ])
    return dialog(name, cls, skin, title, 360, 176)


GLOBAL = "VXEL.GlobalSettings."
SECTION_HEIGHT = 136
# The settings of one row each: name, class, caption, rows and top.
SETTINGS = [
    ("currentMode", GLOBAL + "CurrentMode", "Current Mode:", ["Live Mode", "Standalone Mode"], 16),
    ("syncSource", GLOBAL + "SyncSource", "Sync Source:", ["Internal", "USB", "DIN"], 50),
    ("syncDestinations", GLOBAL + "SyncDestinations", "Sync Destinations:", None, 84),
    ("ledBrightness", GLOBAL + "LEDBrightness", "LED Brightness:",
     ["25 %", "50 %", "75 %", "100 %"], 118),
    ("velocityCurvePanel", "VXEL.VelocityCurvePanel", "Pad Sensitivity:",
     ["Low", "Default", "High"], 152),
]


def setting_row(doc, cls, caption, items):
    skin = cls + ".StandardDPI"
    children = [child("label", LABEL, CAPTION_SKIN, fixed(0, 200), fixed(0, 28),
                      strings=label(caption))]
    if items is None:
        children += [
            child("sendToMIDIButton", BUTTON, TOGGLE_SKIN, fixed(210, 130), fixed(0, 28),
                  params=toggle(), strings=label("Send to MIDI")),
            child("sendToUSBButton", BUTTON, TOGGLE_SKIN, fixed(350, 130), fixed(0, 28),
                  params=toggle(), strings=label("Send to USB")),
        ]
    else:
        children.append(child("comboBox", COMBO_BOX, COMBO_SKIN, fixed(210, 200), fixed(0, 28),
                              strings=rows(items)))
    doc.control(cls, skin, [doc.look("Transparent", doc.fill("Transparent"))], children)
    return skin


def section(height_reference, gap):
    """The vertical placement of a section that opens and closes below a sibling: its open
    height is its size and its maximum, and it may close down to nothing."""
    return axis(position(height_reference, 1.0, gap), extent("self", 0.0, SECTION_HEIGHT),
                extent("self", 0.0, 0), extent("self", 0.0, SECTION_HEIGHT))


def cv_sources(doc):
    row = GLOBAL + "CVSources.CVSource"
    row_skin = row + ".StandardDPI"
    doc.control(row, row_skin, [doc.look("Transparent", doc.fill("Transparent"))], [
        child("label", LABEL, CAPTION_SKIN, fixed(0, 50), fixed(0, 28), strings=label("CV %d:")),
        child("sourceComboBox", COMBO_BOX, COMBO_SKIN, fixed(56, 180), fixed(0, 28),
              strings=rows(CV_SOURCES)),
        child("channelComboBox", COMBO_BOX, COMBO_SKIN, fixed(242, 118), fixed(0, 28),
              strings=rows(CHANNELS)),
    ])
    sources = [child("cvSource%d" % number, row, row_skin,
                     fixed(0 if number <= 4 else 368, 360), fixed(((number - 1) % 4) * 34, 28))
               for number in range(1, 9)]
    skin = GLOBAL + "CVSources.StandardDPI"
    doc.control(GLOBAL + "CVSources", skin, [doc.look("Transparent", doc.fill("Transparent"))],
                sources)
    return skin


def drum_notes(doc):
    row = GLOBAL + "DrumNotes.DrumNote"
    row_skin = row + ".StandardDPI"
    # The code fills the note list.
    doc.control(row, row_skin, [doc.look("Transparent", doc.fill("Transparent"))], [
        child("label", LABEL, CAPTION_SKIN, fixed(0, 64), fixed(0, 28),
              strings=label("Drum %d:")),
        child("comboBox", COMBO_BOX, COMBO_SKIN, fixed(68, 108), fixed(0, 28)),
    ])
    # The code takes the rows in drawing order: drum n is drawn n-th.
    notes = [child("drum%dNote" % number, row, row_skin,
                   fixed(((number - 1) // 4) * 182, 176), fixed(((number - 1) % 4) * 34, 28),
                   z=number)
             for number in range(1, 17)]
    skin = GLOBAL + "DrumNotes.StandardDPI"
    doc.control(GLOBAL + "DrumNotes", skin, [doc.look("Transparent", doc.fill("Transparent"))],
                notes)
    return skin


def global_settings(doc):
    cls = "VXEL.GlobalSettingsDialog"
    skin = cls + ".StandardDPI"
    children = []
    for name, row_cls, caption, items, y in SETTINGS:
        children.append(child(name, row_cls, setting_row(doc, row_cls, caption, items),
                              fixed(16, 728), fixed(y, 28)))
    buttons_y = axis(position("drumNotes", 1.0, 16), extent("self", 0.0, 30))
    children += [
        child("showCVSettingsButton", BUTTON, TOGGLE_SKIN, fixed(16, 728), fixed(196, 28),
              params=toggle(), strings=label("CV Settings")),
        child("cvSources", GLOBAL + "CVSources", cv_sources(doc), fixed(16, 728),
              section("showCVSettingsButton", 6)),
        child("showDrumSettingsButton", BUTTON, TOGGLE_SKIN, fixed(16, 728),
              axis(position("cvSources", 1.0, 8), extent("self", 0.0, 28)), params=toggle(),
              strings=label("Step Sequencer Drum Note Assignments")),
        child("drumNotes", GLOBAL + "DrumNotes", drum_notes(doc), fixed(16, 728),
              section("showDrumSettingsButton", 6)),
        child("buttonLoad", BUTTON, DIALOG_BUTTON_SKIN, fixed(16, 100), buttons_y,
              strings=label("Load")),
        child("buttonSave", BUTTON, DIALOG_BUTTON_SKIN, fixed(124, 100), buttons_y,
              strings=label("Save")),
        child("buttonGet", BUTTON, DIALOG_BUTTON_SKIN, fixed(536, 100), buttons_y,
              strings=label("Get")),
        child("buttonSend", BUTTON, DIALOG_BUTTON_SKIN, fixed(644, 100), buttons_y,
              strings=label("Send")),
        # Wired by the dialog; the window's close box closes it.
        child("buttonOK", BUTTON, DIALOG_BUTTON_SKIN, fixed(0, 1), fixed(0, 1), visible=False,
              strings=label("Send")),
        child("buttonCancel", BUTTON, DIALOG_BUTTON_SKIN, fixed(0, 1), fixed(0, 1),
              visible=False, strings=label("Cancel")),
    ]
    doc.control(cls, skin, [dialog_look(doc)], children)
    # The height follows the open sections: the children's extent and a margin below.
    fit = extent("children", 1.0, 16)
    return dialog("globalSettingsDialog", cls, skin, "Global Device Settings", 760, 0,
                  minimum=(None, fit), maximum=(None, fit))


def about(doc):
    cls = "PresetEditor.DialogAbout"
    skin = cls + ".StandardDPI"
    for kind, file, height in (("Company", "about_company_logo.png", 90),
                               ("Product", "about_product_logo.png", 60)):
        doc.control(LABEL, "PresetEditor.Label.%sLogo" % kind,
                    [doc.look(kind + "Logo", doc.fill("Transparent"),
                              non_client=doc.docked(kind + "Logo",
                                                    [(doc.image(file, 380, height), {})]))])
    doc.control(BUTTON, "PresetEditor.Button.Support",
                [doc.look("SolidColor.AlmostTransparent", doc.fill("AlmostTransparent"))] * 14)
    doc.control(cls, skin, [dialog_look(doc)], [
        child("companyLogo", LABEL, "PresetEditor.Label.CompanyLogo", fixed(20, 380),
              fixed(16, 90)),
        child("productLogo", LABEL, "PresetEditor.Label.ProductLogo", fixed(20, 380),
              fixed(112, 60)),
        child("labelProduct", LABEL, CENTRE_LABEL_SKIN, fixed(20, 380), fixed(184, 22),
              strings=label("TRX88 Project Editor")),
        child("labelCopyright", LABEL, WRAPPING_LABEL_SKIN, fixed(20, 380), fixed(210, 40),
              font={"xOverflow": "wrap"}, strings=label("")),
        # OK first: the dialog opens with the focus on it, so that Return closes it. The
        # support button draws nothing of its own, not even a focus frame.
        child("buttonOK", BUTTON, DIALOG_BUTTON_SKIN, fixed(300, 100), fixed(252, 28),
              strings=label("OK")),
        # Over the company logo: a click opens the support page.
        child("buttonSupport", BUTTON, "PresetEditor.Button.Support", fixed(20, 380),
              fixed(16, 90), z=1),
    ])
    return dialog("dialogAbout", cls, skin, "About Tavik TRX88 Project Editor", 420, 290)


def all_dialogs(doc):
    return [
        transfer_dialog(doc, "getPresetDialog", "VXEL.GetPresetDialog", "Get Project",
                        "Get Project From Device", "getButton", "Get Project"),
        transfer_dialog(doc, "sendPresetDialog", "VXEL.SendPresetDialog", "Send Project",
                        "Send Project To Device", "send", "Send Project"),
        global_settings(doc),
        about(doc),
    ]
