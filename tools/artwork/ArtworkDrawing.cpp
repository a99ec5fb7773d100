// Drawing the artwork table's images, and their PNG form.
#include "tools/artwork/ArtworkDrawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <png.h>
#include <strings.h>

#include <algorithm>
#include <csetjmp>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <utility>

namespace ZR::Tools {

namespace {

// Drops one reference. A context holds its own reference to the surface it draws on, so either may
// be released first.
struct SurfaceDeleter {
  void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
  void operator()(cairo_t *context) const { cairo_destroy(context); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Pango's contexts, fonts and layouts are reference counted GObjects. The ones held this way come
// from calls that hand their reference to the caller, so it must be given back exactly once.
template <class T>
struct GObjectDeleter {
  void operator()(T *object) const { g_object_unref(object); }
};

// Takes straight 0xAARRGGBB and gives cairo fractions from 0 to 1: 0x80FF0000 becomes red 1, green
// 0, blue 0 and alpha 128/255. cairo does the multiplying by alpha itself.
void SetColour(cairo_t *context, uint32_t argb) {
  cairo_set_source_rgba(context, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// The step must have a stroke colour. Width and dash are set on every call because the context
// keeps them from step to step: an empty dash list switches off the dashes an earlier step may
// have left on.
void SetStroke(cairo_t *context, const ArtworkStep &step) {
  SetColour(context, *step.stroke);
  cairo_set_line_width(context, step.width);
  cairo_set_dash(context, step.dash.empty() ? nullptr : step.dash.data(),
                 static_cast<int>(step.dash.size()), 0);
}

constexpr double kPi = std::numbers::pi;

void RoundedRectanglePath(cairo_t *context, double x, double y, double width, double height,
                          double radius) {
  // Larger radii would make the corner arcs overlap, so half the shorter side is the limit: a 20
  // by 10 box with radius 8 gets radius 5.
  radius = std::min({radius, width / 2, height / 2});
  if (radius <= 0) {
    cairo_rectangle(context, x, y, width, height);
    return;
  }
  // Without a new sub-path cairo would join the first arc to whatever current point was left, with
  // a stray line.
  cairo_new_sub_path(context);
  // The arcs go top right, bottom right, bottom left, top left. cairo links each arc to the end of
  // the one before with a straight line, which gives three sides, and closing the path adds the
  // top one.
  cairo_arc(context, x + width - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(context, x + width - radius, y + height - radius, radius, 0, kPi / 2);
  cairo_arc(context, x + radius, y + height - radius, radius, kPi / 2, kPi);
  cairo_arc(context, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(context);
}

// Draws entries one at a time and keeps every finished surface under its file name, so that a
// later entry can copy from it. One painter must therefore serve a whole table, with the entries
// given in table order.
class Painter {
 public:
  Painter() {
    // One text context for all images, set up as the program's renderer sets up its own.
    mText.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    // The context takes a copy of the options, which is why they can be destroyed right after.
    pango_cairo_context_set_font_options(mText.get(), options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(mText.get(), 96.0);
    pango_context_set_round_glyph_positions(mText.get(), FALSE);
  }

  ArtworkImage Draw(const ArtworkEntry &entry) {
    // A new ARGB32 surface starts fully transparent, so pixels no step touches come out as 0.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height));
    // cairo reports failure through the status of the object it returns, not through a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      throw ArtworkTableError(entry.file + ": cairo cannot make an image of that size");
    }
    {
      // The block ends the context's life before the pixels are read and the surface is moved
      // away.
      Context context(cairo_create(surface.get()));
      // This governs shapes; text smoothing comes from the font options of the Pango context.
      cairo_set_antialias(context.get(), CAIRO_ANTIALIAS_NONE);
      for (const ArtworkStep &step : entry.steps) Step(context.get(), entry, step);
      // A cairo context keeps its first error and ignores later drawing calls, so one check after
      // the last step catches a failure in any of them.
      if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
        throw ArtworkTableError(entry.file + ": cairo failed: " +
                                cairo_status_to_string(cairo_status(context.get())));
      }
    }
    // cairo may hold back drawing, so it must be flushed before its memory is read directly.
    cairo_surface_flush(surface.get());
    ArtworkImage image{entry.file, entry.type, entry.width, entry.height, {}};
    image.pixels.reserve(static_cast<size_t>(entry.width) * entry.height);
    const unsigned char *data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int32_t y = 0; y < entry.height; ++y) {
      // Rows are found by the stride, which counts bytes and may be larger than width * 4. Each
      // pixel is a 32-bit word in the machine's own byte order with alpha in the top byte, so
      // reading whole words needs no byte swapping.
      const auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
      for (int32_t x = 0; x < entry.width; ++x) image.pixels.push_back(Unpremultiply(row[x]));
    }
    // Stored after the pixels are read, because the move empties the local pointer. The table
    // parser refuses a second image with the same name, so the key is new here.
    mDrawn.emplace(entry.file, std::move(surface));
    return image;
  }

 private:
  // cairo keeps colours multiplied by their alpha; the images keep them whole.
  static uint32_t Unpremultiply(uint32_t premultiplied) {
    const uint32_t alpha = premultiplied >> 24;
    // A transparent pixel has no colour left to recover, and dividing by its alpha would be a
    // division by zero.
    if (alpha == 0) return 0;
    uint32_t out = alpha << 24;
    for (int shift : {16, 8, 0}) {
      const uint32_t channel = (premultiplied >> shift) & 0xFF;
      // Adding half of alpha rounds to the nearest value: channel 64 at alpha 128 gives (64 * 255
      // + 64) / 128 = 128. The limit of 255 keeps a channel larger than its alpha from spilling
      // into the next byte.
      out |= std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha) << shift;
    }
    return out;
  }

  // Runs one step on the context, calling itself for the steps inside a repeat. It relies on the
  // parser's checks and reads required colours and points without testing them. State changed here
  // must be put back or set anew by the next user, since all steps of an image share the context.
  void Step(cairo_t *context, const ArtworkEntry &entry, const ArtworkStep &step) {
    const ArtworkBox &box = step.box;
    switch (step.op) {
      case ArtworkOp::kRect:
        cairo_rectangle(context, box.x, box.y, box.width, box.height);
        SetColour(context, *step.fill);
        cairo_fill(context);
        break;
      case ArtworkOp::kClear:
        cairo_save(context);
        // The clear operator makes the covered pixels transparent instead of painting over them.
        // The save and restore keep it from erasing whatever the next steps draw.
        cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(context, box.x, box.y, box.width, box.height);
        cairo_fill(context);
        cairo_restore(context);
        break;
      case ArtworkOp::kRoundRect:
        // Fill and stroke build separate paths, because the fill reaches the edges of the box and
        // the stroke runs inside them.
        if (step.fill) {
          RoundedRectanglePath(context, box.x, box.y, box.width, box.height, step.radius);
          SetColour(context, *step.fill);
          cairo_fill(context);
        }
        if (step.stroke) {
          // The stroke lies inside the box: its path runs half a width in from the edges.
          const double half = step.width / 2;
          // A box at 0, 0 of 20 by 10 with width 2 and radius 4 gives a path at 1, 1 of 18 by 8
          // with radius 3, so the outer edge of the stroke follows the box and the filled corners.
          RoundedRectanglePath(context, box.x + half, box.y + half, box.width - step.width,
                               box.height - step.width, std::max(0.0, step.radius - half));
          SetStroke(context, step);
          cairo_stroke(context);
        }
        break;
      case ArtworkOp::kLine: {
        // End points name pixels: an odd width is centred on their centres, an even one on
        // their top-left corners, so that either covers whole pixels.
        const double shift = std::fmod(std::round(step.width), 2.0) == 1.0 ? 0.5 : 0.0;
        cairo_move_to(context, step.points[0].x + shift, step.points[0].y + shift);
        cairo_line_to(context, step.points[1].x + shift, step.points[1].y + shift);
        // A square cap adds half the width at each end, so both end pixels are covered: from x 2
        // to 5 with width 1, the path runs from 2.5 to 5.5 and the stroke from 2 to 6. The cap is
        // set back afterwards for the other strokes.
        cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
        SetStroke(context, step);
        cairo_stroke(context);
        cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
        break;
      }
      case ArtworkOp::kPolygon:
        cairo_move_to(context, step.points[0].x, step.points[0].y);
        for (size_t i = 1; i < step.points.size(); ++i) {
          cairo_line_to(context, step.points[i].x, step.points[i].y);
        }
        cairo_close_path(context);
        if (step.fill) {
          SetColour(context, *step.fill);
          // A plain fill uses up the path. It is preserved when a stroke follows, and otherwise
          // must go, or it would become part of the next step's shape.
          step.stroke ? cairo_fill_preserve(context) : cairo_fill(context);
        }
        if (step.stroke) {
          SetStroke(context, step);
          cairo_stroke(context);
        }
        break;
      case ArtworkOp::kText:
        Text(context, entry, step);
        break;
      case ArtworkOp::kRepeat:
        for (const ArtworkPoint &offset : step.points) {
          // Restoring after each round makes every offset count from the same origin instead of
          // adding to the last one. Offsets of nested repeats do add up.
          cairo_save(context);
          cairo_translate(context, offset.x, offset.y);
          for (const ArtworkStep &inner : step.steps) Step(context, entry, inner);
          cairo_restore(context);
        }
        break;
      case ArtworkOp::kCopy:
        Copy(context, step);
        break;
    }
  }

  // Lays the text out on one shared Pango context, places it by its logical size and draws it
  // clipped to the box.
  void Text(cairo_t *context, const ArtworkEntry &entry, const ArtworkStep &step) {
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
        pango_font_description_new(), &pango_font_description_free);
    pango_font_description_set_family(font.get(), step.family.c_str());
    pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(step.weight));
    // An absolute size is in pixels, not points, so the resolution does not scale it. Pango counts
    // in units of 1/1024, which turns size 12 into 12288.
    pango_font_description_set_absolute_size(font.get(), step.size * PANGO_SCALE);
    // fontconfig stands in another family for a missing one without a word; an image drawn in
    // a stand-in font would differ from machine to machine, so a missing family is an error.
    {
      // Loads the font the description really leads to and asks that font for its family. The
      // comparison ignores case, and the name belongs to the description, which must live until
      // the comparison is done.
      std::unique_ptr<PangoFont, GObjectDeleter<PangoFont>> loaded(
          pango_context_load_font(mText.get(), font.get()));
      std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> used(
          loaded ? pango_font_describe(loaded.get()) : nullptr, &pango_font_description_free);
      const char *family = used ? pango_font_description_get_family(used.get()) : nullptr;
      if (family == nullptr || strcasecmp(family, step.family.c_str()) != 0) {
        throw ArtworkTableError(entry.file + ": the font family \"" + step.family +
                                "\" is not installed");
      }
    }
    std::unique_ptr<PangoLayout, GObjectDeleter<PangoLayout>> layout(pango_layout_new(mText.get()));
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), step.text.c_str(), static_cast<int>(step.text.size()));
    PangoRectangle logical{};
    // The logical size covers the full line height, not just the inked pixels, so texts with and
    // without descenders sit at the same height in equal boxes.
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    double x = step.box.x;
    // For a box at x 10, 100 wide, and a text 40 wide, centring starts at 10 + 30 = 40 and right
    // alignment at 10 + 60 = 70. Vertically the text is centred whatever the alignment.
    if (step.align == ArtworkAlign::kCenter) x += (step.box.width - width) / 2;
    if (step.align == ArtworkAlign::kRight) x += step.box.width - width;
    const double y = step.box.y + (step.box.height - height) / 2;
    cairo_save(context);
    cairo_rectangle(context, step.box.x, step.box.y, step.box.width, step.box.height);
    cairo_clip(context);
    // Centring can give fractions such as 40.5; rounding starts the layout on a whole pixel.
    cairo_move_to(context, std::round(x), std::round(y));
    SetColour(context, *step.fill);
    pango_cairo_show_layout(context, layout.get());
    cairo_restore(context);
  }

