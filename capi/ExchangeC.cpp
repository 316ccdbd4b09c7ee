// The C interface over TJGdata: a drawing owns one model and the UTF-8 copies
// of the texts it has handed out; a writer writes into a model of its own or
// into a drawing's. No exception leaves a function: each says what failed
// through tolvar_last_error.
#define TOLVAR_BUILDING_C
#include "capi/exchange.h"

#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Encoding.h"
#include "platform/ProgramFolder.h"

// The handle a C caller holds for a drawing it has read. Strings handed out through the getters
// point into this struct, so they end with tolvar_free, and a writer made by tolvar_writer_for
// borrows jg from here.
struct tolvar_drawing {
  TJGdata jg;
  // UTF-8 copies of texts, made when first asked for; each stays until the
  // drawing is freed.
  std::vector<std::unique_ptr<std::string>> texts;
  // Filled by tolvar_get_header on its first call that finds a non-empty name, then reused, so the
  // pointers it gave out earlier stay good across later calls.
  std::string file, font;
};

// A writer reaches its model only through jg, whichever way it was made. Two writers for one
// drawing therefore share one model, while each keeps markers of its own.
struct tolvar_writer {
  // Deleting the writer frees this model, but never one that belongs to a drawing.
  std::unique_ptr<TJGdata> own;  // none when writing for a drawing
  // Points into own or into a tolvar_drawing. In the second case the drawing must outlive the
  // writer.
  TJGdata* jg = nullptr;
  // Bits that WritingEntity passes to S_Attr before each entity; 0 means that no such call is
  // made.
  int markers = 0;
};

