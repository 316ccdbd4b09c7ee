"""Read and write the host CAD's exchange file ("JWC_TEMP.TXT") from Python.

A transformation that the host starts finds the exchange file beside itself,
reads it, writes the entities it adds, and saves the file; the host then
reads back what was written::

    import tolvar

    path = tolvar.exchange_file()  # "JWC_TEMP.TXT" beside the script
    drawing = tolvar.read(path)
    for line in drawing.lines:
        print(line.x1, line.y1, line.x2, line.y2, line.colour)

    writer = tolvar.Writer(drawing)
    writer.colour(drawing.current.colour)
    writer.line(0, 0, 100, 50)
    writer.save(path)  # always: the host takes back what the file holds

The package calls Tolvar's exchange library (libtolvar_exchange_c.so, or
tolvar_exchange.dll on Windows) through ctypes: one package serves every
Python 3. It finds the library through the environment variable
TOLVAR_LIBRARY, beside the package, where an install puts it, or on the
system's library path.

Every failure raises tolvar.Error with the library's reason.
"""

import ctypes
import ctypes.util
import os
import sys

__all__ = [
    "Error",
    "read",
    "read_bytes",
    "exchange_file",
    "version",
    "Drawing",
    "Writer",
    "Header",
    "Current",
    "TextKind",
    "IndicatedPoint",
    "Line",
    "Circle",
    "Arc",
    "Text",
    "Point",
    "Mark",
    "Dimension",
    "Block",
    "Solid",
    "SolidArc",
    "KINDS",
]


class Error(Exception):
    """A failure of the exchange library: a file it could not read or save,
    an index past the end, a text that is not valid; the message says why."""


# --- the library ------------------------------------------------------------

_NAMES = ["tolvar_exchange.dll"] if sys.platform == "win32" else [
    "libtolvar_exchange_c.so.1", "libtolvar_exchange_c.so", "libtolvar_exchange_c.dylib"]


def _candidates():
    given = os.environ.get("TOLVAR_LIBRARY")
    if given:
        yield given
    here = os.path.dirname(os.path.abspath(__file__))
    # Beside the package, or beside the folder it was copied into (a
    # script's own); an install's lib/ (lib/python3/site-packages/tolvar);
    # the Windows package's bin/ (python/tolvar).
    for folder in (here, os.path.dirname(here),
                   os.path.normpath(os.path.join(here, "..", "..", "..")),
                   os.path.normpath(os.path.join(here, "..", "..", "bin"))):
        for name in _NAMES:
            yield os.path.join(folder, name)
    found = ctypes.util.find_library("tolvar_exchange_c") or ctypes.util.find_library(
        "tolvar_exchange")
    if found:
        yield found


def _load():
    tried = []
    for path in _candidates():
        if os.path.isabs(path) and not os.path.exists(path):
            continue
        try:
            return ctypes.CDLL(path)
        except OSError as e:
            tried.append("%s (%s)" % (path, e))
    raise ImportError("the Tolvar exchange library was not found; tried: " +
                      ", ".join(tried or ["nothing"]) + ". Set TOLVAR_LIBRARY to its path.")


_lib = _load()

_i32 = ctypes.c_int32
_dbl = ctypes.c_double
_ATTRIBUTES = [("layer_group", _i32), ("layer", _i32), ("colour", _i32),
               ("line_type", _i32), ("width", _i32), ("markers", _i32), ("point_no", _i32)]


class _CLine(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("curve", _i32), ("x1", _dbl), ("y1", _dbl), ("x2", _dbl),
                              ("y2", _dbl)]


class _CCircle(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("cx", _dbl), ("cy", _dbl), ("r", _dbl)]


