/**
 * @file
 * The exchange class in plain C, for a transformation written in any
 * language that can call a C function: read the host's exchange file
 * ("JWC_TEMP.TXT") into a drawing, look at its header, its current
 * attributes and every entity in drawing order, and write entities back
 * through a writer that saves the file as the host reads it.
 *
 * Conventions:
 *  - every name begins with tolvar_; no C++ type crosses this interface;
 *  - text is UTF-8, whatever the file's own encoding;
 *  - a function that can fail says so by its result: a null pointer, or
 *    an int that is 0 on success and -1 on failure; tolvar_last_error()
 *    then says why, in English words, for the calling thread;
 *  - a pointer to text the library returns stays valid until the object
 *    it came from is freed; a record is copied into the caller's struct.
 *
 * Kinds, as the drawing order numbers them: 1 line, 2 circle, 3 arc, 4 text,
 * 5 point, 6 mark, 7 dimension, 8 block insertion, 9 to 11 solids of two to
 * four corners, 12 and 13 circular solids ("sc", "se"), 14 and 15 circular
 * solids with a second radius ("so", "sg").
 */
#ifndef TOLVAR_EXCHANGE_H
#define TOLVAR_EXCHANGE_H

#include <stddef.h>
#include <stdint.h>

/**
 * @def TOLVAR_API
 * How the library gives out a function: imported from tolvar_exchange.dll
 * on Windows, a plain declaration elsewhere.
 */
#if defined(_WIN32)
#if defined(TOLVAR_BUILDING_C)
#define TOLVAR_API __declspec(dllexport)
#else
#define TOLVAR_API __declspec(dllimport)
#endif
#elif defined(TOLVAR_BUILDING_C)
#define TOLVAR_API __attribute__((visibility("default")))
#else
#define TOLVAR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The version of this header, as tolvar_version() gives the library's: a
 * program that looks the functions up at run time compares the two majors.
 */
#define TOLVAR_HEADER_VERSION 10300

/** The version of the library: major * 10000 + minor * 100 + patch. */
TOLVAR_API int tolvar_version(void);

/**
 * Why the last call of this thread that failed did fail, in English words
 * ("no such file", "index 7 past the end: 3 lines"); "" when none has failed.
 * Valid until this thread's next call into the library.
 */
TOLVAR_API const char* tolvar_last_error(void);

/**
 * The exchange file of a transformation: "JWC_TEMP.TXT" in the folder of the
 * running program (UTF-8), where the host writes it before it starts the
 * program. Valid until this thread's next call into the library.
 */
TOLVAR_API const char* tolvar_exchange_file(void);

/** The kind codes of the drawing order. */
enum tolvar_kind {
  TOLVAR_LINE = 1,           /**< A line segment, tolvar_line. */
  TOLVAR_CIRCLE = 2,         /**< A circle, tolvar_circle. */
  TOLVAR_ARC = 3,            /**< An arc, tolvar_arc. */
  TOLVAR_TEXT = 4,           /**< A text, tolvar_text. */
  TOLVAR_POINT = 5,          /**< A point, tolvar_point. */
  TOLVAR_MARK = 6,           /**< A mark, tolvar_mark. */
  TOLVAR_DIMENSION = 7,      /**< A dimension, tolvar_dimension. */
  TOLVAR_BLOCK = 8,          /**< A block insertion, tolvar_block. */
  TOLVAR_SOLID2 = 9,         /**< A solid of two corners, tolvar_solid. */
  TOLVAR_SOLID3 = 10,        /**< A solid of three corners, tolvar_solid. */
  TOLVAR_SOLID4 = 11,        /**< A solid of four corners, tolvar_solid. */
  TOLVAR_SOLID_SECTOR = 12,  /**< A circular solid ("sc"), tolvar_solid_arc. */
  TOLVAR_SOLID_ARC = 13,     /**< A circular solid ("se"), tolvar_solid_arc. */
  TOLVAR_SOLID_RING = 14,    /**< A circular solid with a second radius ("so"). */
  TOLVAR_SOLID_RING_ARC = 15 /**< A circular solid with a second radius ("sg"). */
};

