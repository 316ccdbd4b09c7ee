/* The C interface's header as a C99 program sees it, every warning an
   error: it must declare everything in plain C. */
#include "capi/exchange.h"

int tolvar_header_compiles_as_c99(void);

int tolvar_header_compiles_as_c99(void) {
  tolvar_line line;
  tolvar_text text;
  tolvar_solid solid;
  tolvar_header header;
  line.colour = TOLVAR_LINE;
  text.text = "";
  solid.corners = 4;
  header.utf8 = 1;
  return line.colour + (text.text[0] == 0) + solid.corners + header.utf8 + tolvar_version() * 0;
}
