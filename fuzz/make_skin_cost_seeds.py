#!/usr/bin/env python3
"""Writes the inputs of the skin_tree_cost fuzz target: skin trees whose cost to load and to make
grows faster than their bytes where the framework walks or copies a part once for each control,
document name or element that reaches it, or measures a text once for each control or character,
trees whose images, parts or windows are large for their bytes (in JSON and as XML skins), trees
just under each bound of the framework, and normal trees.

    make_skin_cost_seeds.py [--full] FOLDER

Without --full, each tree is scaled down to a seed (under 100 KB) that still shows the growth;
with --full, each is written at the size the figures of the load were measured at (up to about
10 MB). An input is the target's framing: documents, each after a line "=== <path>" naming its
file in the tree; text before the first such line is AppSkins/Application.dsc. Run the target's
replay program on one file to load and make it:

    ZR_SKIN_COST_REPORT=1 ZR_SKIN_COST_NO_LIMIT=1 /usr/bin/time -v replay_skin_tree_cost FILE
"""
import json
import os
import struct
import sys
import zlib

PANEL = "Framework.Panel"


def placement(size):
    return {
        "position": {"reference": "client", "relOffset": 0, "absOffset": 0, "anchor": 0, "docked": False},
        "size": {"reference": "self", "relOffset": 0, "absOffset": size},
        "minSize": {"reference": "self", "relOffset": 0, "absOffset": 0},
        "maxSize": {"reference": "self", "relOffset": 0, "absOffset": 0},
    }


LAYOUT = {"clip": True, "zOrder": 0, "lOrder": 0, "tabStop": 0, "visible": True,
          "xPlacement": placement(20), "yPlacement": placement(10)}


def sub(name, skin, cls=PANEL, deferred=False, strings=None, storage=None, font=None, layout=None):
    entry = {"name": name, "class": cls, "skin": skin, "layout": layout or LAYOUT}
    if font:
        entry["font"] = font
    if deferred:
        entry["createParams"] = [{"id": "DEFER_CREATE", "type": "bool", "value": "true"}]
    if strings:
        entry["stringTable"] = strings
    if storage:
        entry["storage"] = storage
    return entry


def string_table(count):
    return [{"id": "S%d" % i, "strings": [{"lcid": 9, "text": "t"}]} for i in range(count)]


# The shared components every tree below names: a part, a look and a list of non-client parts.
def components(non_client_parts=1, extra_lists=None):
    lists = [{"name": "Edge", "parts": [{"name": "Fill"}] * non_client_parts}]
    lists += extra_lists or []
    looks = [{"name": "Plain", "clientPart": {"name": "Fill", "offsetLeft": 0, "offsetTop": 0,
                                              "offsetRight": 0, "offsetBottom": 0}},
             {"name": "Framed", "clientPart": {"name": "Fill", "offsetLeft": 0, "offsetTop": 0,
                                               "offsetRight": 0, "offsetBottom": 0},
              "nonClientList": "Edge"}]
    return {
        "colorizers": [{"name": "Red", "type": "solid", "color": "#FF0000FF"}],
        "parts": [{"name": "Fill", "width": 4, "height": 4, "resize": "stretch", "colorizer": "Red"}],
        "nonClientLists": lists,
        "looks": looks,
    }


def application(controls, top, non_client_parts=1, skins=None):
    document = {"version": 2, "name": "Cost", "locales": [9]}
    document.update(components(non_client_parts))
    document["controls"] = controls
    document["skins"] = skins if skins is not None else [{"name": "Default", "subControls": top}]
    return dump(document)


def dump(value):
    return json.dumps(value, separators=(",", ":"))


def control(skin, looks, subs=None, cls=PANEL):
    element = {"class": cls, "skin": skin, "lookList": looks}
    if subs:
        element["subControls"] = subs
    return element


def tree3x9(deepest_looks, deepest_subs=None, deepest_strings=None):
    """Skins L0..L8, each of three children of the next: 6,561 of its 9,841 controls are L8's."""
    controls = []
    for level in range(8):
        strings = string_table(deepest_strings) if deepest_strings and level == 7 else None
        controls.append(control("L%d" % level, ["Plain"],
                                [sub("c%d" % i, "L%d" % (level + 1), strings=strings) for i in range(3)]))
    controls.append(control("L8", deepest_looks, deepest_subs))
    return controls, [sub("main", "L0")]


def shape_deep_looks(n):
    controls, top = tree3x9(["Plain"] * n)
    return application(controls, top)


def shape_deep_non_client(n):
    controls, top = tree3x9(["Framed"] * 10)
    return application(controls, top, non_client_parts=n)


def shape_deep_one_look_parts(n):
    controls, top = tree3x9(["Framed"])
    return application(controls, top, non_client_parts=n)


def shape_deep_strings(n):
    controls, top = tree3x9(["Plain"], deepest_strings=n)
    return application(controls, top)


