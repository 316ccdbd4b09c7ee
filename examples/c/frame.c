/*
 * frame, in C: draws a rectangle around everything the host handed over.
 *
 * The host writes its exchange file "JWC_TEMP.TXT" into this program's folder
 * and starts the program. The program reads the file, measures the extent of
 * every entity in it, and writes back the rectangle around that extent as one
 * polyline, in the host's current layer group, layer, colour, line type and
 * width. When the program has ended, the host reads the file back and adds
 * what it holds. The C++ frame does the same through the class itself.
 */
#include <math.h>
#include <stdio.h>

#include <tolvar/exchange.h>

typedef struct {
  double left, bottom, right, top;
} extent;

static void add(extent* e, double x, double y) {
  if (x < e->left) e->left = x;
  if (x > e->right) e->right = x;
  if (y < e->bottom) e->bottom = y;
  if (y > e->top) e->top = y;
}

/* A circle, an arc or a circular solid lies within the box of its whole
   circle, widened by the flatness ratio when that is above 1. */
static void add_round(extent* e, double cx, double cy, double r, double flatness) {
  const double reach = r * (fabs(flatness) > 1 ? fabs(flatness) : 1);
  add(e, cx - reach, cy - reach);
  add(e, cx + reach, cy + reach);
}

static void measure(const tolvar_drawing* d, extent* e) {
  size_t k;
  int kind, c;
  for (k = 0; k < tolvar_count(d, TOLVAR_LINE); ++k) {
    tolvar_line l;
    tolvar_get_line(d, k, &l);
    add(e, l.x1, l.y1);
    add(e, l.x2, l.y2);
  }
  for (k = 0; k < tolvar_count(d, TOLVAR_CIRCLE); ++k) {
    tolvar_circle ci;
    tolvar_get_circle(d, k, &ci);
    add_round(e, ci.cx, ci.cy, ci.r, 1);
  }
  for (k = 0; k < tolvar_count(d, TOLVAR_ARC); ++k) {
    tolvar_arc a;
    tolvar_get_arc(d, k, &a);
    add_round(e, a.cx, a.cy, a.r, a.flatness);
  }
  for (k = 0; k < tolvar_count(d, TOLVAR_TEXT); ++k) {
    tolvar_text t;
    tolvar_get_text(d, k, &t);
    add(e, t.x, t.y); /* its place */
  }
  for (k = 0; k < tolvar_count(d, TOLVAR_POINT); ++k) {
    tolvar_point p;
    tolvar_get_point(d, k, &p);
    add(e, p.x, p.y);
  }
  for (k = 0; k < tolvar_count(d, TOLVAR_MARK); ++k) {
    tolvar_mark m;
    tolvar_get_mark(d, k, &m);
    add(e, m.x, m.y);
  }
  for (k = 0; k < tolvar_count(d, TOLVAR_DIMENSION); ++k) {
    tolvar_dimension dim;
    tolvar_get_dimension(d, k, &dim);
    add(e, dim.line.x1, dim.line.y1);
    add(e, dim.line.x2, dim.line.y2);
    add(e, dim.text.x, dim.text.y);
  }
  for (k = 0; k < tolvar_count(d, TOLVAR_BLOCK); ++k) {
    tolvar_block b;
    tolvar_get_block(d, k, &b);
    add(e, b.x, b.y);
  }
  for (kind = TOLVAR_SOLID2; kind <= TOLVAR_SOLID4; ++kind)
    for (k = 0; k < tolvar_count(d, kind); ++k) {
      tolvar_solid s;
      tolvar_get_solid(d, kind, k, &s);
      for (c = 0; c < s.corners; ++c) add(e, s.x[c], s.y[c]);
    }
  for (kind = TOLVAR_SOLID_SECTOR; kind <= TOLVAR_SOLID_RING_ARC; ++kind)
    for (k = 0; k < tolvar_count(d, kind); ++k) {
      tolvar_solid_arc s;
      tolvar_get_solid_arc(d, kind, k, &s);
      add_round(e, s.cx, s.cy, s.r, s.flatness);
    }
}

int main(void) {
  const char* file = tolvar_exchange_file();
  tolvar_drawing* d = tolvar_read(file);
  tolvar_writer* w;
  tolvar_header h;
  extent e = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  int saved;
  if (!d) {
    fprintf(stderr, "frame: cannot read %s: %s\n", file, tolvar_last_error());
    return 1;
  }
  measure(d, &e);
  tolvar_get_header(d, &h);
  w = tolvar_writer_for(d);
  if (e.left <= e.right) {
    const double x[] = {e.left, e.right, e.right, e.left, e.left};
    const double y[] = {e.bottom, e.bottom, e.top, e.top, e.bottom};
    tolvar_set_layer_group(w, h.current_layer_group);
    tolvar_set_layer(w, h.current_layer);
    tolvar_set_colour(w, h.current_colour);
    tolvar_set_line_type(w, h.current_line_type);
    tolvar_set_width(w, h.current_width);
    tolvar_write_polyline(w, 5, x, y);
  }
  /* Nothing written saves "hq": the host then adds nothing. */
  saved = tolvar_writer_save(w, file);
  if (saved != 0) fprintf(stderr, "frame: cannot write %s: %s\n", file, tolvar_last_error());
  tolvar_writer_free(w);
  tolvar_free(d);
  return saved == 0 ? 0 : 1;
}
