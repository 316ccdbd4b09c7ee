/*
 * count_loaded, in C for Windows: the exchange library found at run time.
 *
 * Languages that cannot link a C library (Visual Basic, Delphi, C#'s
 * DllImport, scripting languages) load tolvar_exchange.dll and look its
 * functions up by name; this program does the same, with LoadLibrary and
 * GetProcAddress and no import library. It reads the exchange file beside
 * it and writes at the start of the first line (or at the origin) one text
 * that says how many entities the host handed over, in the host's current
 * layer group and layer.
 */
#include <stdio.h>
#include <windows.h>

#include <tolvar/exchange.h>

/* The functions this program calls, looked up in the DLL by name. */
static struct {
  int (*version)(void);
  const char* (*last_error)(void);
  const char* (*exchange_file)(void);
  tolvar_drawing* (*read)(const char*);
  void (*free_drawing)(tolvar_drawing*);
  size_t (*count)(const tolvar_drawing*, int);
  int (*get_header)(const tolvar_drawing*, tolvar_header*);
  int (*get_line)(const tolvar_drawing*, size_t, tolvar_line*);
  tolvar_writer* (*writer_for)(tolvar_drawing*);
  int (*set_layer_group)(tolvar_writer*, int);
  int (*set_layer)(tolvar_writer*, int);
  int (*write_text)(tolvar_writer*, double, double, const char*);
  int (*writer_save)(tolvar_writer*, const char*);
  void (*writer_free)(tolvar_writer*);
} tv;

/* The DLL beside this program, whatever the current folder. */
static HMODULE load_beside(void) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
  wchar_t* slash;
  if (n == 0 || n >= MAX_PATH) return NULL;
  slash = wcsrchr(path, L'\\');
  if (!slash || (size_t)(slash + 1 - path) + 20 > MAX_PATH) return NULL;
  wcscpy(slash + 1, L"tolvar_exchange.dll");
  return LoadLibraryW(path);
}

static int look_up(HMODULE dll) {
  /* Each name with the slot it fills; a missing one fails the whole. */
  const struct {
    const char* name;
    FARPROC* slot;
  } names[] = {
      {"tolvar_version", (FARPROC*)&tv.version},
      {"tolvar_last_error", (FARPROC*)&tv.last_error},
      {"tolvar_exchange_file", (FARPROC*)&tv.exchange_file},
      {"tolvar_read", (FARPROC*)&tv.read},
      {"tolvar_free", (FARPROC*)&tv.free_drawing},
      {"tolvar_count", (FARPROC*)&tv.count},
      {"tolvar_get_header", (FARPROC*)&tv.get_header},
      {"tolvar_get_line", (FARPROC*)&tv.get_line},
      {"tolvar_writer_for", (FARPROC*)&tv.writer_for},
      {"tolvar_set_layer_group", (FARPROC*)&tv.set_layer_group},
      {"tolvar_set_layer", (FARPROC*)&tv.set_layer},
      {"tolvar_write_text", (FARPROC*)&tv.write_text},
      {"tolvar_writer_save", (FARPROC*)&tv.writer_save},
      {"tolvar_writer_free", (FARPROC*)&tv.writer_free},
  };
  size_t k;
  for (k = 0; k < sizeof names / sizeof names[0]; ++k) {
    *names[k].slot = GetProcAddress(dll, names[k].name);
    if (!*names[k].slot) {
      fprintf(stderr, "count_loaded: tolvar_exchange.dll lacks %s\n", names[k].name);
      return -1;
    }
  }
  return 0;
}

int main(void) {
  HMODULE dll = load_beside();
  const char* file;
  tolvar_drawing* d;
  tolvar_writer* w;
  tolvar_header h;
  tolvar_line first = {0};
  char text[64];
  int saved;
  if (!dll) {
    fputs("count_loaded: cannot load tolvar_exchange.dll beside the program\n", stderr);
    return 1;
  }
  if (look_up(dll) != 0) return 1;
  if (tv.version() / 10000 != TOLVAR_HEADER_VERSION / 10000) {
    fputs("count_loaded: tolvar_exchange.dll is of another major version\n", stderr);
    return 1;
  }
  file = tv.exchange_file();
  d = tv.read(file);
  if (!d) {
    fprintf(stderr, "count_loaded: cannot read JWC_TEMP.TXT: %s\n", tv.last_error());
    return 1;
  }
  tv.get_header(d, &h);
  w = tv.writer_for(d);
  if (tv.count(d, 0) > 0) {
    if (tv.count(d, TOLVAR_LINE) > 0) tv.get_line(d, 0, &first);
    snprintf(text, sizeof text, "%u entities", (unsigned)tv.count(d, 0));
    tv.set_layer_group(w, h.current_layer_group);
    tv.set_layer(w, h.current_layer);
    tv.write_text(w, first.x1, first.y1, text);
  }
  saved = tv.writer_save(w, file);
  if (saved != 0) fprintf(stderr, "count_loaded: cannot write JWC_TEMP.TXT: %s\n", tv.last_error());
  tv.writer_free(w);
  tv.free_drawing(d);
  FreeLibrary(dll);
  return saved == 0 ? 0 : 1;
}