namespace {

// One per thread, so a failure on one thread does not overwrite the message another is about to
// read.
thread_local std::string lastError;
// Backs the pointer returned by tolvar_exchange_file; the next call on the same thread rewrites
// it.
thread_local std::string exchangeFile;

// Stores the message and returns -1, so that a check can fail in one statement: return
// Failed(...).
int Failed(std::string why) {
  lastError = std::move(why);
  return -1;
}

// The same for functions that return a handle. T cannot be deduced from the argument, so callers
// name it, as in FailedNull<tolvar_drawing>.
template <class T>
T* FailedNull(std::string why) {
  lastError = std::move(why);
  return nullptr;
}

// Runs `body`, turning what it throws into a failure: nothing may unwind
// into a caller of another language.
template <class Body>
int Guarded(Body&& body) {
  // The old message is cleared before the body runs, not after, so a body that returns Failed(...)
  // keeps the message it has just set.
  try {
    lastError.clear();
    return body();
  } catch (const std::bad_alloc&) {
    return Failed("not enough memory");
  } catch (const std::exception& e) {
    return Failed(std::string("unexpected failure: ") + e.what());
  }
}

// Callers test for null first, then call this before Text16, so that bad bytes are refused with a
// message instead of being converted.
bool ValidUtf8(const char* text) {
  return platform::ShapeOfUtf8(text) != platform::Utf8Shape::Invalid;
}

std::u16string Text16(const char* text) {
  return platform::Utf8ToUtf16(text);
}

// Each string sits behind its own unique_ptr because the vector moves its elements when it grows.
// A short std::string usually holds its characters inside the object, so moving the string itself
// would leave pointers already given to the caller dangling. A repeated request adds another copy.
const char* Kept(tolvar_drawing& d, std::u16string_view text) {
  d.texts.push_back(std::make_unique<std::string>(platform::Utf16ToUtf8(text)));
  return d.texts.back()->c_str();
}

// The index checked against the count of a kind.
int CheckIndex(const void* d, const void* out, std::size_t index, std::int32_t count,
               const char* kind) {
  // Nulls are tested before the index. Callers pass a count of 0 for a null drawing, and this
  // order makes the message name the null argument rather than the index.
  if (!d || !out) return Failed("a null argument");
  // A negative count is raised to 0 before the cast; cast as it is, -1 would become the largest
  // size_t and let every index through. With a count of 5, index 4 passes and index 5 fails with
  // "index 5 past the end: 5 lines".
  if (index >= static_cast<std::size_t>(count < 0 ? 0 : count))
    return Failed("index " + std::to_string(index) + " past the end: " + std::to_string(count) +
                  " " + kind);
  return 0;
}

// A template because the C structs share no base, only field names. A new entity struct must use
// these same seven names to be filled here.
template <class Out>
void CopyAttributes(const TJwwEntAttr& a, Out& out) {
  out.layer_group = a.LGrp;
  out.layer = a.Lay;
  out.colour = a.Col;
  out.line_type = a.Ltp;
  out.width = a.Wid;
  out.markers = a.Attr;
  out.point_no = a.IPNo;
}

void CopyLine(const TJwwEntLine& e, tolvar_line& out) {
  CopyAttributes(e.att, out);
  out.curve = e.CrvNo;
  out.x1 = e.x1, out.y1 = e.y1, out.x2 = e.x2, out.y2 = e.y2;
}

// Adds two strings to the drawing, the text and its font's name, so it needs a drawing it may
// change and a caller running under Guarded.
void CopyText(tolvar_drawing& d, const TJwwEntText& e, tolvar_text& out) {
  CopyAttributes(e.att, out);
  out.command = e.no;
  out.mbs = e.cc;
  out.kind = e.cn;
  out.char_width = e.mw, out.char_height = e.mh, out.char_depth = e.md;
  out.x = e.x1, out.y = e.y1, out.dx = e.x2, out.dy = e.y2;
  // Both pointers belong to the drawing; the caller must neither free them nor use them after
  // tolvar_free.
  out.text = Kept(d, e.st);
  out.font = Kept(d, static_cast<std::u16string_view>(e.fo));
}

// Shared by the file and the memory readers. `read` fills the model and returns false with a
// reason when it cannot. Guarded does not fit here because the result is a pointer, so the same
// catches are repeated.
tolvar_drawing* Read(const std::function<bool(TJGdata&, std::u16string&)>& read) {
  try {
    lastError.clear();
    auto d = std::make_unique<tolvar_drawing>();
    std::u16string reason;
    // The unique_ptr still owns the drawing here, so a failed read frees the half-filled model on
    // return.
    if (!read(d->jg, reason)) return FailedNull<tolvar_drawing>(platform::Utf16ToUtf8(reason));
    // Prepares the model for writing before anyone holds it, which is why tolvar_writer_for does
    // not call S_Init.
    d->jg.S_Init();
    // Ownership passes to the caller only after every step that could fail.
    return d.release();
  } catch (const std::bad_alloc&) {
    return FailedNull<tolvar_drawing>("not enough memory");
  } catch (const std::exception& e) {
    return FailedNull<tolvar_drawing>(std::string("unexpected failure: ") + e.what());
  }
}

// Runs a writer's `body` on its model, the markers written before an entity.
template <class Body>
int Writing(tolvar_writer* w, Body&& body) {
  // The null test comes before the body runs, so the lambdas built on this function may use w
  // without testing it again.
  if (!w) return Failed("a null argument");
  return Guarded([&] {
    body(*w->jg);
    return 0;
  });
}

template <class Body>
int WritingEntity(tolvar_writer* w, Body&& body) {
  return Writing(w, [&](TJGdata& jg) {
    // The markers are sent again for every entity, since tolvar_set_markers only stores them in
    // the writer. Settings and comments go through Writing directly and so carry none.
    if (w->markers) jg.S_Attr(w->markers);
    body(jg);
  });
}

// The text is checked before WritingEntity starts, so a refused text leaves nothing in the model,
// not even the markers.
int WritingText(tolvar_writer* w, const char* text,
                const std::function<void(TJGdata&, std::u16string)>& body) {
  if (!w || !text) return Failed("a null argument");
  if (!ValidUtf8(text)) return Failed("the text is not UTF-8");
  return WritingEntity(w, [&](TJGdata& jg) { body(jg, Text16(text)); });
}

}  // namespace

