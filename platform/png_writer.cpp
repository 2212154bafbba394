/*
 * Writes and reads palette pictures through libpng, keeping one palette index a byte in memory.
 * WriteIndexedPng checks the image, encodes it into a temporary file in the target's directory,
 * flushes it and renames it over the target. ReadIndexedPng takes the header first, because the
 * sizes and palette found there decide the buffers that the rows are read into. A libpng failure
 * leaves its message in a PngErrorText and jumps back to the latest setjmp, and the public
 * functions turn that message into the caller's error string.
 */
#include "platform/png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pc {

namespace {

// A fixed array, so the error handler can fill it without allocating and a jump past it skips no
// destructor.
struct PngErrorText {
  char text[200] = "";
};

// libpng requires that an error handler does not return, hence the jump. The message is copied
// first, cut to fit if it is long.
void onError(png_structp png, png_const_charp message) {
  auto* e = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::snprintf(e->text, sizeof e->text, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void setText(PngErrorText& e, const char* text) { std::snprintf(e.text, sizeof e.text, "%s", text); }

// libpng reports failures by a long jump back into these two functions, so
// nothing in their frames has a destructor.
bool Encode(FILE* f, const IndexedImage& image, const png_color* palette, png_bytep* rows,
            PngErrorText& err) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!png) {
    setText(err, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    setText(err, "out of memory");
    return false;
  }
  // Reached a second time, with a nonzero result, when a later libpng call fails; onError has
  // filled err by then. It must come before those calls, or their jump has no live target.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, int(image.palette.size()));
  png_write_info(png, info);
  png_set_packing(png);  // one index a byte in memory, two a byte in the file
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct Header {
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0;
  // Points into memory owned by the info structure, so it must be copied before that is destroyed.
  png_colorp palette = nullptr;
  int entries = 0;
};

bool ReadHeader(png_structp png, png_infop info, Header& h, PngErrorText& err) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &h.width, &h.height, &h.depth, &h.type, nullptr, nullptr, nullptr);
  if (h.type != PNG_COLOR_TYPE_PALETTE || h.depth > 8 ||
      !png_get_PLTE(png, info, &h.palette, &h.entries)) {
    setText(err, "not an indexed-colour picture");
    return false;
  }
  // Spreads depths below 8 bits to one index a byte, so a row takes exactly width bytes.
  png_set_packing(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytep* rows) {
  // A new jump target is needed here, since the one set in ReadHeader died when that function
  // returned.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

bool WriteIndexedPng(const std::string& file, const IndexedImage& image, std::string& error) {
  // The file holds 4 bits a pixel, hence the limit of 16 colours. The pixel count must match
  // exactly, because the row pointers below are computed from width and height alone.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) ||
      image.palette.empty() || image.palette.size() > 16) {
    error = "the picture's sizes, pixels and palette do not agree";
    return false;
  }
  for (uint8_t p : image.pixels) {
    if (p >= image.palette.size()) {
      error = "a pixel lies outside the palette";
      return false;
    }
  }
  std::vector<png_color> palette;
  for (const Rgb& c : image.palette) palette.push_back({c.r, c.g, c.b});
  std::vector<png_bytep> rows;
  for (int y = 0; y < image.height; ++y)
    rows.push_back(const_cast<png_bytep>(image.pixels.data()) + std::size_t(y) * image.width);

  // Beside the target, so the rename stays within one file system and can replace the old file in
  // a single step.
  std::string temp = file + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = SystemError("cannot create a file beside " + file);
    return false;
  }
  // The mask can be read only by setting it, so it is set to 0 and put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // mkstemp makes the file private to its owner; this gives it the usual rights, 0644 under a mask
  // of 022.
  fchmod(fd, 0666 & ~mask);
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    error = SystemError("cannot write " + temp);
    // Without a stream the descriptor must be closed by hand; later fclose closes both.
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  PngErrorText err;
  bool ok = Encode(f, image, palette.data(), rows.data(), err);
  if (!ok) error = std::string("cannot encode the picture: ") + err.text;
  // The data is pushed to the disk before the rename, so the target's name does not come to stand
  // for a file still unwritten.
  if (ok && (std::fflush(f) != 0 || fsync(fileno(f)) != 0)) {
    error = SystemError("cannot write " + file);
    ok = false;
  }
  // Closes the stream even after a failure, but reports its own error only if none came before, so
  // the first reason is kept.
  if (std::fclose(f) != 0 && ok) {
    error = SystemError("cannot write " + file);
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), file.c_str()) != 0) {
    error = SystemError("cannot put the picture in place as " + file);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool ReadIndexedPng(const std::string& file, IndexedImage& image, std::string& error) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    error = SystemError("cannot open " + file);
    return false;
  }
  PngErrorText err;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (!ok) setText(err, "out of memory");
  Header h;
  if (ok) {
    png_init_io(png, f);
    ok = ReadHeader(png, info, h, err);
  }
  if (ok) {
    // From here on the caller's image is changed, even if reading the rows then fails.
    image.width = int(h.width);
    image.height = int(h.height);
    image.palette.clear();
    for (int i = 0; i < h.entries; ++i)
      image.palette.push_back({h.palette[i].red, h.palette[i].green, h.palette[i].blue});
    image.pixels.assign(std::size_t(h.width) * h.height, 0);
    std::vector<png_bytep> rows;
    // Taken only after assign has given the pixels their full size, since a later resize could
    // move them.
    for (png_uint_32 y = 0; y < h.height; ++y) rows.push_back(image.pixels.data() + y * h.width);
    ok = ReadRows(png, info, rows.data());
  }
  // Also handles a half-finished start, where png exists but info does not.
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  std::fclose(f);
  if (!ok) error = std::string("cannot read the picture ") + file + ": " + err.text;
  return ok;
}

}  // namespace pc