def shape_plain_children(children, parts):
    controls = [control("Many", ["Plain"], [sub("c%d" % i, "Leaf") for i in range(children)]),
                control("Leaf", ["Framed"])]
    return application(controls, [sub("main", "Many")], non_client_parts=parts)


def shape_deferred_never_made(n):
    controls, top = tree3x9(["Plain"], deepest_subs=[sub("d%d" % i, "Leaf", deferred=True) for i in range(n)])
    controls.append(control("Leaf", ["Plain"]))
    return application(controls, top)


def shape_same_name_pages(pages, page_width):
    """A tab control whose deferred pages all have one name: the first a single control, the
    others a panel of page_width x page_width controls."""
    controls = [
        control("Tabs", ["Plain"], [sub("buttonHolder", "Buttons"), sub("pageHolder", "Pages")],
                cls="Framework.TabControl"),
        control("Buttons", ["Plain"], [sub("page", "Tab", cls="Framework.Button")]),
        control("Tab", ["Plain"], cls="Framework.Button"),
        control("Pages", ["Plain"], [sub("page", "Single" if i == 0 else "Big", deferred=True)
                                     for i in range(pages)]),
        control("Single", ["Plain"]),
        control("Big", ["Plain"], [sub("r%d" % i, "Row") for i in range(page_width)]),
        control("Row", ["Plain"], [sub("c%d" % i, "Single") for i in range(page_width)]),
    ]
    return application(controls, [sub("main", "Tabs", cls="Framework.TabControl")])


def app_skin_document(controls_count):
    """An application skin document of one window of that many plain children."""
    document = components()
    document["controls"] = [control("Wide", ["Plain"], [sub("c%d" % i, "Leaf") for i in range(controls_count)]),
                            control("Leaf", ["Plain"])]
    document["subControls"] = [sub("main", "Wide")]
    return dump(document)


def shape_app_skin_named_often(document_controls, names):
    skins = [{"name": "Shared"} for _ in range(names)]
    return frame([("AppSkins/Application.dsc", application([], [], skins=skins)),
                  ("AppSkins/Shared.appskin", app_skin_document(document_controls))])


def failing_control_document(children):
    """A control document that fails at its end, after many children were read."""
    document = components()
    document["lookList"] = ["Plain"]
    document["controls"] = [control("Leaf", ["Plain"])]
    document["subControls"] = [sub("c%d" % i, "Leaf") for i in range(children)] + [sub("last", "Missing")]
    return dump(document)


def shape_failing_document_named_often(children, names):
    controls = [control("Outer", ["Plain"], [sub("e%d" % i, "Broken", storage="external")
                                             for i in range(names)]),
                control("Broken", ["Plain"])]
    return frame([("AppSkins/Application.dsc", application(controls, [sub("main", "Outer")])),
                  ("AppSkins/%s/Broken.skn" % PANEL, failing_control_document(children))])


def shape_aliases(document_controls, names):
    """One document named in many spellings: "./Shared", ".//Shared", "././Shared", ..."""
    skins = []
    for i in range(names):
        bits = bin(i + 1)[3:]
        skins.append({"name": "./" + "".join("./" if bit == "0" else ".//" for bit in bits) + "Shared"})
    return frame([("AppSkins/Application.dsc", application([], [], skins=skins)),
                  ("AppSkins/Shared.appskin", app_skin_document(document_controls))])


def shape_white_space(spaces, names):
    skins = [{"name": "Blank"} for _ in range(names)]
    return frame([("AppSkins/Application.dsc", application([], [], skins=skins)),
                  ("AppSkins/Blank.appskin", " " * spaces + "{}")])


def shape_huge_token(token, names):
    """A control document that fails on its look list, a single string, named by many external
    sub-controls."""
    controls = [control("Outer", ["Plain"], [sub("e%d" % i, "Broken", storage="external")
                                             for i in range(names)]),
                control("Broken", ["Plain"])]
    return frame([("AppSkins/Application.dsc", application(controls, [sub("main", "Outer")])),
                  ("AppSkins/%s/Broken.skn" % PANEL, "{\"lookList\":\"" + "x" * token + "\"}")])


def shape_xml_attlist_defaults(attributes, elements):
    names = " ".join("a%d CDATA \"%s\"" % (i, "v" * 16) for i in range(attributes))
    doctype = "<!DOCTYPE Skins [<!ATTLIST Part %s>]>\n" % names
    parts = "<Part Name='P' Width='1' Height='1' ResizeType='Stretch'/>" * elements
    skins = doctype + "<Skins><Parts>" + parts + "</Parts></Skins>"
    return frame([("Skins.xml", skins)])