extern "C" {

// Stops the build when the public header and the project's version disagree. Version 1.2.3 is
// encoded as 1*10000 + 2*100 + 3 = 10203; numbers compare in version order as long as minor and
// patch stay below 100.
static_assert(TOLVAR_HEADER_VERSION ==
                  TOLVAR_VERSION_MAJOR * 10000 + TOLVAR_VERSION_MINOR * 100 + TOLVAR_VERSION_PATCH,
              "the header's version is the project's");

int tolvar_version(void) {
  return TOLVAR_VERSION_MAJOR * 10000 + TOLVAR_VERSION_MINOR * 100 + TOLVAR_VERSION_PATCH;
}

// Meaningful only right after a call that reported failure: simple getters such as tolvar_get_line
// do not clear an older message when they succeed. The pointer holds until a later call on this
// thread sets or clears the message.
const char* tolvar_last_error(void) {
  return lastError.c_str();
}

const char* tolvar_exchange_file(void) {
  try {
    exchangeFile = platform::Utf16ToUtf8(platform::ProgramFolder() + u"JWC_TEMP.TXT");
  } catch (const std::bad_alloc&) {
    // Memory failure is reported as an empty string, not as null, and the last error is left as it
    // was.
    exchangeFile.clear();
  }
  return exchangeFile.c_str();
}

tolvar_drawing* tolvar_read(const char* path) {
  if (!path) return FailedNull<tolvar_drawing>("a null argument");
  if (!ValidUtf8(path)) return FailedNull<tolvar_drawing>("the path is not UTF-8");
  return Read(
      [&](TJGdata& jg, std::u16string& reason) { return jg.OpenTempFile(Text16(path), reason); });
}

// Null is accepted together with size 0 and read as empty input; null with a size above 0 is
// refused.
tolvar_drawing* tolvar_read_bytes(const char* bytes, size_t size) {
  if (!bytes && size > 0) return FailedNull<tolvar_drawing>("a null argument");
  return Read([&](TJGdata& jg, std::u16string& reason) {
    if (jg.OpenTempBytes(std::string_view(bytes ? bytes : "", size))) return true;
    // OpenTempBytes hands back no reason of its own, so the message is supplied here for Read to
    // pass on.
    reason = u"not enough memory";
    return false;
  });
}

// Ends the life of every string the getters returned for this drawing. Null is allowed, as delete
// ignores it.
void tolvar_free(tolvar_drawing* drawing) {
  delete drawing;
}

int tolvar_get_header(const tolvar_drawing* d, tolvar_header* out) {
  if (!d || !out) return Failed("a null argument");
  return Guarded([&] {
    // The getters take a const drawing for the caller's sake but may still add to its kept texts.
    // The cast is valid because Read creates every drawing as a non-const object.
    auto& drawing = const_cast<tolvar_drawing&>(*d);
    const TJGdata& jg = drawing.jg;
    // Converted only while the copy is empty; reassigning a filled string could move its
    // characters away from a pointer already given out.
    if (drawing.file.empty()) drawing.file = platform::Utf16ToUtf8(jg.ZumenFile);
    out->file = drawing.file.c_str();
    out->axis_angle = jg.Jikukaku;
    out->paper_width = jg.ZumenXsize;
    out->paper_height = jg.ZumenYsize;
    for (int k = 0; k < 16; ++k) out->scale[k] = jg.LGrpScale[static_cast<std::size_t>(k)];
    out->utf8 = jg.MojiCode ? 1 : 0;
    out->current_layer_group = jg.CurLGrp;
    out->current_layer = jg.CurLay;
    out->current_colour = jg.CurCol;
    out->current_line_type = jg.CurLtp;
    out->current_width = jg.CurWid;
    out->current_text_kind = jg.CurMjs;
    out->current_free_text = {jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC};
    if (drawing.font.empty()) drawing.font = platform::Utf16ToUtf8(jg.CurFont);
    out->current_font = drawing.font.c_str();
    // The model's text kinds are used from 1 to 10 and the C array runs from 0, so kind 1 lands in
    // text_kinds[0] and kind 10 in text_kinds[9].
    for (int k = 1; k <= 10; ++k) {
      const TJwwMojisyu& m = jg.Mojisyu[k];
      out->text_kinds[k - 1] = {m.mw, m.mh, m.md, m.col};
    }
    return 0;
  });
}

// A point that was not given is no failure: the call returns 0 with given set to 0, so callers
// must look at that field before using x and y.
int tolvar_get_indicated_point(const tolvar_drawing* d, int number, tolvar_indicated_point* out) {
  if (!d || !out) return Failed("a null argument");
  // The range is tested before the cast, so a negative number never becomes a huge index. The size
  // of IPoints is tested as well, as the array may be shorter than 100.
  if (number < 1 || number > 99 || static_cast<std::size_t>(number) >= d->jg.IPoints.size())
    return Failed("indicated point " + std::to_string(number) + " is not 1 to 99");
  const TJwwIndPoint& p = d->jg.IPoints[static_cast<std::size_t>(number)];
  out->given = p.flg ? 1 : 0;
  out->x = p.x, out->y = p.y;
  out->kind = p.sta;
  return 0;
}

// Returns 0 both for a kind without entities and for a null drawing or unknown kind, and sets no
// error, so the result alone does not tell these apart.
size_t tolvar_count(const tolvar_drawing* d, int kind) {
  if (!d) return 0;
  const TJGdata& jg = d->jg;
  // The position in this table is the public kind number: 0 for all entities, 1 for lines, 9 to 11
  // for solids of corners, 12 to 15 for circular ones. Reordering it would change what callers
  // receive.
  const std::int32_t counts[16] = {jg.EntN,     jg.EntLineN, jg.EntCircN, jg.EntArcN,
                                   jg.EntTextN, jg.EntPntN,  jg.EntMarkN, jg.EntDimN,
                                   jg.EntBlkN,  jg.EntSld2N, jg.EntSld3N, jg.EntSld4N,
                                   jg.EntSldCN, jg.EntSldEN, jg.EntSldON, jg.EntSldGN};
  if (kind < 0 || kind > 15) return 0;
  const std::int32_t n = counts[kind];
  return n > 0 ? static_cast<size_t>(n) : 0;
}

// Steps through the entities of all kinds in the model's one sequence, giving for each its kind
// and its number within that kind. Both outputs are checked before either is written.
int tolvar_get_order(const tolvar_drawing* d, size_t index, int* kind, size_t* of_kind) {
  if (CheckIndex(d, kind, index, d ? d->jg.EntN : 0, "entities") != 0) return -1;
  if (!of_kind) return Failed("a null argument");
  const TJwwEntNo& at = d->jg.EntNo[index];
  *kind = at.yn;
  *of_kind = static_cast<size_t>(at.no);
  return 0;
}

int tolvar_get_line(const tolvar_drawing* d, size_t index, tolvar_line* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntLineN : 0, "lines") != 0) return -1;
  CopyLine(d->jg.EntLine[index], *out);
  return 0;
}

