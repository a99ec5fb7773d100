"""Small builders for the application descriptor: colours, parts, looks, control skins,
layouts, string tables and create parameters.

Every shared component is registered once under its name in a `Document`; asking for the same
component again returns the same name, so the modules that describe the screens can ask for
what they need without keeping track of what another module already defined.
"""

import sys

LANGUAGE = 9

# The palette, by role. Images drawn in white are tinted with these colours.
PALETTE = {
    "Background": "#1C2428FF",
    "BackgroundEnd": "#20161CFF",
    "MenuBar": "#14191CFF",
    "Face": "#2A3338FF",
    "FaceHover": "#333E44FF",
    "FacePressed": "#20282CFF",
    "Border": "#4A565DFF",
    "DarkFrame": "#0A0D0FFF",
    "HoverFrame": "#6A7780FF",
    "Text": "#E6E9EBFF",
    "TextDisabled": "#7D878DFF",
    "Accent": "#3FA7D6FF",
    "AccentHover": "#62B9E0FF",
    "AccentPressed": "#2F87B0FF",
    "ListBack": "#1A2024FF",
    "White": "#FFFFFFFF",
    "Black": "#000000FF",
    "Red": "#FF0000FF",
    "AlmostTransparent": "#FFFFFF01",
    "Transparent": "#FFFFFF00",
}


class Document:
    """The shared components and control skins of one descriptor document, in the order they
    were first asked for."""

    def __init__(self):
        self.colorizers = {}
        self.parts = {}
        self.non_client_lists = {}
        self.looks = {}
        self.controls = {}

    # ---- Components ----

    def _add(self, table, name, value):
        if name in table:
            if table[name] != value:
                raise ValueError("two different components named " + name)
        else:
            table[name] = value
        return name

    def colour(self, role):
        """A solid colorizer of a palette colour, named by its role."""
        return self._add(self.colorizers, role,
                         {"name": role, "type": "solid", "color": PALETTE[role]})

    def vertical_gradient(self, name, start_role, end_role):
        return self._add(self.colorizers, name, {
            "name": name,
            "type": "linearGradient",
            "color": PALETTE[start_role],
            "gradientEndColor": PALETTE[end_role],
            "gradientStartX": 0.0,
            "gradientStartY": 0.0,
            "gradientEndX": 0.0,
            "gradientEndY": 1.0,
        })

    def fill(self, role):
        """A one-pixel part of a palette colour, stretched over whatever it fills."""
        colorizer = self.colour(role)
        name = "Fill." + role
        return self._add(self.parts, name, {
            "name": name, "width": 1, "height": 1, "resize": "stretch", "colorizer": colorizer})

    def gradient_fill(self, name, start_role, end_role, height):
        """A vertical gradient drawn at `height` pixels and stretched: at that height every
        row shows the colour the gradient gives it."""
        colorizer = self.vertical_gradient(name, start_role, end_role)
        part = "Fill." + name
        return self._add(self.parts, part, {
            "name": part, "width": 1, "height": height, "resize": "stretch",
            "colorizer": colorizer})

    def image(self, file, cell_width, cell_height, cell=0, row=0, tint=None, resize="stretch"):
        """The area of one cell of an image strip; with `tint` the white glyph is recoloured."""
        stem = file[:-4] if file.endswith(".png") else file
        name = "Image.%s.%d.%d" % (stem, row, cell) + ("." + tint if tint else "")
        part = {
            "name": name,
            "width": cell_width,
            "height": cell_height,
            "resize": resize,
            "imageFile": file,
            "imageLocX": cell * cell_width,
            "imageLocY": row * cell_height,
        }
        if tint:
            part["colorizer"] = self.colour(tint)
        return self._add(self.parts, name, part)

    def frame(self, role, width=1):
        """A frame of `width` pixels around the edges of a look."""
        part = self.fill(role)
        name = "Frame.%s.%d" % (role, width)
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

    def docked(self, name, parts):
        """A non-client list of docked parts given as (part, offsets) pairs."""
        entries = []
        for part, offsets in parts:
            entry = {"name": part}
            entry.update(offsets)
            entries.append(entry)
        return self._add(self.non_client_lists, name, {"name": name, "parts": entries})

    def look(self, name, client, inset=(0, 0, 0, 0), non_client=None, text=None):
        """A look: the client part filling the look less `inset` (left, top, right, bottom,
        in pixels inwards), an optional non-client list drawn over it and an optional text."""
        left, top, right, bottom = inset
        look = {
            "name": name,
            "clientPart": {
                "name": client,
                "offsetLeft": left,
                "offsetTop": top,
                "offsetRight": -right,
                "offsetBottom": -bottom,
            },
        }
        if non_client:
            look["nonClientList"] = non_client
        if text:
            look["text"] = text
        return self._add(self.looks, name, look)

    def text(self, role, x_align=0.0, insets=(0, 0, 0, 0), box=None):
        """Where a look's label goes and in which colour: inside the look less `insets`
        (left, top, right, bottom), or in `box` ((x0, x1), (y0, y1)) pixel offsets from the
        look's left and top edges."""
        left, top, right, bottom = insets
        x_rel, x_abs = [0.0, 1.0], [left, -right]
        y_rel, y_abs = [0.0, 1.0], [top, -bottom]
        if box:
            (x0, x1), (y0, y1) = box
            if x1 is not None:
                x_rel, x_abs = [0.0, 0.0], [x0, x1]
            if y1 is not None:
                y_rel, y_abs = [0.0, 0.0], [y0, y1]
        return {
            "part": self.fill(role),
            "xAlignment": x_align,
            "xRelOffset": x_rel,
            "xAbsOffset": x_abs,
            "yAlignment": 0.5,
            "yRelOffset": y_rel,
            "yAbsOffset": y_abs,
        }

    # ---- Control skins ----

    def control(self, cls, skin, looks, children=None):
        """The control skin of (class, skin); children are listed in creation order and get
        their "lOrder" from their place unless they carry one."""
        key = (cls, skin)
        entry = {"class": cls, "skin": skin, "lookList": list(looks)}
        if children:
            entry["subControls"] = ordered(children)
        if key in self.controls:
            if self.controls[key] != entry:
                raise ValueError("two different control skins %s / %s" % key)
        else:
            self.controls[key] = entry
        return key

    def to_json(self, name, locales, skins):
        return {
            "version": 2,
            "name": name,
            "locales": locales,
            "colorizers": list(self.colorizers.values()),
            "parts": list(self.parts.values()),
            "nonClientLists": list(self.non_client_lists.values()),
            "looks": list(self.looks.values()),
            "controls": list(self.controls.values()),
            "skins": skins,
        }