def shape_xml_string_table(entries, children):
    strings = "".join("<String ID='S%d'><Locale LCID='9'>t</Locale></String>" % i for i in range(entries))
    tables = ("<Document><Application Name='Cost'/><StringTable ID='%s|item'>%s</StringTable></Document>"
              % (PANEL, strings))
    subs = "".join("<SubControl Class='%s' Name='item'><Skin Name='Default'/></SubControl>" % PANEL
                   for _ in range(children))
    skins = ("<Skins><Skin Name='Default'><SubControl Class='%s' Name='main'><Skin Name='Default'/>%s"
             "</SubControl></Skin></Skins>" % (PANEL, subs))
    return frame([("StringTables.xml", tables), ("FrameworkStrings.xml", "<Root/>"), ("Skins.xml", skins)])


def frame(documents):
    return "\n".join("=== %s\n%s" % (path, text) for path, text in documents)


# ---- Trees just under a bound of the framework: each loads, and its windows are made ----

def shape_windows(windows, deepest_looks):
    """Windows sharing the tree of nine levels of three controls."""
    controls, _ = tree3x9(["Plain"] * deepest_looks)
    return application(controls, [sub("w%d" % i, "L0") for i in range(windows)])


def shape_look_entries(length, children):
    """Children of one skin whose look list is long: each child's skin takes a copy of it."""
    controls = [control("Many", ["Plain"], [sub("c%d" % i, "Long") for i in range(children)]),
                control("Long", ["Plain"] * length)]
    return application(controls, [sub("main", "Many")])


def png_1bit(width, height):
    """A black one-bit grey PNG: a few kilobytes of file for millions of pixels."""
    row = b"\x00" + b"\x00" * ((width + 7) // 8)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)
    compressor = zlib.compressobj(9)
    data = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def shape_images(count, side):
    """Parts cut from distinct images of side x side pixels, on the look of the one window."""
    document = {"version": 2, "name": "Cost", "locales": [9]}
    document.update(components())
    for i in range(count):
        document["parts"].append({"name": "Image%d" % i, "width": 4, "height": 4, "resize": "stretch",
                                  "imageFile": "big%d.png" % i, "imageLocX": 0, "imageLocY": 0})
        document["looks"].append({"name": "Pictured%d" % i,
                                  "clientPart": {"name": "Image%d" % i, "offsetLeft": 0, "offsetTop": 0,
                                                 "offsetRight": 0, "offsetBottom": 0}})
    document["controls"] = [control("Pictured", ["Pictured%d" % i for i in range(count)])]
    document["skins"] = [{"name": "Default", "subControls": [sub("main", "Pictured")]}]
    image = png_1bit(side, side).decode("latin-1")
    return frame([("AppSkins/Application.dsc", dump(document))] +
                 [("Images/big%d.png" % i, image) for i in range(count)])


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def zeros_deflated(megabytes):
    """A zlib stream of so many megabytes of zeros at deflate's best ratio, made from one
    compressed megabyte repeated (each ends in a full flush, so the next starts alike)."""
    compressor = zlib.compressobj(9)
    first = compressor.compress(bytes(1 << 20)) + compressor.flush(zlib.Z_FULL_FLUSH)
    again = compressor.compress(bytes(1 << 20)) + compressor.flush(zlib.Z_FULL_FLUSH)
    assert compressor.compress(bytes(1 << 20)) + compressor.flush(zlib.Z_FULL_FLUSH) == again
    # An empty final block of fixed codes, then the Adler-32 of the zeros (its sum stays 1).
    adler = (((megabytes << 20) % 65521) << 16) | 1
    return first + again * (megabytes - 1) + b"\x03\x00" + struct.pack(">I", adler)


def image_window(images):
    """One window whose look is cut from each of the images (name, bytes)."""
    document = {"version": 2, "name": "Cost", "locales": [9]}
    document.update(components())
    for i, (name, _) in enumerate(images):
        document["parts"].append({"name": "Image%d" % i, "width": 4, "height": 4, "resize": "stretch",
                                  "imageFile": name, "imageLocX": 0, "imageLocY": 0})
        document["looks"].append({"name": "Pictured%d" % i,
                                  "clientPart": {"name": "Image%d" % i, "offsetLeft": 0, "offsetTop": 0,
                                                 "offsetRight": 0, "offsetBottom": 0}})
    document["controls"] = [control("Pictured", ["Pictured%d" % i for i in range(len(images))])]
    document["skins"] = [{"name": "Default", "subControls": [sub("main", "Pictured")]}]
    return frame([("AppSkins/Application.dsc", dump(document))] +
                 [("Images/" + name, data.decode("latin-1")) for name, data in images])


def lying_png(megabytes):
    """A PNG whose header says 8 x 8 over many megabytes of zeros deflated."""
    header = struct.pack(">IIBBBBB", 8, 8, 8, 6, 0, 0, 0)
    data = zeros_deflated(megabytes)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data) +
            png_chunk(b"IEND", b""))


def empty_chunks_png(count):
    """A 4 x 4 PNG with many empty chunks before its image data."""
    png = png_1bit(4, 4)
    return png[:33] + png_chunk(b"abCd", b"") * count + png[33:]