// Copies many lines' coordinates in one call, four doubles a line as x1, y1, x2, y2, so out must
// have room for 4 * count values. A count of 0 is valid even with a null out.
int tolvar_get_line_coordinates(const tolvar_drawing* d, size_t start, size_t count, double* out) {
  if (!d || (!out && count > 0)) return Failed("a null argument");
  const std::size_t lines = d->jg.Lines().size();
  // Written as a subtraction because start + count could wrap around. The first test guarantees
  // that lines - start does not go below zero. With 10 lines, start 8 and count 3 fail since 3 >
  // 2, while start 10 and count 0 pass.
  if (start > lines || count > lines - start)
    return Failed(std::to_string(count) + " lines from line " + std::to_string(start) +
                  " run past the end: " + std::to_string(lines) + " lines");
  for (const TJwwEntLine& l : d->jg.Lines().subspan(start, count)) {
    *out++ = l.x1, *out++ = l.y1, *out++ = l.x2, *out++ = l.y2;
  }
  return 0;
}

int tolvar_get_circle(const tolvar_drawing* d, size_t index, tolvar_circle* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntCircN : 0, "circles") != 0) return -1;
  const TJwwEntCircle& e = d->jg.EntCirc[index];
  CopyAttributes(e.att, *out);
  out->cx = e.cx, out->cy = e.cy, out->r = e.cr;
  return 0;
}