  void Copy(cairo_t *context, const ArtworkStep &step) {
    // The parser accepts just names of earlier images, and images are drawn in table order, so the
    // source is already there. Any other name would make the lookup throw.
    cairo_surface_t *source = mDrawn.at(step.from).get();
    const double sourceWidth = cairo_image_surface_get_width(source);
    const double sourceHeight = cairo_image_surface_get_height(source);
    // Without a box the copy goes to the top left corner at its own size.
    const ArtworkBox box = step.hasBox ? step.box : ArtworkBox{0, 0, sourceWidth, sourceHeight};
    const double scaleX = box.width / sourceWidth;
    const double scaleY = box.height / sourceHeight;
    cairo_save(context);
    cairo_rectangle(context, box.x, box.y, box.width, box.height);
    cairo_clip(context);
    // The move comes before the scaling so that the box position is not scaled too. The source is
    // set after both, since cairo ties a source to the transformation in force at that moment: a
    // 32 pixel source in a 16 pixel box is drawn at scale 0.5.
    cairo_translate(context, box.x, box.y);
    cairo_scale(context, scaleX, scaleY);
    cairo_set_source_surface(context, source, 0, 0);
    // A copy at its own size keeps every pixel; a reduced one averages the pixels it covers,
    // so that thin frames of the large drawing still show in a small one.
    cairo_pattern_set_filter(cairo_get_source(context), scaleX == 1 && scaleY == 1
                                                            ? CAIRO_FILTER_NEAREST
                                                            : CAIRO_FILTER_GOOD);
    cairo_paint(context);
    cairo_restore(context);
  }