def damaged_png():
    """A 4 x 4 PNG of sound framing, every checksum right, whose image data cannot inflate."""
    header = struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)
    data = b"\x78\x9c\x07" + bytes(61)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data) +
            png_chunk(b"IEND", b""))


def shape_image_lying_header(megabytes):
    """An image whose header says 8 x 8 over many megabytes of zeros deflated: refused at load from
    the length of its image data, which no rows of 8 x 8 can need."""
    return image_window([("lying.png", lying_png(megabytes))])


def shape_image_empty_chunks(count):
    """An image with many empty chunks before its image data: the check at load walks them in
    reads of its buffer, and the decoder is never given them."""
    return image_window([("chunks.png", empty_chunks_png(count))])


def shape_image_damaged():
    """An image of sound framing, every checksum right, whose image data cannot inflate: found only
    when a part is made of it, which then draws nothing."""
    return image_window([("damaged.png", damaged_png())] + [("sample%d.png" % i, png_1bit(4, 4)) for i in range(2)])


def shape_xml_image_lying_header(megabytes):
    return xml_image_window([("lying.png", lying_png(megabytes))])


def shape_xml_image_empty_chunks(count):
    return xml_image_window([("chunks.png", empty_chunks_png(count))])


def shape_xml_image_damaged():
    return xml_image_window([("damaged.png", damaged_png())] + [("sample%d.png" % i, png_1bit(4, 4)) for i in range(2)])


def shape_xml_images_beside_refused_json(count, side):
    """XML skins naming images of side x side pixels, beside a descriptor refused for the same
    images: the XML load is held to the same bound."""
    parts = "".join("<Part Name='Image%d' Width='4' Height='4' ResizeType='Stretch' ImageFile='big%d.png' "
                    "ImageLocX='0' ImageLocY='0'/>" % (i, i) for i in range(count))
    skins = ("<Skins><Parts>%s</Parts><Skin Name='Default'><SubControl Class='%s' Name='main'>"
             "<Skin Name='Default'/></SubControl></Skin></Skins>" % (parts, PANEL))
    return (shape_images(count, side) + "\n" +
            frame([("StringTables.xml", "<Root/>"), ("FrameworkStrings.xml", "<Root/>"), ("Skins.xml", skins)]))


# ---- What drawing a window makes: parts' bitmaps, decoded images and prepared surfaces ----
#
# A scene is one window (its size) holding panels, each showing one part over the whole of it
# (the part's name, the panel's width and height), with the parts (dicts of name, width, height
# and an image file or a colorizer: "Red", one colour, or "Fade", a gradient) and the image files
# (name, bytes) they name. Each scene is written as a JSON descriptor and as XML skins, where each
# panel's skin is named after its part (XML skins are filed under their class and name).

def scene_part(name, width, height, image=None, colorizer=None):
    part = {"name": name, "width": width, "height": height, "resize": "stretch"}
    if image:
        part.update(imageFile=image, imageLocX=0, imageLocY=0)
    if colorizer:
        part["colorizer"] = colorizer
    return part


FADE = {"name": "Fade", "type": "linearGradient", "color": "#1C2428FF", "gradientEndColor": "#20161CFF",
        "gradientStartX": 0.0, "gradientStartY": 0.0, "gradientEndX": 0.0, "gradientEndY": 1.0}


def sized_layout(width, height):
    """A panel of that size; of None, filling its parent's client area whatever its size."""
    if width is None:
        fill = dict(placement(0), size={"reference": "client", "relOffset": 1, "absOffset": 0})
        return dict(LAYOUT, xPlacement=fill, yPlacement=fill)
    return dict(LAYOUT, xPlacement=placement(width), yPlacement=placement(height))


def scene_json(window, parts, panels, images):
    document = {"version": 2, "name": "Cost", "locales": [9]}
    document.update(components())
    document["colorizers"].append(FADE)
    document["parts"] += parts
    shown = sorted({name for name, _, _ in panels})
    document["looks"] += [{"name": "Look" + name, "clientPart": {"name": name, "offsetLeft": 0, "offsetTop": 0,
                                                                 "offsetRight": 0, "offsetBottom": 0}}
                          for name in shown]
    document["controls"] = ([control("Main", ["Plain"], [sub("p%d" % i, "Show" + name, layout=sized_layout(w, h))
                                                         for i, (name, w, h) in enumerate(panels)])] +
                            [control("Show" + name, ["Look" + name]) for name in shown])
    document["skins"] = [{"name": "Default", "subControls": [sub("main", "Main", layout=sized_layout(*window))]}]
    return frame([("AppSkins/Application.dsc", dump(document))] +
                 [("Images/" + name, data.decode("latin-1")) for name, data in images])