int tolvar_get_arc(const tolvar_drawing* d, size_t index, tolvar_arc* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntArcN : 0, "arcs") != 0) return -1;
  const TJwwEntArc& e = d->jg.EntArc[index];
  CopyAttributes(e.att, *out);
  out->cx = e.cx, out->cy = e.cy, out->r = e.cr;
  out->start = e.sa, out->end = e.ea, out->flatness = e.he, out->tilt = e.ka;
  return 0;
}

// Unlike tolvar_get_line, this allocates copies of the text and font, so it runs under Guarded.
int tolvar_get_text(const tolvar_drawing* d, size_t index, tolvar_text* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntTextN : 0, "texts") != 0) return -1;
  return Guarded([&] {
    auto& drawing = const_cast<tolvar_drawing&>(*d);
    CopyText(drawing, drawing.jg.EntText[index], *out);
    return 0;
  });
}

int tolvar_get_point(const tolvar_drawing* d, size_t index, tolvar_point* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntPntN : 0, "points") != 0) return -1;
  const TJwwEntPnt& e = d->jg.EntPnt[index];
  CopyAttributes(e.att, *out);
  out->x = e.px, out->y = e.py;
  return 0;
}

int tolvar_get_mark(const tolvar_drawing* d, size_t index, tolvar_mark* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntMarkN : 0, "marks") != 0) return -1;
  const TJwwEntMark& e = d->jg.EntMark[index];
  CopyAttributes(e.att, *out);
  out->x = e.px, out->y = e.py, out->scale = e.bai, out->angle = e.ang;
  out->code = e.cod;
  return 0;
}

int tolvar_get_dimension(const tolvar_drawing* d, size_t index, tolvar_dimension* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntDimN : 0, "dimensions") != 0) return -1;
  return Guarded([&] {
    auto& drawing = const_cast<tolvar_drawing&>(*d);
    const TJwwEntDim& e = drawing.jg.EntDim[index];
    // The dimension, its line and its text each carry attributes of their own, and all three sets
    // are copied.
    CopyAttributes(e.att, *out);
    CopyLine(e.lin, out->line);
    CopyText(drawing, e.txt, out->text);
    return 0;
  });
}

int tolvar_get_block(const tolvar_drawing* d, size_t index, tolvar_block* out) {
  if (CheckIndex(d, out, index, d ? d->jg.EntBlkN : 0, "blocks") != 0) return -1;
  return Guarded([&] {
    auto& drawing = const_cast<tolvar_drawing&>(*d);
    const TJwwEntBlk& e = drawing.jg.EntBlk[index];
    CopyAttributes(e.att, *out);
    out->x = e.px, out->y = e.py;
    out->name = Kept(drawing, e.nam);
    return 0;
  });
}