/** A drawing read from an exchange file; made by tolvar_read. */
typedef struct tolvar_drawing tolvar_drawing;

/**
 * Reads the exchange file at `path` (UTF-8). NULL when it cannot be read:
 * tolvar_last_error says why. Free it with tolvar_free.
 */
TOLVAR_API tolvar_drawing* tolvar_read(const char* path);

/** The same, from the bytes of an exchange file in memory. */
TOLVAR_API tolvar_drawing* tolvar_read_bytes(const char* bytes, size_t size);

/** Frees a drawing and every text it returned; NULL is nothing to free. */
TOLVAR_API void tolvar_free(tolvar_drawing* drawing);

/** The attributes every entity carries, first in every record. */
#define TOLVAR_ATTRIBUTES                                                                   \
  int32_t layer_group; /**< The layer group, 0 to 15. */                                    \
  int32_t layer;       /**< The layer, 0 to 15, within the group. */                        \
  int32_t colour;      /**< The colour number; a point's point colour, a text's its kind's; \
                            10 with a solid's colour value. */                              \
  int32_t line_type;   /**< The line type: 1 to 9, 11 to 19, 31 and above. */               \
  int32_t width;       /**< The line width, 0 to 30000. */                                  \
  int32_t markers;     /**< The markers z1 to z5 before it: bits 1, 2, 4, 8, 16. */         \
  int32_t point_no     /**< The indicated point it belongs to, 0 for none. */

/** A line segment (kind 1). */
typedef struct tolvar_line {
  TOLVAR_ATTRIBUTES;
  int32_t curve; /**< 0 alone, n > 0 a segment of the n-th polyline of the file. */
  double x1;     /**< Where it starts. */
  double y1;     /**< Where it starts. */
  double x2;     /**< Where it ends. */
  double y2;     /**< Where it ends. */
} tolvar_line;

/** A circle (kind 2). */
typedef struct tolvar_circle {
  TOLVAR_ATTRIBUTES;
  double cx; /**< The centre. */
  double cy; /**< The centre. */
  double r;  /**< The radius. */
} tolvar_circle;

/** An arc (kind 3): angles in degrees, flatness 1 for a circular arc. */
typedef struct tolvar_arc {
  TOLVAR_ATTRIBUTES;
  double cx;       /**< The centre. */
  double cy;       /**< The centre. */
  double r;        /**< The radius (across the major axis). */
  double start;    /**< Where it starts, degrees anticlockwise. */
  double end;      /**< Where it ends, degrees anticlockwise. */
  double flatness; /**< The minor axis over the major, 1 for a circular arc. */
  double tilt;     /**< The major axis's angle, degrees. */
} tolvar_arc;

/**
 * A text (kind 4), and the text of a dimension: at (x, y), running towards
 * (dx, dy); `text` and `font` valid until the drawing is freed.
 */
typedef struct tolvar_text {
  TOLVAR_ATTRIBUTES;
  int32_t command;    /**< Its command word: 0 "ch", 1 "cv", 2 "cs", ... 9 "c2". */
  int32_t mbs;        /**< The text mbs number, 0 to 8. */
  int32_t kind;       /**< Text kind 1 to 10, or another value for the free kind. */
  double char_width;  /**< The character width. */
  double char_height; /**< The character height. */
  double char_depth;  /**< The third size value. */
  double x;           /**< Where it stands. */
  double y;           /**< Where it stands. */
  double dx;          /**< The direction it runs in. */
  double dy;          /**< The direction it runs in. */
  const char* text;   /**< The text, UTF-8. */
  const char* font;   /**< Its font, UTF-8. */
} tolvar_text;

/** A point (kind 5). */
typedef struct tolvar_point {
  TOLVAR_ATTRIBUTES;
  double x; /**< Where it stands. */
  double y; /**< Where it stands. */
} tolvar_point;

/** A mark (kind 6): a point with a scale, an angle (degrees) and a code. */
typedef struct tolvar_mark {
  TOLVAR_ATTRIBUTES;
  double x;     /**< Where it stands. */
  double y;     /**< Where it stands. */
  double scale; /**< Its scale. */
  double angle; /**< Its angle, degrees. */
  int32_t code; /**< Which mark. */
} tolvar_mark;