def xml_size(width, height):
    if width is None:
        return "XSizeToControl='Client' XSizeRel='1' YSizeToControl='Client' YSizeRel='1'"
    return "XSizeToControl='Self' XSizeAbs='%d' YSizeToControl='Self' YSizeAbs='%d'" % (width, height)


def scene_xml(window, parts, panels, images):
    def part_element(part):
        text = "<Part Name='%s' Width='%d' Height='%d' ResizeType='Stretch'" % (part["name"], part["width"],
                                                                                 part["height"])
        if "imageFile" in part:
            text += " ImageFile='%s' ImageLocX='0' ImageLocY='0'" % part["imageFile"]
        if "colorizer" in part:
            text += " ColorizerName='%s'" % part["colorizer"]
        return text + "/>"

    # The window shows the part Fill, as the JSON's does: a control without a look draws no children.
    parts = [scene_part("Fill", 4, 4, colorizer="Red")] + parts
    shown = sorted({name for name, _, _ in panels})
    skins = ("<Skins><Colorizers><Colorizer Name='Red' ColorType='Solid' Color='FFFF0000'/>"
             "<Colorizer Name='Fade' ColorType='LinearGradient' Color='FF1C2428' GradientEndColor='FF20161C' "
             "GradientStartX='0' GradientStartY='0' GradientEndX='0' GradientEndY='1'/></Colorizers>"
             "<Parts>%s</Parts><Looks>%s</Looks><LookLists>%s"
             "<LookList Name='Main' NumLooks='1'><Look Name='LookFill' Index='0'/></LookList></LookLists>"
             "<Skin Name='Default'><SubControl Class='%s' Name='main' %s><Skin Name='Main' LookList='Main'/>%s"
             "</SubControl></Skin></Skins>") % (
        "".join(part_element(part) for part in parts),
        "".join("<Look Name='Look%s'><ClientPart Name='%s' OffsetLeft='0' OffsetTop='0' OffsetRight='0' "
                "OffsetBottom='0'/></Look>" % (name, name) for name in ["Fill"] + shown),
        "".join("<LookList Name='Show%s' NumLooks='1'><Look Name='Look%s' Index='0'/></LookList>" % (name, name)
                for name in shown),
        PANEL, xml_size(*window),
        "".join("<SubControl Class='%s' Name='p%d' %s><Skin Name='Show%s' LookList='Show%s'/></SubControl>"
                % (PANEL, i, xml_size(w, h), name, name) for i, (name, w, h) in enumerate(panels)))
    return frame([("StringTables.xml", "<Root/>"), ("FrameworkStrings.xml", "<Root/>"), ("Skins.xml", skins)] +
                 [("Images/" + name, data.decode("latin-1")) for name, data in images])


MAIN_WINDOW = (1190, 725)


def shape_surface_size(xml, width, height):
    """A gradient part of a size no drawing surface can hold, shown by one panel."""
    scene = scene_xml if xml else scene_json
    return scene(MAIN_WINDOW, [scene_part("Huge", width, height, colorizer="Fade")],
                 [("Huge", 100, 100)], [])


def shape_gradient_parts(xml, count, side):
    """Gradient parts of side x side pixels, each shown by a panel: each is a bitmap of its size."""
    scene = scene_xml if xml else scene_json
    return scene(MAIN_WINDOW, [scene_part("Fade%d" % i, side, side, colorizer="Fade") for i in range(count)],
                 [("Fade%d" % i, 100, 100) for i in range(count)], [])


def shape_main_window(xml, side):
    """The main window's size set to side x side pixels, one panel filling most of it."""
    scene = scene_xml if xml else scene_json
    return scene((side, side), [scene_part("Wash", 4, 4, colorizer="Red")], [("Wash", side - 10, side - 10)], [])


def shape_recoloured_image(xml, copies, width, height):
    """Parts recolouring the whole of one image (a one-bit PNG of width x height), each shown by a
    panel: each recoloured copy is a bitmap of the image's size."""
    scene = scene_xml if xml else scene_json
    return scene(MAIN_WINDOW, [scene_part("Copy%d" % i, width, height, image="large.png", colorizer="Red")
                               for i in range(copies)],
                 [("Copy%d" % i, 100, 100) for i in range(copies)], [("large.png", png_1bit(width, height))])


def shape_image_distinct_sizes(xml, panels, width, height):
    """One image (a one-bit PNG of width x height) drawn whole, stretched, by panels of distinct
    sizes: each size draws it anew."""
    scene = scene_xml if xml else scene_json
    return scene(MAIN_WINDOW, [scene_part("Large", width, height, image="large.png")],
                 [("Large", 200 + i, 100 + i) for i in range(panels)], [("large.png", png_1bit(width, height))])


def shape_small_image_stretched(xml, panels, side, window):
    """A 2 x 2 image stretched over panels of about side x side pixels, in a window of window x
    window pixels."""
    scene = scene_xml if xml else scene_json
    return scene((window, window), [scene_part("Dot", 2, 2, image="dot.png")],
                 [("Dot", side + i, side - i) for i in range(panels)], [("dot.png", png_1bit(2, 2))])


