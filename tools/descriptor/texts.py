"""The texts of the descriptor: combo box rows, controller names, the application's messages,
hot keys and the main menu."""

from builders import entry, strings

NOTES = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"]
OCTAVES = [str(octave) for octave in range(-2, 9)]
CHANNELS = ["Channel %d" % channel for channel in range(1, 17)]
SLOTS = ["Ram"] + ["Project %d" % slot for slot in range(1, 25)]
# The code maps these rows to scale types by their place: keep the order.
SCALES = ["Major", "Melodic Minor", "Harmonic Minor", "Major Pentatonic", "Minor Pentatonic",
          "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aoelian", "Locrian", "Blues",
          "Flamenco", "Hungarian", "Whole Tone"]
CV_SOURCES = (["Pitch Last", "Pitch Low", "Pitch High", "Gate Last", "Gate Low", "Gate High",
               "Gate Legato", "Velocity Last", "Velocity Low", "Velocity High",
               "Velocity Legato", "Channel Aftertouch"]
              + ["CC %d" % cc for cc in range(16, 24)]
              + ["Fader %d" % fader for fader in range(1, 9)]
              + ["Drum Pad %d" % pad for pad in range(1, 17)]
              + ["None"])

_CONTROLLERS = {
    0: "Bank Select", 1: "Modulation", 2: "Breath Control", 4: "Foot Control",
    5: "Portamento Time", 6: "Data Entry MSB", 7: "Channel Volume", 8: "Balance", 10: "Pan",
    11: "Expression", 12: "Effects Controller 1", 13: "Effects Controller 2",
    32: "Bank Select LSB", 33: "Modulation LSB", 34: "Breath Control LSB",
    36: "Foot Control LSB", 37: "Portamento Time LSB", 38: "Data Entry LSB",
    39: "Channel Volume LSB", 40: "Balance LSB", 42: "Pan LSB", 43: "Expression LSB",
    64: "Sustain Pedal", 65: "Portamento", 66: "Sostenuto", 67: "Soft Pedal",
    68: "Legato Pedal", 69: "Hold 2", 70: "Sound Variation", 71: "Resonance",
    72: "Release Time", 73: "Attack Time", 74: "Cutoff Frequency", 84: "Portamento Control",
    88: "Hi-Res Velocity Prefix", 96: "Data Increment", 97: "Data Decrement", 98: "NRPN LSB",
    99: "NRPN MSB", 100: "RPN LSB", 101: "RPN MSB", 120: "All Sounds Off",
    121: "Reset All Controllers", 122: "Local Control On/Off", 123: "All Notes Off",
    124: "Omni Mode Off", 125: "Omni Mode On", 126: "Mono Mode On", 127: "Poly Mode On",
}
for _n in range(4):
    _CONTROLLERS[16 + _n] = "General Purpose %d" % (_n + 1)
    _CONTROLLERS[48 + _n] = "General Purpose %d LSB" % (_n + 1)
    _CONTROLLERS[80 + _n] = "General Purpose %d" % (_n + 5)
for _n in range(5):
    _CONTROLLERS[91 + _n] = "Effects %d Depth" % (_n + 1)


def controller_names():
    """The controller number selector's label table: entry n of the table sorted by id names
    controller n, so the table holds nothing but "TEXT.000" to "TEXT.127"."""
    return strings(*[("TEXT.%03d" % number, _CONTROLLERS.get(number, "Controller %d" % number))
                     for number in range(128)])


_NOT_COMPATIBLE = "Project file is not compatible with this version of the Project editor"
_NOT_CONNECTED = ("No TRX88 device was found.\n"
                  "Please turn on and connect your TRX88 and try again.")
_PORT_BUSY = ("The TRX88 device was found, but the MIDI ports could not be opened.\n"
              "Please close any applications that are using MIDI and try again.")
_FIRMWARE = ("The firmware version of your Tavik TRX88 needs to be updated. "
             "Visit the Tavik website for the latest firmware updates.")