/** A dimension (kind 7): its line and its measure text. */
typedef struct tolvar_dimension {
  TOLVAR_ATTRIBUTES;
  tolvar_line line; /**< The dimension line. */
  tolvar_text text; /**< The measure text. */
} tolvar_dimension;

/** A block insertion (kind 8); `name` valid until the drawing is freed. */
typedef struct tolvar_block {
  TOLVAR_ATTRIBUTES;
  double x;         /**< Where it is inserted. */
  double y;         /**< Where it is inserted. */
  const char* name; /**< The block's name, UTF-8. */
} tolvar_block;

/** A solid of two to four corners (kinds 9 to 11); unused corners are 0. */
typedef struct tolvar_solid {
  TOLVAR_ATTRIBUTES;
  int32_t colour_value; /**< Its colour, red + green * 256 + blue * 65536. */
  int32_t corners;      /**< 2, 3 or 4. */
  double x[4];          /**< The corners. */
  double y[4];          /**< The corners. */
} tolvar_solid;

/**
 * A circular solid (kinds 12 to 15): start and sweep in degrees; `code` for
 * kinds 12 and 13, `inner_r` (a second radius) for 14 and 15.
 */
typedef struct tolvar_solid_arc {
  TOLVAR_ATTRIBUTES;
  int32_t colour_value; /**< Its colour, red + green * 256 + blue * 65536. */
  double cx;            /**< The centre. */
  double cy;            /**< The centre. */
  double r;             /**< The radius. */
  double flatness;      /**< The minor axis over the major, 1 for a circle. */
  double tilt;          /**< The major axis's angle, degrees. */
  double start;         /**< Where it starts, degrees. */
  double sweep;         /**< How far it turns, degrees. */
  int32_t code;         /**< Its code (kinds 12 and 13). */
  double inner_r;       /**< The second radius (kinds 14 and 15). */
} tolvar_solid_arc;

/** The sizes and colour of a text kind. */
typedef struct tolvar_text_kind {
  double char_width;  /**< The character width. */
  double char_height; /**< The character height. */
  double char_depth;  /**< The third size value. */
  int32_t colour;     /**< The colour number of its texts. */
} tolvar_text_kind;

/**
 * The header of a drawing; `file` and `current_font` valid until the drawing
 * is freed.
 */
typedef struct tolvar_header {
  const char* file;                   /**< The drawing's file name; "" for none. */
  double axis_angle;                  /**< The axis angle, degrees. */
  double paper_width;                 /**< The paper's width. */
  double paper_height;                /**< The paper's height. */
  double scale[16];                   /**< The scale of each layer group. */
  int32_t utf8;                       /**< 1 when the file was UTF-8: a save writes UTF-8. */
  int32_t current_layer_group;        /**< The host's current layer group. */
  int32_t current_layer;              /**< The host's current layer. */
  int32_t current_colour;             /**< The host's current colour. */
  int32_t current_line_type;          /**< The host's current line type. */
  int32_t current_width;              /**< The host's current line width. */
  int32_t current_text_kind;          /**< The host's current text kind. */
  tolvar_text_kind current_free_text; /**< The sizes of the free text kind 0. */
  const char* current_font;           /**< The host's current font; "" for none. */
  tolvar_text_kind text_kinds[10];    /**< Text kinds 1 to 10. */
} tolvar_header;

/** An indicated point, 1 to 99: a point the user gave the host. */
typedef struct tolvar_indicated_point {
  int32_t given; /**< 1 once the point has been given. */
  double x;      /**< Where it is. */
  double y;      /**< Where it is. */
  int32_t kind;  /**< What it was given on: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch". */
} tolvar_indicated_point;

/** The drawing's header values. 0, or -1 for a null argument. */
TOLVAR_API int tolvar_get_header(const tolvar_drawing* d, tolvar_header* out);
/** Indicated point `number`, 1 to 99. */
TOLVAR_API int tolvar_get_indicated_point(const tolvar_drawing* d, int number,
                                          tolvar_indicated_point* out);