class _CArc(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [(n, _dbl) for n in
                              ("cx", "cy", "r", "start", "end", "flatness", "tilt")]


class _CText(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("command", _i32), ("mbs", _i32), ("kind", _i32)] + [
        (n, _dbl) for n in ("char_width", "char_height", "char_depth", "x", "y", "dx", "dy")
    ] + [("text", ctypes.c_char_p), ("font", ctypes.c_char_p)]


class _CPoint(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("x", _dbl), ("y", _dbl)]


class _CMark(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("x", _dbl), ("y", _dbl), ("scale", _dbl), ("angle", _dbl),
                              ("code", _i32)]


class _CDimension(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("line", _CLine), ("text", _CText)]


class _CBlock(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("x", _dbl), ("y", _dbl), ("name", ctypes.c_char_p)]


class _CSolid(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("colour_value", _i32), ("corners", _i32), ("x", _dbl * 4),
                              ("y", _dbl * 4)]


class _CSolidArc(ctypes.Structure):
    _fields_ = _ATTRIBUTES + [("colour_value", _i32)] + [
        (n, _dbl) for n in ("cx", "cy", "r", "flatness", "tilt", "start", "sweep")
    ] + [("code", _i32), ("inner_r", _dbl)]


class _CTextKind(ctypes.Structure):
    _fields_ = [("char_width", _dbl), ("char_height", _dbl), ("char_depth", _dbl),
                ("colour", _i32)]


class _CHeader(ctypes.Structure):
    _fields_ = [("file", ctypes.c_char_p), ("axis_angle", _dbl), ("paper_width", _dbl),
                ("paper_height", _dbl), ("scale", _dbl * 16), ("utf8", _i32),
                ("current_layer_group", _i32), ("current_layer", _i32),
                ("current_colour", _i32), ("current_line_type", _i32),
                ("current_width", _i32), ("current_text_kind", _i32),
                ("current_free_text", _CTextKind), ("current_font", ctypes.c_char_p),
                ("text_kinds", _CTextKind * 10)]


class _CIndicatedPoint(ctypes.Structure):
    _fields_ = [("given", _i32), ("x", _dbl), ("y", _dbl), ("kind", _i32)]


def _declare(name, result, *arguments):
    function = getattr(_lib, name)
    function.restype = result
    function.argtypes = list(arguments)
    return function


_P = ctypes.c_void_p
_S = ctypes.c_size_t
_C = ctypes.c_int
_version = _declare("tolvar_version", _C)
_last_error = _declare("tolvar_last_error", ctypes.c_char_p)
_read = _declare("tolvar_read", _P, ctypes.c_char_p)
_read_bytes = _declare("tolvar_read_bytes", _P, ctypes.c_char_p, _S)
_free = _declare("tolvar_free", None, _P)
_count = _declare("tolvar_count", _S, _P, _C)
_get_header = _declare("tolvar_get_header", _C, _P, ctypes.POINTER(_CHeader))
_get_ipoint = _declare("tolvar_get_indicated_point", _C, _P, _C, ctypes.POINTER(_CIndicatedPoint))
_get_order = _declare("tolvar_get_order", _C, _P, _S, ctypes.POINTER(_C), ctypes.POINTER(_S))
_GETTERS = {}
for _kind, _name, _record in ((1, "tolvar_get_line", _CLine), (2, "tolvar_get_circle", _CCircle),
                              (3, "tolvar_get_arc", _CArc), (4, "tolvar_get_text", _CText),
                              (5, "tolvar_get_point", _CPoint), (6, "tolvar_get_mark", _CMark),
                              (7, "tolvar_get_dimension", _CDimension),
                              (8, "tolvar_get_block", _CBlock)):
    _GETTERS[_kind] = (_declare(_name, _C, _P, _S, ctypes.POINTER(_record)), _record)
_line_coordinates = _declare("tolvar_get_line_coordinates", _C, _P, _S, _S, ctypes.POINTER(_dbl))
_get_solid = _declare("tolvar_get_solid", _C, _P, _C, _S, ctypes.POINTER(_CSolid))
_get_solid_arc = _declare("tolvar_get_solid_arc", _C, _P, _C, _S, ctypes.POINTER(_CSolidArc))
_writer_new = _declare("tolvar_writer_new", _P)
_writer_for = _declare("tolvar_writer_for", _P, _P)
_writer_free = _declare("tolvar_writer_free", None, _P)
_writer_save = _declare("tolvar_writer_save", _C, _P, ctypes.c_char_p)
_W = {}
for _name, _arguments in (
        ("tolvar_set_layer_group", (_C,)), ("tolvar_set_layer", (_C,)),
        ("tolvar_set_colour", (_C,)), ("tolvar_set_line_type", (_C,)),
        ("tolvar_set_width", (_C,)), ("tolvar_set_point_colour", (_C,)),
        ("tolvar_set_solid_colour", (_i32,)), ("tolvar_set_text_kind", (_C,)),
        ("tolvar_set_text_size", (_dbl, _dbl, _dbl, _C)), ("tolvar_set_text_mbs", (_C,)),
        ("tolvar_set_font", (ctypes.c_char_p,)), ("tolvar_set_markers", (_C,)),
        ("tolvar_write_line", (_dbl,) * 4), ("tolvar_write_circle", (_dbl,) * 3),
        ("tolvar_write_arc", (_dbl,) * 7), ("tolvar_write_point", (_dbl,) * 2),
        ("tolvar_write_mark", (_dbl,) * 4 + (_C,)),
        ("tolvar_write_text_towards", (_dbl,) * 4 + (ctypes.c_char_p,)),
        ("tolvar_write_dimension", (_dbl,) * 8 + (ctypes.c_char_p,)),
        ("tolvar_write_solid", (_C, ctypes.POINTER(_dbl), ctypes.POINTER(_dbl))),
        ("tolvar_write_polyline", (_S, ctypes.POINTER(_dbl), ctypes.POINTER(_dbl))),
        ("tolvar_write_comment", (ctypes.c_char_p,))):
    _W[_name] = _declare(_name, _C, _P, *_arguments)


def _failed():
    return Error(_last_error().decode("utf-8", "replace"))


def _check(result):
    if result != 0:
        raise _failed()


def _path(path):
    return os.fsdecode(path).encode("utf-8")


def exchange_file():
    """The exchange file of the running transformation: "JWC_TEMP.TXT" in the
    folder of the script the host started (sys.argv[0]), where the host
    writes it before it starts the program."""
    script = sys.argv[0] if sys.argv and sys.argv[0] else "."
    return os.path.join(os.path.dirname(os.path.abspath(script)), "JWC_TEMP.TXT")


def version():
    """The library's version as a string, "1.3.0"."""
    v = _version()
    return "%d.%d.%d" % (v // 10000, v // 100 % 100, v % 100)


# --- the records ------------------------------------------------------------

class _Record:
    """An entity as read: its attributes and its geometry as attributes of
    the object (layer_group, layer, colour, line_type, width, markers,
    point_no, and the fields of its kind)."""

    __slots__ = ()
    _fields = ()

    def __repr__(self):
        return "%s(%s)" % (type(self).__name__, ", ".join(
            "%s=%r" % (name, getattr(self, name)) for name in self._fields))

    def __eq__(self, other):
        return type(self) is type(other) and all(
            getattr(self, n) == getattr(other, n) for n in self._fields)

    __hash__ = None


def _record_class(name, doc, fields):
    names = tuple(n for n, _ in _ATTRIBUTES) + tuple(fields)
    return type(name, (_Record,), {"__slots__": names, "_fields": names, "__doc__": doc})


_RECORD_DOC = " The attributes: layer_group, layer, colour, line_type, width, markers, point_no."
Line = _record_class("Line", "A line segment: from (x1, y1) to (x2, y2); curve is 0 alone, "
                     "n for the n-th polyline of the file." + _RECORD_DOC,
                     ("curve", "x1", "y1", "x2", "y2"))
Circle = _record_class("Circle", "A circle of centre (cx, cy) and radius r." + _RECORD_DOC,
                       ("cx", "cy", "r"))
Arc = _record_class("Arc", "An arc: centre, radius, start and end angles in degrees, "
                    "flatness (1 for a circular arc) and tilt." + _RECORD_DOC,
                    ("cx", "cy", "r", "start", "end", "flatness", "tilt"))
Text = _record_class("Text", "A text at (x, y) running towards (dx, dy): the text, its font, "
                     "its command word (0 \"ch\" ... 9 \"c2\"), mbs number, text kind and "
                     "character sizes." + _RECORD_DOC,
                     ("command", "mbs", "kind", "char_width", "char_height", "char_depth", "x",
                      "y", "dx", "dy", "text", "font"))
Point = _record_class("Point", "A point at (x, y)." + _RECORD_DOC, ("x", "y"))
Mark = _record_class("Mark", "A mark at (x, y) with a scale, an angle in degrees and a code."
                     + _RECORD_DOC, ("x", "y", "scale", "angle", "code"))
Dimension = _record_class("Dimension", "A dimension: its line (a Line) and its measure text "
                          "(a Text)." + _RECORD_DOC, ("line", "text"))
Block = _record_class("Block", "A block insertion at (x, y) of the block name." + _RECORD_DOC,
                      ("x", "y", "name"))
Solid = _record_class("Solid", "A filled solid of two to four corners, a list of (x, y); "
                      "colour_value is red + green * 256 + blue * 65536." + _RECORD_DOC,
                      ("kind", "colour_value", "corners"))
SolidArc = _record_class("SolidArc", "A circular solid (kinds 12 to 15): centre, radius, "
                         "flatness, tilt, start and sweep in degrees; code (12, 13) or "
                         "inner_r (14, 15)." + _RECORD_DOC,
                         ("kind", "colour_value", "cx", "cy", "r", "flatness", "tilt", "start",
                          "sweep", "code", "inner_r"))


def _text(raw):
    return raw.decode("utf-8") if raw is not None else ""


def _fill(cls, c, **extra):
    r = cls.__new__(cls)
    for name, _ in _ATTRIBUTES:
        setattr(r, name, getattr(c, name))
    for name in cls._fields[len(_ATTRIBUTES):]:
        if name in extra:
            setattr(r, name, extra[name])
        else:
            setattr(r, name, getattr(c, name))
    return r


def _line(c):
    return _fill(Line, c)


def _text_record(c):
    return _fill(Text, c, text=_text(c.text), font=_text(c.font))


_MAKERS = {
    1: _line, 2: lambda c: _fill(Circle, c), 3: lambda c: _fill(Arc, c), 4: _text_record,
    5: lambda c: _fill(Point, c), 6: lambda c: _fill(Mark, c),
    7: lambda c: _fill(Dimension, c, line=_line(c.line), text=_text_record(c.text)),
    8: lambda c: _fill(Block, c, name=_text(c.name)),
}

#: The kind codes of the drawing order, by the attribute names of Drawing.
KINDS = {"lines": 1, "circles": 2, "arcs": 3, "texts": 4, "points": 5, "marks": 6,
         "dimensions": 7, "blocks": 8, "solids2": 9, "solids3": 10, "solids4": 11,
         "solid_sectors": 12, "solid_arcs": 13, "solid_rings": 14, "solid_ring_arcs": 15}


class _Entities:
    """The entities of one kind, in the order they were read: a sequence whose
    items are made when asked for (the drawing stays in the library)."""

    def __init__(self, drawing, kind):
        self._drawing = drawing
        self._kind = kind

    def __len__(self):
        return _count(self._drawing._handle(), self._kind)

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [self[k] for k in range(*index.indices(len(self)))]
        n = len(self)
        if index < 0:
            index += n
        if not 0 <= index < n:
            raise IndexError("index %d out of range: %d entities" % (index, n))
        return self._drawing._get(self._kind, index)

    def __iter__(self):
        for k in range(len(self)):
            yield self._drawing._get(self._kind, k)

    def __repr__(self):
        return "<%d entities of kind %d>" % (len(self), self._kind)


class TextKind:
    """The sizes and colour of a text kind: char_width, char_height,
    char_depth, colour."""

    __slots__ = ("char_width", "char_height", "char_depth", "colour")

    def __init__(self, c):
        for name in self.__slots__:
            setattr(self, name, getattr(c, name))

    def __eq__(self, other):
        return isinstance(other, TextKind) and all(
            getattr(self, n) == getattr(other, n) for n in self.__slots__)

    def __repr__(self):
        return "TextKind(%s)" % ", ".join("%s=%r" % (n, getattr(self, n)) for n in self.__slots__)


class _Lines(_Entities):
    """The line segments, in the order they were read; coordinates() gives
    them all at once."""

    def coordinates(self):
        """Every line's (x1, y1, x2, y2), as a list of tuples, read from the
        library in one call: the quick way through a large drawing."""
        n = len(self)
        buffer = (_dbl * (4 * n))()
        _check(_line_coordinates(self._drawing._handle(), 0, n, buffer))
        values = iter(memoryview(buffer).cast("B").cast("d").tolist())
        return list(zip(values, values, values, values))


class Header:
    """The drawing's header: file (the drawing's name), axis_angle,
    paper_width, paper_height, scale (16 layer groups), utf8, text_kinds
    (kinds 1 to 10, a dict of TextKind); and the host's current attributes
    current_layer_group, current_layer, current_colour, current_line_type,
    current_width, current_text_kind, current_free_text (the sizes of text
    kind 0, a TextKind) and current_font."""

    def __init__(self, c):
        self.file = _text(c.file)
        self.axis_angle = c.axis_angle
        self.paper_width = c.paper_width
        self.paper_height = c.paper_height
        self.scale = list(c.scale)
        self.utf8 = bool(c.utf8)
        for name in ("current_layer_group", "current_layer", "current_colour",
                     "current_line_type", "current_width", "current_text_kind"):
            setattr(self, name, getattr(c, name))
        self.current_free_text = TextKind(c.current_free_text)
        self.current_font = _text(c.current_font)
        self.text_kinds = {k + 1: TextKind(c.text_kinds[k]) for k in range(10)}

    def __repr__(self):
        return "Header(%s)" % ", ".join("%s=%r" % kv for kv in sorted(vars(self).items()))


class Current:
    """The host's current attributes: layer_group, layer, colour, line_type,
    width, text_kind, font (the header's current_ values), and text_size: the
    TextKind of the current text kind (kind 0's own sizes when it is 0)."""

    __slots__ = ("layer_group", "layer", "colour", "line_type", "width", "text_kind", "font",
                 "text_size")

    def __init__(self, header):
        for name in self.__slots__[:-1]:
            setattr(self, name, getattr(header, "current_" + name))
        self.text_size = header.text_kinds.get(self.text_kind, header.current_free_text)

    def __eq__(self, other):
        return isinstance(other, Current) and all(
            getattr(self, n) == getattr(other, n) for n in self.__slots__)

    def __repr__(self):
        return "Current(%s)" % ", ".join("%s=%r" % (n, getattr(self, n)) for n in self.__slots__)


class IndicatedPoint:
    """An indicated point the user gave the host: given, x, y, kind (0 to 4)."""

    def __init__(self, c):
        self.given, self.x, self.y, self.kind = bool(c.given), c.x, c.y, c.kind

    def __repr__(self):
        return "IndicatedPoint(given=%r, x=%r, y=%r, kind=%r)" % (self.given, self.x, self.y,
                                                                  self.kind)


class Drawing:
    """A drawing read from an exchange file. Its entities by kind are
    sequences: lines, circles, arcs, texts, points, marks, dimensions,
    blocks, solids2, solids3, solids4, solid_sectors, solid_arcs,
    solid_rings, solid_ring_arcs; entities gives them all in drawing order.
    header and current give the file's header and the host's current
    attributes; indicated_point(n) the user's points."""

    def __init__(self, handle):
        self._pointer = handle
        for name, kind in KINDS.items():
            setattr(self, name, (_Lines if kind == 1 else _Entities)(self, kind))

    def _handle(self):
        if not self._pointer:
            raise Error("the drawing has been closed")
        return self._pointer

    def close(self):
        """Frees the drawing in the library; it is freed on its own too."""
        if self._pointer:
            _free(self._pointer)
            self._pointer = None

    def __del__(self):
        self.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _get(self, kind, index):
        if kind in _GETTERS:
            getter, record = _GETTERS[kind]
            c = record()
            _check(getter(self._handle(), index, ctypes.byref(c)))
            return _MAKERS[kind](c)
        if 9 <= kind <= 11:
            c = _CSolid()
            _check(_get_solid(self._handle(), kind, index, ctypes.byref(c)))
            return _fill(Solid, c, kind=kind,
                         corners=[(c.x[k], c.y[k]) for k in range(c.corners)])
        c = _CSolidArc()
        _check(_get_solid_arc(self._handle(), kind, index, ctypes.byref(c)))
        return _fill(SolidArc, c, kind=kind)

    @property
    def header(self):
        """The header values (a Header)."""
        c = _CHeader()
        _check(_get_header(self._handle(), ctypes.byref(c)))
        return Header(c)

    @property
    def current(self):
        """The host's current attributes (a Current): what the user has set
        in the host, for what a transformation adds."""
        return Current(self.header)

    def indicated_point(self, number):
        """Indicated point number 1 to 99 (an IndicatedPoint)."""
        c = _CIndicatedPoint()
        _check(_get_ipoint(self._handle(), number, ctypes.byref(c)))
        return IndicatedPoint(c)

    @property
    def entities(self):
        """Every entity in drawing order, as a list of records."""
        return list(self.iter_entities())

    def iter_entities(self):
        """Every entity in drawing order, one at a time."""
        kind, of = _C(), _S()
        for k in range(_count(self._handle(), 0)):
            _check(_get_order(self._handle(), k, ctypes.byref(kind), ctypes.byref(of)))
            yield self._get(kind.value, of.value)

    def __len__(self):
        return _count(self._handle(), 0)

    def __repr__(self):
        return "<Drawing of %d entities>" % len(self)


def read(path):
    """Reads the exchange file at path; raises Error with the reason when it
    cannot be read."""
    handle = _read(_path(path))
    if not handle:
        raise _failed()
    return Drawing(handle)


def read_bytes(data):
    """Reads an exchange file held in memory (bytes)."""
    data = bytes(data)
    handle = _read_bytes(data, len(data))
    if not handle:
        raise _failed()
    return Drawing(handle)


def _doubles(values):
    values = [float(v) for v in values]
    return (_dbl * len(values))(*values), len(values)


class Writer:
    """Writes command lines for the host: attribute settings, then entities
    in them, saved as the exchange file with save(path). Writer() starts
    with the host's defaults; Writer(drawing) writes for a drawing that was
    read, in its current attributes and its file's encoding. Degenerate
    geometry is dropped, as the host's class drops it."""

    def __init__(self, drawing=None):
        self._drawing = drawing  # kept alive as long as the writer
        handle = _writer_for(drawing._handle()) if drawing is not None else _writer_new()
        if not handle:
            raise _failed()
        self._pointer = handle

    def _call(self, name, *arguments):
        if not self._pointer:
            raise Error("the writer has been closed")
        _check(_W[name](self._pointer, *arguments))
        return self

    def close(self):
        """Frees the writer in the library."""
        if self._pointer:
            _writer_free(self._pointer)
            self._pointer = None

    def __del__(self):
        self.close()

    def layer_group(self, n):
        """The layer group, 0 to 15, of what follows."""
        return self._call("tolvar_set_layer_group", n)

    def layer(self, n):
        """The layer, 0 to 15, of what follows."""
        return self._call("tolvar_set_layer", n)

    def colour(self, n):
        """The colour number of what follows; 0 for the host's current colour."""
        return self._call("tolvar_set_colour", n)

    def line_type(self, n):
        """The line type of what follows; 0 for the host's current one."""
        return self._call("tolvar_set_line_type", n)

    def width(self, n):
        """The line width of what follows, 0 to 30000; -1 for the host's current one."""
        return self._call("tolvar_set_width", n)

    def point_colour(self, n):
        """The colour of the points and marks that follow; 0 for the current colour."""
        return self._call("tolvar_set_point_colour", n)

    def solid_colour(self, value):
        """The colour value of the solids that follow: red + green*256 + blue*65536."""
        return self._call("tolvar_set_solid_colour", value)

    def text_kind(self, n):
        """Text kind 1 to 10 for the texts that follow."""
        return self._call("tolvar_set_text_kind", n)

    def text_size(self, char_width, char_height, char_depth=0.0, colour=1):
        """The free text kind: character width, height, third size and colour."""
        return self._call("tolvar_set_text_size", char_width, char_height, char_depth, colour)

    def text_mbs(self, n):
        """The text mbs number, 0 to 8, of the texts that follow."""
        return self._call("tolvar_set_text_mbs", n)

    def font(self, name):
        """The font of the texts that follow."""
        return self._call("tolvar_set_font", name.encode("utf-8"))

    def markers(self, bits):
        """The markers z1 to z5 (bits 1, 2, 4, 8, 16) before each entity that follows."""
        return self._call("tolvar_set_markers", bits)

    def line(self, x1, y1, x2, y2):
        """A line segment from (x1, y1) to (x2, y2)."""
        return self._call("tolvar_write_line", x1, y1, x2, y2)

    def circle(self, cx, cy, r):
        """A circle of centre (cx, cy) and radius r."""
        return self._call("tolvar_write_circle", cx, cy, r)

    def arc(self, cx, cy, r, start, end, flatness=1.0, tilt=0.0):
        """An arc from the start to the end angle (degrees)."""
        return self._call("tolvar_write_arc", cx, cy, r, start, end, flatness, tilt)

    def point(self, x, y):
        """A point at (x, y)."""
        return self._call("tolvar_write_point", x, y)

    def mark(self, x, y, scale=1.0, angle=0.0, code=0):
        """A mark at (x, y)."""
        return self._call("tolvar_write_mark", x, y, scale, angle, code)

    def text(self, x, y, s, dx=1.0, dy=0.0):
        """A text at (x, y), running towards (dx, dy) (along the x axis unless given)."""
        return self._call("tolvar_write_text_towards", x, y, dx, dy, s.encode("utf-8"))

    def dimension(self, x1, y1, x2, y2, text_x, text_y, text="", text_dx=1.0, text_dy=0.0):
        """A dimension line with its measure text (its length when text is empty)."""
        return self._call("tolvar_write_dimension", x1, y1, x2, y2, text_x, text_y, text_dx,
                          text_dy, text.encode("utf-8"))

    def solid(self, corners):
        """A filled solid of two to four corners, each (x, y)."""
        xs, n = _doubles(x for x, _ in corners)
        ys, _ = _doubles(y for _, y in corners)
        return self._call("tolvar_write_solid", n, xs, ys)

    def polyline(self, points):
        """A polyline through the points, each (x, y), kept together as one."""
        points = list(points)
        xs, n = _doubles(x for x, _ in points)
        ys, _ = _doubles(y for _, y in points)
        return self._call("tolvar_write_polyline", n, xs, ys)

    def comment(self, s):
        """A comment line for whoever reads the file."""
        return self._call("tolvar_write_comment", s.encode("utf-8"))

    def save(self, path):
        """Saves what was written as the exchange file at path. A failed save
        raises Error and leaves no file of that name (the host must not take
        its own drawing back as the result)."""
        if not self._pointer:
            raise Error("the writer has been closed")
        _check(_writer_save(self._pointer, _path(path)))