# Ids as the code reads them, misspellings included.
APPLICATION_TEXTS = [
    ("CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_1", "TRX88 Project Editor (*."),
    ("CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_2", "|All Files (*.*)|*.*"),
    ("LOAD_PRESET_DIALOG_TITLE", "Select Project File"),
    ("SAVE_PRESET_DIALOG_TITLE", "Select Save Location"),
    ("LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_TEXT", "The user guide failed to open."),
    ("LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_CAPTION", "Open User Guide Failed"),
    ("SETTINGS_FILE_LOAD_CAPTION", "Project File Load"),
    ("SETTINGS_FILE_LOAD_OLDER_MESSAGE", _NOT_COMPATIBLE),
    ("SETTINGS_FILE_LOAD_NEWER_MESSAGE", _NOT_COMPATIBLE),
    ("SETTINGS_FILE_LOAD_CORRUPT_MESSAGE", _NOT_COMPATIBLE),
    ("SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE", _NOT_COMPATIBLE),
    ("SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE", _NOT_COMPATIBLE),
    ("LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION", "Retrieve Project"),
    ("LABEL_GET_PRESET_SUCEESS_MSGBOX_TEXT", "The Project has been successfully retrieved."),
    ("LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION", "Retrieve Project Error"),
    ("LABEL_GET_PRESET_FAILED_DEVICE_NOT_CONNECTED_ERROR_MSGBOX_TEXT", _NOT_CONNECTED),
    ("LABEL_GET_PRESET_FAILED_DEVICE_PORT_NOT_AVILABLE_ERROR_MSGBOX_TEXT", _PORT_BUSY),
    ("LABEL_GET_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT", _FIRMWARE),
    ("LABEL_GET_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
     "Error retrieving Project from device.  Connect controller and try again."),
    ("LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION", "Send Project Success"),
    ("LABEL_SEND_PRESET_SUCEESS_MSGBOX_TEXT", "Project has been sent successfully to the device."),
    ("LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION", "Send Project Error"),
    ("LABEL_SEND_PRESET_FAILED_DEVICE_NOT_CONNECTED_ERROR_MSGBOX_TEXT", _NOT_CONNECTED),
    ("LABEL_SEND_PRESET_FAILED_DEVICE_PORT_NOT_AVILABLE_ERROR_MSGBOX_TEXT", _PORT_BUSY),
    ("LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT", _FIRMWARE),
    ("LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
     "Error connecting to device. Verify your Tavik TRX88 is connected to the computer and "
     "try again."),
    ("LABEL_SEND_GLOBAL_SETTINGS_FAILED_ERROR_MSGBOX_CAPTION", "Send Global Settings Error"),
    ("LABEL_GET_GLOBAL_SETTINGS_FAILED_ERROR_MESSAGE_CAPTION", "Retrieve Global Settings Error"),
    # The settings Get: no controller to ask, or a request that could not be sent; a request
    # the controller never answered.
    ("LABEL_GET_GLOBAL_SETTINGS_FAILED_MIDI_ERROR_MSGBOX_TEXT",
     "Error retrieving Global Settings from device. Connect controller and try again."),
    ("LABEL_GET_GLOBAL_SETTINGS_NO_REPLY_ERROR_MSGBOX_TEXT",
     "The controller did not answer the request for its Global Settings; the settings shown are "
     "unchanged. Connect controller and try again."),
    # Opened in the browser: only http, https and mailto addresses are opened.
    ("URL_SUPPORT", "https://support.example.com/trx88"),
    ("LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION", "Save Project Error"),
    ("LABEL_SAVE_PRESET_FAILED_MSGBOX_TEXT", "The file could not be saved."),
]

HOT_KEYS = [
    ("GHK.NID_EDIT_DELETE_REQ", "VKEY_DELETE", "Delete the selection"),
    ("GHK_WIN.NID_EDIT_COPY_REQ", "Ctrl+VKEY_C", "Copy"),
    ("GHK_WIN.NID_EDIT_CUT_REQ", "Ctrl+VKEY_X", "Cut"),
    ("GHK_WIN.NID_EDIT_PASTE_REQ", "Ctrl+VKEY_V", "Paste"),
    ("GHK_WIN.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", "Ctrl+VKEY_O", "Open a project"),
    ("GHK_WIN.NID_MENU_FILE_SAVE_PRESET_TO_FILE", "Ctrl+VKEY_S", "Save the project"),
]


def skin_strings():
    """The application skin's table: hot keys, then the application's messages."""
    table = [entry(string_id, text, help_text) for string_id, text, help_text in HOT_KEYS]
    table += [entry(string_id, text) for string_id, text in APPLICATION_TEXTS]
    return table


# The main menu: titles, then each title's rows as (command, "label | hint"); "-" is a
# separator.
MENUS = [
    ("File", [
        ("NID_MENU_FILE_SEND_PRESET_TO_DEVICE",
         "Send Project | Send this Project to the controller."),
        ("NID_MENU_FILE_GET_PRESET_FROM_DEVICE", "Get Project | Get Project from the controller"),
        ("-", "-"),
        ("NID_MENU_FILE_LOAD_PRESET_FROM_FILE", "Open Project | Open Project from disk."),
        ("NID_MENU_FILE_SAVE_PRESET_TO_FILE", "Save Project | Save Project to disk"),
        ("-", "-"),
        ("NID_MENU_FILE_SHOW_GLOBAL_SETTINGS_DIALOG", "Global Settings | Global Settings"),
        ("-", "-"),
        ("NID_MENU_FILE_EXIT_REQ", "Exit| Exit TRX88 Project Editor"),
    ]),
    ("Help", [
        ("NID_MENU_HELP_ABOUT_REQ", "About"),
    ]),
]


def menu_strings():
    pairs = [("MENU_LABEL.%02d" % index, title) for index, (title, _) in enumerate(MENUS)]
    for index, (_, items) in enumerate(MENUS):
        pairs += [("CONTEXT_MENU%d.%02d.%s" % (index, row, command), text)
                  for row, (command, text) in enumerate(items)]
    return strings(*pairs)
