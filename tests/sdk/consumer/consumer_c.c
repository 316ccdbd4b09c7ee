/* A C program of a consumer of the installed package: reads an exchange
   file through the C library, writes its lines into a second one in their
   own attributes, and says what it read.
     consumer-c IN OUT */
#include <stdio.h>

#include <tolvar/exchange.h>

int main(int argc, char** argv) {
  tolvar_drawing* d;
  tolvar_writer* w;
  size_t k, lines;
  int failed = 0;
  if (argc != 3) return 2;
  d = tolvar_read(argv[1]);
  if (!d) {
    fprintf(stderr, "consumer-c: %s\n", tolvar_last_error());
    return 1;
  }
  w = tolvar_writer_for(d);
  lines = tolvar_count(d, TOLVAR_LINE);
  for (k = 0; k < lines; ++k) {
    tolvar_line l;
    failed |= tolvar_get_line(d, k, &l) || tolvar_set_layer_group(w, l.layer_group) ||
              tolvar_set_layer(w, l.layer) || tolvar_set_colour(w, l.colour) ||
              tolvar_set_line_type(w, l.line_type) || tolvar_set_width(w, l.width) ||
              tolvar_write_line(w, l.x1, l.y1, l.x2, l.y2);
  }
  failed |= tolvar_writer_save(w, argv[2]);
  if (failed)
    fprintf(stderr, "consumer-c: %s\n", tolvar_last_error());
  else
    printf("read %u entities, wrote %u lines through C %d\n", (unsigned)tolvar_count(d, 0),
           (unsigned)lines, tolvar_version());
  tolvar_writer_free(w);
  tolvar_free(d);
  return failed ? 1 : 0;
}