def png_translucent(width, height):
    """An RGBA PNG of one half-transparent colour."""
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress((b"\x00" + b"\x80\x40\xc0\x80" * width) * height, 9)
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data) + png_chunk(b"IEND", b"")


def shape_overdraw(xml, panels):
    """Panels each filling the main window with one half-transparent 2 x 2 image stretched over
    it, in a window the user may resize: each covers the window at the largest size it can take,
    and the window covers itself once more."""
    scene = scene_xml if xml else scene_json
    return scene(MAIN_WINDOW, [scene_part("Glass", 2, 2, image="glass.png")],
                 [("Glass", None, None)] * panels, [("glass.png", png_translucent(2, 2))])


def xml_image_window(images):
    """XML skins of one window whose panels each show a part cut from one of the images."""
    return scene_xml(MAIN_WINDOW, [scene_part("Image%d" % i, 4, 4, image=name) for i, (name, _) in enumerate(images)],
                     [("Image%d" % i, 100, 100) for i in range(len(images))], images)


# ---- Texts and fonts ----

LABEL = "Framework.Label"

# The labels' look: the part as the client, its text over the whole of it.
TEXTED = {"name": "Texted", "clientPart": {"name": "Fill", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0,
                                           "offsetBottom": 0},
          "text": {"part": "Fill", "xAlignment": 0.0, "xRelOffset": [0.0, 1.0], "xAbsOffset": [0, 0],
                   "yAlignment": 0.0, "yRelOffset": [0.0, 1.0], "yAbsOffset": [0, 0]}}


def text_application(controls, top):
    """An application whose labels (class Framework.Label, skin Default) show their texts."""
    document = {"version": 2, "name": "Cost", "locales": [9]}
    document.update(components())
    document["looks"].append(TEXTED)
    document["controls"] = [control("Default", ["Texted"], cls=LABEL)] + controls
    document["skins"] = [{"name": "Default", "subControls": top}]
    return dump(document)


def label(name, text, font):
    return sub(name, "Default", cls=LABEL, font=font,
               strings=[{"id": "LABEL", "strings": [{"lcid": 9, "text": text}]}])


def shape_font_families(families, prefix, levels):
    """Families sharing a long prefix, each asked for by one label, then a tree of labels asking
    for the oldest."""
    stem = "F" * prefix
    controls = [control("Fonts", ["Plain"], [label("f%d" % i, "x", {"family": stem + str(i), "size": 9,
                                                                    "xOverflow": "expand"})
                                             for i in range(families)])]
    for level in range(levels):
        if level + 1 < levels:
            subs = [sub("c%d" % i, "T%d" % (level + 1)) for i in range(3)]
        else:
            subs = [label("l%d" % i, "x", {"family": stem + "0", "size": 9, "xOverflow": "expand"})
                    for i in range(3)]
        controls.append(control("T%d" % level, ["Plain"], subs))
    return text_application(controls, [sub("fonts", "Fonts"), sub("tree", "T0")])


def shape_wrapped_label(length):
    """One label of a text without a break, wrapping in a box 10 pixels wide."""
    narrow = dict(LAYOUT, xPlacement=placement(10))
    entry = label("long", "x" * length, {"size": 9, "xOverflow": "wrap", "yOverflow": "expand"})
    entry["layout"] = narrow
    return text_application([control("Box", ["Plain"], [entry])], [sub("main", "Box")])