/** The number of entities of `kind` (1 to 15), or of all (0); 0 for NULL. */
TOLVAR_API size_t tolvar_count(const tolvar_drawing* d, int kind);
/** Place `index` of the drawing order: the entity's kind and its index among its kind. */
TOLVAR_API int tolvar_get_order(const tolvar_drawing* d, size_t index, int* kind, size_t* of_kind);

/**
 * @name The entities, by kind
 * The entity at `index` (from 0) of its kind, copied into `out`: 0, or -1
 * for an index past the end or a null argument.
 * @{
 */
/** Line `index`. */
TOLVAR_API int tolvar_get_line(const tolvar_drawing* d, size_t index, tolvar_line* out);
/**
 * The coordinates of lines `start` to `start + count - 1`, four doubles a
 * line (x1, y1, x2, y2) into `out`, which holds 4 * `count`: a whole
 * drawing's lines in one call. -1 when they run past the last line.
 */
TOLVAR_API int tolvar_get_line_coordinates(const tolvar_drawing* d, size_t start, size_t count,
                                           double* out);
/** Circle `index`. */
TOLVAR_API int tolvar_get_circle(const tolvar_drawing* d, size_t index, tolvar_circle* out);
/** Arc `index`. */
TOLVAR_API int tolvar_get_arc(const tolvar_drawing* d, size_t index, tolvar_arc* out);
/** Text `index`; its texts stay valid until the drawing is freed. */
TOLVAR_API int tolvar_get_text(const tolvar_drawing* d, size_t index, tolvar_text* out);
/** Point `index`. */
TOLVAR_API int tolvar_get_point(const tolvar_drawing* d, size_t index, tolvar_point* out);
/** Mark `index`. */
TOLVAR_API int tolvar_get_mark(const tolvar_drawing* d, size_t index, tolvar_mark* out);
/** Dimension `index`. */
TOLVAR_API int tolvar_get_dimension(const tolvar_drawing* d, size_t index, tolvar_dimension* out);
/** Block insertion `index`. */
TOLVAR_API int tolvar_get_block(const tolvar_drawing* d, size_t index, tolvar_block* out);
/** Solid `index` of kind 9, 10 or 11. */
TOLVAR_API int tolvar_get_solid(const tolvar_drawing* d, int kind, size_t index, tolvar_solid* out);
/** Circular solid `index` of kind 12, 13, 14 or 15. */
TOLVAR_API int tolvar_get_solid_arc(const tolvar_drawing* d, int kind, size_t index,
                                    tolvar_solid_arc* out);
/** @} */

/**
 * A writer of command lines for the host: attribute settings, then entities
 * in them, saved as the exchange file. tolvar_writer_new starts with the
 * host's defaults; tolvar_writer_for writes for a drawing that was read (its
 * current attributes and its encoding; the drawing must outlive the writer).
 */
typedef struct tolvar_writer tolvar_writer;
/** A writer with the host's defaults; NULL when memory runs out. */
TOLVAR_API tolvar_writer* tolvar_writer_new(void);
/** A writer for drawing `d`, in its current attributes and its encoding. */
TOLVAR_API tolvar_writer* tolvar_writer_for(tolvar_drawing* d);
/** Frees a writer; NULL is nothing to free. */
TOLVAR_API void tolvar_writer_free(tolvar_writer* w);

/**
 * @name The working attributes
 * The attributes of what is written next. A value out of range falls back
 * on the host's current one, as the class does. 0, or -1 for NULL.
 * @{
 */