// The output is cleared before the kind and index are looked at. Corners beyond the solid's own
// count therefore read as 0, and a failure after the null check leaves a zeroed struct, not the
// caller's former values.
int tolvar_get_solid(const tolvar_drawing* d, int kind, size_t index, tolvar_solid* out) {
  if (!d || !out) return Failed("a null argument");
  const TJGdata& jg = d->jg;
  *out = tolvar_solid{};
  switch (kind) {
    case TOLVAR_SOLID2: {
      if (CheckIndex(d, out, index, jg.EntSld2N, "solids of two corners") != 0) return -1;
      const TJwwEntSld2& e = jg.EntSld2[index];
      CopyAttributes(e.att, *out);
      out->colour_value = e.Color, out->corners = 2;
      out->x[0] = e.x1, out->y[0] = e.y1, out->x[1] = e.x2, out->y[1] = e.y2;
      return 0;
    }
    case TOLVAR_SOLID3: {
      if (CheckIndex(d, out, index, jg.EntSld3N, "solids of three corners") != 0) return -1;
      const TJwwEntSld3& e = jg.EntSld3[index];
      CopyAttributes(e.att, *out);
      out->colour_value = e.Color, out->corners = 3;
      out->x[0] = e.x1, out->y[0] = e.y1, out->x[1] = e.x2, out->y[1] = e.y2;
      out->x[2] = e.x3, out->y[2] = e.y3;
      return 0;
    }
    case TOLVAR_SOLID4: {
      if (CheckIndex(d, out, index, jg.EntSld4N, "solids of four corners") != 0) return -1;
      const TJwwEntSld4& e = jg.EntSld4[index];
      CopyAttributes(e.att, *out);
      out->colour_value = e.Color, out->corners = 4;
      out->x[0] = e.x1, out->y[0] = e.y1, out->x[1] = e.x2, out->y[1] = e.y2;
      out->x[2] = e.x3, out->y[2] = e.y3, out->x[3] = e.x4, out->y[3] = e.y4;
      return 0;
    }
    default:
      return Failed("kind " + std::to_string(kind) + " is not a solid of corners (9 to 11)");
  }
}

int tolvar_get_solid_arc(const tolvar_drawing* d, int kind, size_t index, tolvar_solid_arc* out) {
  if (!d || !out) return Failed("a null argument");
  const TJGdata& jg = d->jg;
  *out = tolvar_solid_arc{};
  // These two kinds share one record type and differ only in the array they come from. The count
  // must be chosen by the same flag as the array, or the index check would guard the wrong one.
  // inner_r stays 0 from the clearing above.
  if (kind == TOLVAR_SOLID_SECTOR || kind == TOLVAR_SOLID_ARC) {
    const bool sector = kind == TOLVAR_SOLID_SECTOR;
    if (CheckIndex(d, out, index, sector ? jg.EntSldCN : jg.EntSldEN, "circular solids") != 0)
      return -1;
    const TJwwEntSldC& e = sector ? jg.EntSldC[index] : jg.EntSldE[index];
    CopyAttributes(e.att, *out);
    out->colour_value = e.Color;
    out->cx = e.cx, out->cy = e.cy, out->r = e.cr, out->flatness = e.he, out->tilt = e.ka;
    out->start = e.sa, out->sweep = e.da, out->code = e.fl;
    return 0;
  }
  // The ring kinds use the other record type, which supplies inner_r; here it is code that stays
  // 0.
  if (kind == TOLVAR_SOLID_RING || kind == TOLVAR_SOLID_RING_ARC) {
    const bool ring = kind == TOLVAR_SOLID_RING;
    if (CheckIndex(d, out, index, ring ? jg.EntSldON : jg.EntSldGN, "circular solids") != 0)
      return -1;
    const TJwwEntSldD& e = ring ? jg.EntSldO[index] : jg.EntSldG[index];
    CopyAttributes(e.att, *out);
    out->colour_value = e.Color;
    out->cx = e.cx, out->cy = e.cy, out->r = e.cr, out->flatness = e.he, out->tilt = e.ka;
    out->start = e.sa, out->sweep = e.da, out->inner_r = e.ri;
    return 0;
  }
  return Failed("kind " + std::to_string(kind) + " is not a circular solid (12 to 15)");
}

// Makes a writer with an empty model of its own, which needs its own S_Init because it does not
// pass through Read.
tolvar_writer* tolvar_writer_new(void) {
  try {
    lastError.clear();
    auto w = std::make_unique<tolvar_writer>();
    w->own = std::make_unique<TJGdata>();
    w->jg = w->own.get();
    w->jg->S_Init();
    return w.release();
  } catch (const std::bad_alloc&) {
    return FailedNull<tolvar_writer>("not enough memory");
  }
}