def shape_shared_text(text_length, levels):
    """Labels made from one entry of a text that grows with its font, down a tree of three
    children: the text is given once, and every label measures it."""
    controls = []
    for level in range(levels):
        if level + 1 < levels:
            subs = [sub("c%d" % i, "T%d" % (level + 1)) for i in range(3)]
        else:
            subs = [label("l", "x " * (text_length // 2), {"size": 9, "xOverflow": "expand"})]
        controls.append(control("T%d" % level, ["Plain"], subs))
    return text_application(controls, [sub("main", "T0")])


def label_tree(levels, leaf):
    """Skins T0..T(levels-1), each of three children of the next, the last holding the label
    `leaf` (no skins: the label alone): 3^(levels-1) labels of one entry, sharing its text."""
    if levels == 0:
        return [], [leaf]
    controls = []
    for level in range(levels):
        subs = [sub("c%d" % i, "T%d" % (level + 1)) for i in range(3)] if level + 1 < levels else [leaf]
        controls.append(control("T%d" % level, ["Plain"], subs))
    return controls, [sub("main", "T0")]


def shape_shared_wrapped_text(length, levels):
    """Labels sharing one text through a tree of skins (1, 3, 9 ... of them), each wrapping it one
    character to a line in a box 10 pixels wide."""
    narrow = dict(LAYOUT, xPlacement=placement(10))
    entry = label("l", "x" * length, {"size": 9, "xOverflow": "wrap", "yOverflow": "expand"})
    entry["layout"] = narrow
    controls, top = label_tree(levels, entry)
    return text_application(controls, top)


def shape_inherited_sizes(panels, length):
    """Panels of as many sizes, each holding one label of a shared text that inherits its panel's
    size and wraps it one character to a line."""
    narrow = dict(LAYOUT, xPlacement=placement(10))
    entry = label("l", "x" * length, {"xOverflow": "wrap", "yOverflow": "expand"})
    entry["layout"] = narrow
    controls = [control("Holder", ["Plain"], [entry]),
                control("Sizes", ["Plain"], [sub("p%d" % i, "Holder", font={"size": 9 + i / 100.0})
                                             for i in range(panels)])]
    return text_application(controls, [sub("main", "Sizes")])


def shape_long_wrapped_label(length):
    """One label of a text longer than any one text may be, wrapped one character to a line."""
    return shape_shared_wrapped_text(length, 0)


def shape_expanding_shared_text(length, levels):
    """Labels growing to one text longer than any one text may be, through a tree of skins."""
    entry = label("l", "x " * (length // 2), {"size": 9, "xOverflow": "expand"})
    controls, top = label_tree(levels, entry)
    return text_application(controls, top)


def shape_font_sizes(labels, steps_per_point):
    """Labels of as many sizes: 9 points and i steps."""
    return text_application([control("Sizes", ["Plain"], [
        label("l%d" % i, "x", {"size": 9 + i / float(steps_per_point), "xOverflow": "expand"})
        for i in range(labels)])], [sub("main", "Sizes")])


def shape_font_faces(labels):
    """Labels of as many faces, none of them installed."""
    return text_application([control("Faces", ["Plain"], [
        label("l%d" % i, "x", {"family": "Face %d" % i, "size": 9, "xOverflow": "expand"})
        for i in range(labels)])], [sub("main", "Faces")])


# Normal trees: their cost follows their bytes.
def normal_trees():
    controls, _ = tree3x9(["Plain"])
    return {
        "normal_3x9_tree.dsc": application(controls, [sub("main", "L0")]),
        "normal_wide_window.dsc": shape_plain_children(120, 2),
        "normal_pages.dsc": shape_same_name_pages(1, 4),
        "normal_app_skin.txt": shape_app_skin_named_often(50, 1),
        "normal_strings.dsc": application([control("Leaf", ["Plain", "Framed"])],
                                          [sub("c%d" % i, "Leaf", strings=string_table(20)) for i in range(40)]),
        "normal_xml_strings.txt": shape_xml_string_table(50, 1),
    }


# Each shape: its seed's arguments, then its full size's.
SHAPES = [
    # Just under a bound of the framework: the weight of one window (26 look entries or one look
    # of 20 non-client parts on the deepest of nine levels of three controls; 8 look entries is an
    # ordinary window of that shape), the weight of a load's windows together (windows too heavy
    # to be made, each counting as one just past the bound of a window: quick to refuse), the
    # look entries and the image pixels of a load.
    ("bound_window_looks_8", shape_deep_looks, (8,), []),
    ("bound_window_looks_26", shape_deep_looks, (26,), []),
    ("bound_window_non_client_20", shape_deep_one_look_parts, (20,), []),
    ("bound_windows_weight", shape_windows, (5, 30), []),
    ("bound_look_entries", shape_look_entries, (5000, 48), []),
    ("bound_image_pixels", shape_images, (2, 4000), []),
    # Past a bound of the framework: refused at load.
    ("windows_sharing_a_tree", shape_windows, (100, 1), [(1000, 1)]),
    ("images_8192", shape_images, (4, 8192), [(16, 8192)]),
    # What texts and fonts cost.
    ("font_families", shape_font_families, (21, 2000, 7), [(101, 70000, 8)]),
    ("wrapped_label", shape_wrapped_label, (1200,), [(10000,), (20000,)]),
    ("shared_text", shape_shared_text, (2000, 6), [(1000000, 8)]),
    # What a window shows: texts its labels lay out, wrapped or grown to, and the fonts they ask
    # for; each passes the framework's bounds of a window's characters, one text or a load's
    # fonts.
    ("shared_wrapped_text", shape_shared_wrapped_text, (30000, 4),
     [(1000000, 0), (1000000, 2), (1000000, 3)]),
    ("inherited_sizes", shape_inherited_sizes, (30, 10000), [(300, 100000)]),
    ("long_wrapped_label", shape_long_wrapped_label, (60000,), [(8000000,)]),
    ("expanding_shared_text", shape_expanding_shared_text, (55000, 3), [(8500000, 3)]),
    ("font_sizes", shape_font_sizes, (120, 1000), [(1000, 10000), (3000, 10000), (9000, 10000)]),
    ("font_faces", shape_font_faces, (120,), [(9000,)]),
    ("deep_looks", shape_deep_looks, (150,), [(1000,)]),
    ("deep_non_client", shape_deep_non_client, (40,), [(1000,)]),
    ("deep_one_look_parts", shape_deep_one_look_parts, (400,), [(10000,)]),
    ("deep_strings", shape_deep_strings, (100,), [(1000,)]),
    ("plain_children", shape_plain_children, (80, 2500), [(9999, 5000)]),
    ("deferred_never_made", shape_deferred_never_made, (90,), [(970,), (3850,), (11800,)]),
    ("same_name_pages", shape_same_name_pages, (64, 20), [(64, 40), (512, 40)]),
    ("app_skin_named_often", shape_app_skin_named_often, (60, 1000), [(11700, 100), (1450, 1000)]),
    ("failing_document_named_often", shape_failing_document_named_often, (40, 80), [(2400, 1000)]),
    ("aliases", shape_aliases, (60, 400), [(11700, 100)]),
    ("white_space", shape_white_space, (30000, 3000), [(8000000, 100)]),
    ("huge_token", shape_huge_token, (40000, 60), [(8000000, 100)]),
    ("xml_attlist_defaults", shape_xml_attlist_defaults, (200, 1500), [(2000, 169000)]),
    ("xml_string_table", shape_xml_string_table, (700, 400), [(19500, 200)]),
    # Images whose framing is sound and whose data lies, and XML skins beside a refused tree.
    ("image_lying_header", shape_image_lying_header, (64,), [(9000,)]),
    ("image_empty_chunks", shape_image_empty_chunks, (5000,), [(740000,)]),
    ("image_damaged", shape_image_damaged, (), []),
    ("xml_images_beside_refused_json", shape_xml_images_beside_refused_json, (4, 8192), []),
    ("xml_image_lying_header", shape_xml_image_lying_header, (64,), [(9000,)]),
    ("xml_image_empty_chunks", shape_xml_image_empty_chunks, (5000,), [(740000,)]),
    ("xml_image_damaged", shape_xml_image_damaged, (), []),
]

# What drawing a window makes, each shape in JSON and as XML skins: sizes no surface can hold,
# bitmaps of the parts' sizes, a window's size, recoloured copies of one image, one image drawn at
# many sizes, and a small image stretched over large panels. Hard links and named pipes cannot be
# written in a seed, whose documents are regular files.
for xml in (False, True):
    SHAPES += [(("xml_" if xml else "") + name, make, (xml,) + seed, [(xml,) + size for size in sizes])
               for name, make, seed, sizes in [
        ("gradient_past_surface_1073741820x268435455", shape_surface_size, (1073741820, 268435455), []),
        ("gradient_past_surface_2p30x1", shape_surface_size, (1 << 30, 1), []),
        ("gradients_16000", shape_gradient_parts, (2, 16000), []),
        ("gradient_32767", shape_gradient_parts, (1, 32767), []),
        ("main_window_30000", shape_main_window, (30000,), []),
        ("recoloured_image_8", shape_recoloured_image, (8, 6000, 5000), []),
        ("image_sizes_300", shape_image_distinct_sizes, (140, 2000, 1500), [(300, 6000, 5000)]),
        ("image_stretched_16", shape_small_image_stretched, (16, 8000, MAIN_WINDOW[0]), [(16, 8000, 8000)]),
        # Just past what a window may paint: refused at load; the full sizes are those measured in
        # the program.
        ("overdraw_20", shape_overdraw, (20,), [(9000,) if not xml else (7000,)]),
    ]]
# Just within what a window may paint, each layer of the kind that costs most to draw: its
# full repaint at the largest window is the slowest a tree may ask for.
SHAPES.append(("overdraw_19", shape_overdraw, (False, 19), []))


def main():
    args = sys.argv[1:]
    full = "--full" in args
    args = [a for a in args if a != "--full"]
    # Any other option (--help among them) gets the usage, not a folder of its name.
    if len(args) != 1 or args[0].startswith("-"):
        sys.exit(__doc__)
    folder = args[0]
    os.makedirs(folder, exist_ok=True)
    written = {}
    if not full:
        written.update(normal_trees())
    for name, make, seed, sizes in SHAPES:
        if full:
            for arguments in sizes:
                # The form (JSON or XML) is in the name already.
                values = [str(a) for a in arguments if not isinstance(a, bool)]
                written["%s_%s.txt" % (name, "_".join(values))] = make(*arguments)
        else:
            written["%s.txt" % name] = make(*seed)
    for file_name, text in written.items():
        # Images are bytes carried as Latin-1 characters: the file holds each as one byte.
        data = text.encode("latin-1" if "\x89PNG" in text else "utf-8")
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(data)
        print("%9d %s" % (len(data), file_name))


if __name__ == "__main__":
    main()