# ---- Layouts ----

def position(reference="client", rel=0.0, offset=0, anchor=0.0, docked=False):
    return {"reference": reference, "relOffset": float(rel), "absOffset": offset,
            "anchor": float(anchor), "docked": docked}


def extent(reference="self", rel=0.0, offset=0):
    return {"reference": reference, "relOffset": float(rel), "absOffset": offset}


def axis(at, size, minimum=None, maximum=None):
    return {
        "position": at,
        "size": size,
        "minSize": minimum or extent(),
        "maxSize": maximum or extent(),
    }


def fixed(offset, length):
    """An axis at `offset` pixels in the parent's client area, `length` pixels long."""
    return axis(position("client", 0.0, offset), extent("self", 0.0, length))


def filling(start=0, end=0):
    """An axis from `start` pixels into the parent's client area to `end` pixels before its
    far edge."""
    return axis(position("client", 0.0, start), extent("client", 1.0, -end))


def child(name, cls, skin, x, y, z=0, l=None, tab=None, clip=True, visible=True,
          font=None, strings=None, params=None):
    """A child control. `x` and `y` are axes (see `fixed`, `filling`, `axis`); "lOrder"
    defaults to the child's place among its siblings and "tabStop" to its "lOrder"."""
    control = {
        "name": name,
        "class": cls,
        "skin": skin,
        "layout": {
            "clip": clip,
            "zOrder": z,
            "lOrder": l,
            "tabStop": tab,
            "visible": visible,
            "xPlacement": x,
            "yPlacement": y,
        },
    }
    if font:
        control["font"] = font
    if strings:
        control["stringTable"] = strings
    if params:
        control["createParams"] = params
    return control


def ordered(children):
    """Fills in the creation and tab orders the children left open, from their places."""
    result = []
    for index, control in enumerate(children):
        layout = control["layout"]
        if layout["lOrder"] is None:
            layout["lOrder"] = index
        if layout["tabStop"] is None:
            layout["tabStop"] = layout["lOrder"]
        result.append(control)
    return result


# ---- Texts and parameters ----

def entry(string_id, text, help_text=None):
    result = {"id": string_id}
    if help_text:
        result["help"] = help_text
    result["strings"] = [{"lcid": LANGUAGE, "text": text}]
    return result


def strings(*pairs, **texts):
    """A string table from (id, text) pairs and keyword texts, in the order given."""
    table = [entry(string_id, text) for string_id, text in pairs]
    table += [entry(string_id, text) for string_id, text in texts.items()]
    return table


def label(text, tooltip=None):
    pairs = [("LABEL", text)]
    if tooltip is not None:
        pairs.append(("TOOLTIP", tooltip))
    return strings(*pairs)


def rows(texts):
    """A combo box's rows: "ITEM.00", "ITEM.01", ... in the given order."""
    return strings(*[("ITEM.%02d" % index, text) for index, text in enumerate(texts)])


def toggle():
    """Create parameters of a button that turns itself on and off when clicked."""
    return [{"id": "AUTO_VALUE_SET", "type": "bool", "value": "True"}]


def not_focusable():
    return [{"id": "NOT_FOCUSABLE", "type": "bool", "value": "True"}]


def first_difference(old, new):
    """Where a committed output first differs from a generated one, for the --compare message."""
    old_lines, new_lines = old.splitlines(), new.splitlines()
    for number, (was, now) in enumerate(zip(old_lines, new_lines), start=1):
        if was != now:
            return "line %d: %r, generated %r" % (number, was.strip(), now.strip())
    return "%d lines, generated %d" % (len(old_lines), len(new_lines))


def run_generator(argv, usage, source, render, script):
    """The generators' command line: `[OUTPUT]` writes the output (default `source`),
    `--compare COMMITTED OUTPUT` also exits with 1 when COMMITTED differs, `-h`/`--help` prints
    `usage`. An option it does not know is never taken for the file to write."""
    arguments = argv[1:]
    committed = None
    if arguments[:1] == ["--compare"]:
        if len(arguments) != 3:
            sys.stderr.write(usage)
            return 2
        committed, arguments = arguments[1], arguments[2:]
    if arguments[:1] in (["-h"], ["--help"]):
        sys.stdout.write(usage)
        return 0
    if len(arguments) > 1 or any(argument.startswith("-") for argument in arguments):
        sys.stderr.write(usage)
        return 2
    target = arguments[0] if arguments else source
    text = render()
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)
    if committed is not None:
        with open(committed, encoding="utf-8") as old:
            was = old.read()
        if was != text:
            sys.stderr.write("%s is not what %s writes (%s): run the generator and commit its "
                             "output\n" % (committed, script, first_difference(was, text)))
            return 1
    return 0