// Writes go straight into the drawing's model, and tolvar_writer_save then saves that model.
// Freeing the writer leaves the drawing alive.
tolvar_writer* tolvar_writer_for(tolvar_drawing* d) {
  if (!d) return FailedNull<tolvar_writer>("a null argument");
  try {
    lastError.clear();
    auto w = std::make_unique<tolvar_writer>();
    w->jg = &d->jg;
    return w.release();
  } catch (const std::bad_alloc&) {
    return FailedNull<tolvar_writer>("not enough memory");
  }
}

void tolvar_writer_free(tolvar_writer* w) {
  delete w;
}

int tolvar_set_layer_group(tolvar_writer* w, int layer_group) {
  return Writing(w, [&](TJGdata& jg) { jg.S_LGrp(layer_group); });
}

int tolvar_set_layer(tolvar_writer* w, int layer) {
  return Writing(w, [&](TJGdata& jg) { jg.S_Lay(layer); });
}

// Zero and negative colours all become S_Col(0, 1), while a positive one is passed with a second
// argument of 0: -2 gives S_Col(0, 1) and 3 gives S_Col(3, 0). Line types and point colours follow
// the same pattern.
int tolvar_set_colour(tolvar_writer* w, int colour) {
  return Writing(w, [&](TJGdata& jg) {
    if (colour <= 0)
      jg.S_Col(0, 1);
    else
      jg.S_Col(colour, 0);
  });
}

int tolvar_set_line_type(tolvar_writer* w, int line_type) {
  return Writing(w, [&](TJGdata& jg) {
    if (line_type <= 0)
      jg.S_Ltp(0, 1);
    else
      jg.S_Ltp(line_type, 0);
  });
}

int tolvar_set_width(tolvar_writer* w, int width) {
  return Writing(w, [&](TJGdata& jg) { jg.S_Wid(width); });
}

int tolvar_set_point_colour(tolvar_writer* w, int colour) {
  return Writing(w, [&](TJGdata& jg) {
    if (colour <= 0)
      jg.S_PCol(0, 1);
    else
      jg.S_PCol(colour, 0);
  });
}

int tolvar_set_solid_colour(tolvar_writer* w, int32_t colour_value) {
  return Writing(w, [&](TJGdata& jg) { jg.S_SCol(colour_value); });
}

int tolvar_set_text_kind(tolvar_writer* w, int kind) {
  // Kind 0 has sizes of its own, which only tolvar_set_text_size gives.
  if (kind == 0) return Failed("text kind 0 takes its sizes: set it with tolvar_set_text_size");
  return Writing(w, [&](TJGdata& jg) { jg.S_Mjs(kind, 0, 0, 0, 0, 0); });
}

// Always writes kind 0, the one kind whose sizes and colour are given by the caller;
// tolvar_set_text_kind refuses that kind.
int tolvar_set_text_size(tolvar_writer* w, double char_width, double char_height, double char_depth,
                         int colour) {
  return Writing(w,
                 [&](TJGdata& jg) { jg.S_Mjs(0, char_width, char_height, char_depth, colour, 0); });
}

int tolvar_set_text_mbs(tolvar_writer* w, int mbs) {
  return Writing(w, [&](TJGdata& jg) { jg.S_Mbs(mbs); });
}

int tolvar_set_font(tolvar_writer* w, const char* font) {
  if (!w || !font) return Failed("a null argument");
  if (!ValidUtf8(font)) return Failed("the font's name is not UTF-8");
  return Writing(w, [&](TJGdata& jg) { jg.S_Font(Text16(font)); });
}

int tolvar_set_markers(tolvar_writer* w, int bits) {
  if (!w) return Failed("a null argument");
  // Keeps the low five bits and drops the rest silently, so 33 is stored as 1. Nothing reaches the
  // model until the next entity is written.
  w->markers = bits & 31;
  return 0;
}

int tolvar_write_line(tolvar_writer* w, double x1, double y1, double x2, double y2) {
  return WritingEntity(w, [&](TJGdata& jg) { jg.S_Line(x1, y1, x2, y2); });
}

int tolvar_write_circle(tolvar_writer* w, double cx, double cy, double r) {
  return WritingEntity(w, [&](TJGdata& jg) { jg.S_Circle(cx, cy, r); });
}