/** The layer group, 0 to 15. */
TOLVAR_API int tolvar_set_layer_group(tolvar_writer* w, int layer_group);
/** The layer, 0 to 15. */
TOLVAR_API int tolvar_set_layer(tolvar_writer* w, int layer);
/** A colour number; 0 or below stands for the host's current colour. */
TOLVAR_API int tolvar_set_colour(tolvar_writer* w, int colour);
/** A line type; 0 or below stands for the host's current one. */
TOLVAR_API int tolvar_set_line_type(tolvar_writer* w, int line_type);
/** A line width; -1 stands for the host's current one. */
TOLVAR_API int tolvar_set_width(tolvar_writer* w, int width);
/** The colour of points and marks; 0 or below for the host's current colour. */
TOLVAR_API int tolvar_set_point_colour(tolvar_writer* w, int colour);
/** The colour value of solids, red + green * 256 + blue * 65536. */
TOLVAR_API int tolvar_set_solid_colour(tolvar_writer* w, int32_t colour_value);
/**
 * Text kind 1 to 10 (the table's sizes and colour); any other kind but 0 is
 * the host's current one. Kind 0 is refused: tolvar_set_text_size sets it.
 */
TOLVAR_API int tolvar_set_text_kind(tolvar_writer* w, int kind);
/** The free text kind: character width, height, third size and colour. */
TOLVAR_API int tolvar_set_text_size(tolvar_writer* w, double char_width, double char_height,
                                    double char_depth, int colour);
/** The text mbs number, 0 to 8 (outside it, 0). */
TOLVAR_API int tolvar_set_text_mbs(tolvar_writer* w, int mbs);
/** The font of the texts that follow (UTF-8). */
TOLVAR_API int tolvar_set_font(tolvar_writer* w, const char* font);
/** The markers z1 to z5 before what follows: bits 1, 2, 4, 8, 16. */
TOLVAR_API int tolvar_set_markers(tolvar_writer* w, int bits);
/** @} */

/**
 * @name The entities written
 * Entities in the working attributes. Degenerate geometry is dropped, as
 * the class drops it. 0, or -1 for NULL or a text that is not UTF-8.
 * @{
 */
/** A line from (x1, y1) to (x2, y2). */
TOLVAR_API int tolvar_write_line(tolvar_writer* w, double x1, double y1, double x2, double y2);
/** A circle of centre (cx, cy) and radius r. */
TOLVAR_API int tolvar_write_circle(tolvar_writer* w, double cx, double cy, double r);
/** An arc, as tolvar_arc holds one. */
TOLVAR_API int tolvar_write_arc(tolvar_writer* w, double cx, double cy, double r, double start,
                                double end, double flatness, double tilt);
/** A point at (x, y). */
TOLVAR_API int tolvar_write_point(tolvar_writer* w, double x, double y);
/** A mark at (x, y) of a scale, an angle (degrees) and a code. */
TOLVAR_API int tolvar_write_mark(tolvar_writer* w, double x, double y, double scale, double angle,
                                 int code);
/** A text at (x, y) along the x axis. */
TOLVAR_API int tolvar_write_text(tolvar_writer* w, double x, double y, const char* text);
/** A text at (x, y) running towards (dx, dy). */
TOLVAR_API int tolvar_write_text_towards(tolvar_writer* w, double x, double y, double dx, double dy,
                                         const char* text);
/**
 * A dimension line from (x1, y1) to (x2, y2) with its measure text at
 * (text_x, text_y) running towards (text_dx, text_dy); a text of blanks
 * alone is the line's length.
 */
TOLVAR_API int tolvar_write_dimension(tolvar_writer* w, double x1, double y1, double x2, double y2,
                                      double text_x, double text_y, double text_dx, double text_dy,
                                      const char* text);
/** A solid of `corners` (2 to 4) corners, from the arrays x and y. */
TOLVAR_API int tolvar_write_solid(tolvar_writer* w, int corners, const double* x, const double* y);
/** A polyline through `n` points (at least 2) as one polyline block. */
TOLVAR_API int tolvar_write_polyline(tolvar_writer* w, size_t n, const double* x, const double* y);
/** A comment line for whoever reads the file. */
TOLVAR_API int tolvar_write_comment(tolvar_writer* w, const char* text);
/** @} */

/**
 * Saves what was written as the exchange file at `path`, replacing it in one
 * step; a failed save deletes a file of that name (the host must not take
 * its own drawing back as the result). 0, or -1 with the reason.
 */
TOLVAR_API int tolvar_writer_save(tolvar_writer* w, const char* path);

#ifdef __cplusplus
}
#endif

#endif