  // Set up once in the constructor and then used by every text step, so all texts share the same
  // rendering options.
  std::unique_ptr<PangoContext, GObjectDeleter<PangoContext>> mText;
  std::map<std::string, Surface> mDrawn;  // the images drawn so far, for copies
};

// libpng hands over the file in pieces; the pointer it carries is the output vector given to
// png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t size) {
  auto *out = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// The output is in memory, so there is nothing to flush. It is still passed, because with a null
// here libpng falls back to its own flush, which treats the output pointer as a C file.
void FlushNothing(png_structp) {}

// libpng reports errors by jumping back to the set-up point, so nothing between it and the
// calls may need a destructor: this function holds only plain values.
bool WritePng(const unsigned char *rows, int32_t width, int32_t height,
              std::vector<unsigned char> *out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when first called and another value when libpng jumps back after an error, so
  // this branch also cleans up after failures in the calls below. The cleanup accepts a null info.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, &AppendPngBytes, &FlushNothing);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    png_write_row(png, rows + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Table order is needed, not just convenient: a copy step reads the surface of an entry drawn
// before it.
std::vector<ArtworkImage> DrawArtwork(const ArtworkTable &table) {
  Painter painter;
  std::vector<ArtworkImage> images;
  images.reserve(table.entries.size());
  for (const ArtworkEntry &entry : table.entries) images.push_back(painter.Draw(entry));
  return images;
}

// Reorders each pixel into the byte order PNG wants: 0x80112233 becomes 11 22 33 80. PNG stores
// straight alpha too, so the values stay as they are. The buffer is sized from width and height
// but filled from the pixel list, so the list must not hold more than width * height pixels.
std::vector<unsigned char> EncodeArtworkPng(const ArtworkImage &image) {
  std::vector<unsigned char> out;
  std::vector<unsigned char> rows(static_cast<size_t>(image.width) * image.height * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t argb = image.pixels[i];
    rows[i * 4 + 0] = static_cast<unsigned char>(argb >> 16);
    rows[i * 4 + 1] = static_cast<unsigned char>(argb >> 8);
    rows[i * 4 + 2] = static_cast<unsigned char>(argb);
    rows[i * 4 + 3] = static_cast<unsigned char>(argb >> 24);
  }
  if (!WritePng(rows.data(), image.width, image.height, &out)) {
    throw ArtworkTableError(image.file + ": PNG encoding failed");
  }
  return out;
}

}  // namespace ZR::Tools