int tolvar_write_arc(tolvar_writer* w, double cx, double cy, double r, double start, double end,
                     double flatness, double tilt) {
  return WritingEntity(w, [&](TJGdata& jg) { jg.S_Arc(cx, cy, r, start, end, flatness, tilt); });
}

int tolvar_write_point(tolvar_writer* w, double x, double y) {
  return WritingEntity(w, [&](TJGdata& jg) { jg.S_Ten(x, y); });
}

int tolvar_write_mark(tolvar_writer* w, double x, double y, double scale, double angle, int code) {
  return WritingEntity(w, [&](TJGdata& jg) { jg.S_Mark(x, y, scale, angle, code); });
}

int tolvar_write_text(tolvar_writer* w, double x, double y, const char* text) {
  // The plain form is the general one with direction (1, 0).
  return tolvar_write_text_towards(w, x, y, 1, 0, text);
}

int tolvar_write_text_towards(tolvar_writer* w, double x, double y, double dx, double dy,
                              const char* text) {
  return WritingText(w, text,
                     [&](TJGdata& jg, std::u16string t) { jg.S_Text(0, x, y, dx, dy, t); });
}

int tolvar_write_dimension(tolvar_writer* w, double x1, double y1, double x2, double y2,
                           double text_x, double text_y, double text_dx, double text_dy,
                           const char* text) {
  return WritingText(w, text, [&](TJGdata& jg, std::u16string t) {
    jg.S_Dim(x1, y1, x2, y2, text_x, text_y, text_dx, text_dy, t);
  });
}

// x and y must each hold at least `corners` values. The count is checked before WritingEntity, so
// a wrong one writes neither markers nor a solid.
int tolvar_write_solid(tolvar_writer* w, int corners, const double* x, const double* y) {
  if (!w || !x || !y) return Failed("a null argument");
  if (corners < 2 || corners > 4)
    return Failed("a solid has 2 to 4 corners, not " + std::to_string(corners));
  return WritingEntity(w, [&](TJGdata& jg) {
    if (corners == 2) jg.S_Solid2(x[0], y[0], x[1], y[1]);
    if (corners == 3) jg.S_Solid3(x[0], y[0], x[1], y[1], x[2], y[2]);
    if (corners == 4) jg.S_Solid4(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  });
}

// Takes n points and writes n - 1 joined segments under one set of markers. Three points give the
// segments 0 to 1 and 1 to 2.
int tolvar_write_polyline(tolvar_writer* w, size_t n, const double* x, const double* y) {
  if (!w || !x || !y) return Failed("a null argument");
  if (n < 2) return Failed("a polyline has at least 2 points");
  return WritingEntity(w, [&](TJGdata& jg) {
    // The segments gather in the model, not in this function. Should a step below throw, the
    // closing reset is skipped, and this one lets the next polyline still begin with a reset.
    jg.S_PLineReset();
    for (size_t k = 0; k + 1 < n; ++k) jg.S_PLineSet(x[k], y[k], x[k + 1], y[k + 1]);
    jg.S_PLine();
    jg.S_PLineReset();
  });
}

int tolvar_write_comment(tolvar_writer* w, const char* text) {
  if (!w || !text) return Failed("a null argument");
  if (!ValidUtf8(text)) return Failed("the text is not UTF-8");
  return Writing(w, [&](TJGdata& jg) { jg.S_Comment(Text16(text)); });
}

int tolvar_writer_save(tolvar_writer* w, const char* path) {
  if (!w || !path) return Failed("a null argument");
  if (!ValidUtf8(path)) return Failed("the path is not UTF-8");
  return Guarded([&] {
    std::u16string reason;
    // A false result is turned into the last error inside the body, after Guarded has cleared the
    // old message, so the reason given by SaveTempFile reaches the caller.
    if (w->jg->SaveTempFile(Text16(path), reason)) return 0;
    return Failed(platform::Utf16ToUtf8(reason));
  });
}

}  // extern "C"
