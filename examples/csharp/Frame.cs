// Frame, in C#: draws a rectangle around everything the host handed over.
//
// The host writes its exchange file "JWC_TEMP.TXT" into this program's folder
// and starts the program. The program reads the file through Tolvar's
// exchange library (tolvar_exchange.dll beside it; on Mono elsewhere the
// .so, mapped by Frame.exe.config), measures the extent of every entity,
// and writes back the rectangle around that extent as one polyline, in the
// host's current layer group, layer, colour, line type and width. When the
// program has ended, the host reads the file back and adds what it holds.
// The C++, C and Python frames do the same.
//
// Build: mcs Frame.cs (Mono) or csc Frame.cs (.NET Framework), then put the
// library beside Frame.exe.
using System;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;

static class Tolvar {
  const string Library = "tolvar_exchange";

  // The kind codes of the drawing order.
  public const int Line = 1, Circle = 2, Arc = 3, Text = 4, Point = 5, Mark = 6, Dimension = 7,
                   Block = 8, Solid2 = 9, Solid4 = 11, SolidSector = 12, SolidRingArc = 15;

  // The attributes every record starts with, in the C interface's order.
  [StructLayout(LayoutKind.Sequential)]
  public struct Attributes {
    public int LayerGroup, Layer, Colour, LineType, Width, Markers, PointNo;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct LineRecord {
    public Attributes A;
    public int Curve;
    public double X1, Y1, X2, Y2;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct CircleRecord {
    public Attributes A;
    public double Cx, Cy, R;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct ArcRecord {
    public Attributes A;
    public double Cx, Cy, R, Start, End, Flatness, Tilt;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct TextRecord {
    public Attributes A;
    public int Command, Mbs, Kind;
    public double CharWidth, CharHeight, CharDepth, X, Y, Dx, Dy;
    public IntPtr TextUtf8, FontUtf8;  // valid while the drawing is
  }

  // A point, and the first fields of a mark and of a block: where it stands.
  [StructLayout(LayoutKind.Sequential)]
  public struct PointRecord {
    public Attributes A;
    public double X, Y;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct MarkRecord {
    public Attributes A;
    public double X, Y, Scale, Angle;
    public int Code;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct DimensionRecord {
    public Attributes A;
    public LineRecord Line;
    public TextRecord Text;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct BlockRecord {
    public Attributes A;
    public double X, Y;
    public IntPtr NameUtf8;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct SolidRecord {
    public Attributes A;
    public int ColourValue, Corners;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public double[] X;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public double[] Y;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct SolidArcRecord {
    public Attributes A;
    public int ColourValue;
    public double Cx, Cy, R, Flatness, Tilt, Start, Sweep;
    public int Code;
    public double InnerR;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct TextKindRecord {
    public double CharWidth, CharHeight, CharDepth;
    public int Colour;
  }

  [StructLayout(LayoutKind.Sequential)]
  public struct Header {
    public IntPtr FileUtf8;
    public double AxisAngle, PaperWidth, PaperHeight;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 16)] public double[] Scale;
    public int Utf8;
    public int CurrentLayerGroup, CurrentLayer, CurrentColour, CurrentLineType, CurrentWidth,
               CurrentTextKind;
    public TextKindRecord CurrentFreeText;
    public IntPtr CurrentFontUtf8;
    [MarshalAs(UnmanagedType.ByValArray, SizeConst = 10)] public TextKindRecord[] TextKinds;
  }

  [DllImport(Library)] public static extern int tolvar_version();
  [DllImport(Library)] static extern IntPtr tolvar_last_error();
  [DllImport(Library)] static extern IntPtr tolvar_read(byte[] pathUtf8);
  [DllImport(Library)] public static extern void tolvar_free(IntPtr drawing);
  [DllImport(Library)] public static extern UIntPtr tolvar_count(IntPtr drawing, int kind);
  [DllImport(Library)] public static extern int tolvar_get_header(IntPtr d, out Header h);
  [DllImport(Library)] public static extern int tolvar_get_line(IntPtr d, UIntPtr i, out LineRecord r);
  [DllImport(Library)] public static extern int tolvar_get_circle(IntPtr d, UIntPtr i, out CircleRecord r);
  [DllImport(Library)] public static extern int tolvar_get_arc(IntPtr d, UIntPtr i, out ArcRecord r);
  [DllImport(Library)] public static extern int tolvar_get_text(IntPtr d, UIntPtr i, out TextRecord r);
  [DllImport(Library)] public static extern int tolvar_get_point(IntPtr d, UIntPtr i, out PointRecord r);
  [DllImport(Library)] public static extern int tolvar_get_mark(IntPtr d, UIntPtr i, out MarkRecord r);
  [DllImport(Library)]
  public static extern int tolvar_get_dimension(IntPtr d, UIntPtr i, out DimensionRecord r);
  [DllImport(Library)] public static extern int tolvar_get_block(IntPtr d, UIntPtr i, out BlockRecord r);
  [DllImport(Library)]
  public static extern int tolvar_get_solid(IntPtr d, int kind, UIntPtr i, out SolidRecord r);
  [DllImport(Library)]
  public static extern int tolvar_get_solid_arc(IntPtr d, int kind, UIntPtr i, out SolidArcRecord r);
  [DllImport(Library)] public static extern IntPtr tolvar_writer_for(IntPtr drawing);
  [DllImport(Library)] public static extern void tolvar_writer_free(IntPtr writer);
  [DllImport(Library)] public static extern int tolvar_set_layer_group(IntPtr w, int n);
  [DllImport(Library)] public static extern int tolvar_set_layer(IntPtr w, int n);
  [DllImport(Library)] public static extern int tolvar_set_colour(IntPtr w, int n);
  [DllImport(Library)] public static extern int tolvar_set_line_type(IntPtr w, int n);
  [DllImport(Library)] public static extern int tolvar_set_width(IntPtr w, int n);
  [DllImport(Library)]
  public static extern int tolvar_write_polyline(IntPtr w, UIntPtr n, double[] x, double[] y);
  [DllImport(Library)] static extern int tolvar_writer_save(IntPtr w, byte[] pathUtf8);

  // Strings cross as UTF-8 ending in a zero byte, both ways.
  static byte[] Utf8(string s) { return Encoding.UTF8.GetBytes(s + "\0"); }

  public static string FromUtf8(IntPtr p) {
    if (p == IntPtr.Zero) return "";
    int n = 0;
    while (Marshal.ReadByte(p, n) != 0) ++n;
    var bytes = new byte[n];
    Marshal.Copy(p, bytes, 0, n);
    return Encoding.UTF8.GetString(bytes);
  }

  public static string LastError() { return FromUtf8(tolvar_last_error()); }
  public static IntPtr Read(string path) { return tolvar_read(Utf8(path)); }
  public static int Save(IntPtr w, string path) { return tolvar_writer_save(w, Utf8(path)); }
  public static int Count(IntPtr d, int kind) { return (int)tolvar_count(d, kind).ToUInt64(); }
}

static class Frame {
  static double left = double.PositiveInfinity, bottom = double.PositiveInfinity;
  static double right = double.NegativeInfinity, top = double.NegativeInfinity;

  static void Add(double x, double y) {
    left = Math.Min(left, x); right = Math.Max(right, x);
    bottom = Math.Min(bottom, y); top = Math.Max(top, y);
  }

  // A circle, an arc or a circular solid lies within the box of its whole
  // circle, widened by the flatness ratio when that is above 1.
  static void AddRound(double cx, double cy, double r, double flatness) {
    double reach = r * Math.Max(1.0, Math.Abs(flatness));
    Add(cx - reach, cy - reach);
    Add(cx + reach, cy + reach);
  }

  static void Measure(IntPtr d) {
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Line); ++k) {
      Tolvar.LineRecord l;
      Tolvar.tolvar_get_line(d, (UIntPtr)k, out l);
      Add(l.X1, l.Y1); Add(l.X2, l.Y2);
    }
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Circle); ++k) {
      Tolvar.CircleRecord c;
      Tolvar.tolvar_get_circle(d, (UIntPtr)k, out c);
      AddRound(c.Cx, c.Cy, c.R, 1);
    }
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Arc); ++k) {
      Tolvar.ArcRecord a;
      Tolvar.tolvar_get_arc(d, (UIntPtr)k, out a);
      AddRound(a.Cx, a.Cy, a.R, a.Flatness);
    }
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Text); ++k) {
      Tolvar.TextRecord t;
      Tolvar.tolvar_get_text(d, (UIntPtr)k, out t);
      Add(t.X, t.Y);  // its place
    }
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Point); ++k) {
      Tolvar.PointRecord p;
      Tolvar.tolvar_get_point(d, (UIntPtr)k, out p);
      Add(p.X, p.Y);
    }
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Mark); ++k) {
      Tolvar.MarkRecord m;
      Tolvar.tolvar_get_mark(d, (UIntPtr)k, out m);
      Add(m.X, m.Y);
    }
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Dimension); ++k) {
      Tolvar.DimensionRecord m;
      Tolvar.tolvar_get_dimension(d, (UIntPtr)k, out m);
      Add(m.Line.X1, m.Line.Y1); Add(m.Line.X2, m.Line.Y2); Add(m.Text.X, m.Text.Y);
    }
    for (int k = 0; k < Tolvar.Count(d, Tolvar.Block); ++k) {
      Tolvar.BlockRecord b;
      Tolvar.tolvar_get_block(d, (UIntPtr)k, out b);
      Add(b.X, b.Y);
    }
    for (int kind = Tolvar.Solid2; kind <= Tolvar.Solid4; ++kind)
      for (int k = 0; k < Tolvar.Count(d, kind); ++k) {
        Tolvar.SolidRecord s;
        Tolvar.tolvar_get_solid(d, kind, (UIntPtr)k, out s);
        for (int c = 0; c < s.Corners; ++c) Add(s.X[c], s.Y[c]);
      }
    for (int kind = Tolvar.SolidSector; kind <= Tolvar.SolidRingArc; ++kind)
      for (int k = 0; k < Tolvar.Count(d, kind); ++k) {
        Tolvar.SolidArcRecord s;
        Tolvar.tolvar_get_solid_arc(d, kind, (UIntPtr)k, out s);
        AddRound(s.Cx, s.Cy, s.R, s.Flatness);
      }
  }

  static int Main() {
    string file = Path.Combine(AppDomain.CurrentDomain.BaseDirectory, "JWC_TEMP.TXT");
    IntPtr d = Tolvar.Read(file);
    if (d == IntPtr.Zero) {
      Console.Error.WriteLine("Frame: cannot read JWC_TEMP.TXT beside the program: " +
                              Tolvar.LastError());
      return 1;
    }
    Measure(d);
    Tolvar.Header h;
    Tolvar.tolvar_get_header(d, out h);
    IntPtr w = Tolvar.tolvar_writer_for(d);
    if (left <= right) {
      Tolvar.tolvar_set_layer_group(w, h.CurrentLayerGroup);
      Tolvar.tolvar_set_layer(w, h.CurrentLayer);
      Tolvar.tolvar_set_colour(w, h.CurrentColour);
      Tolvar.tolvar_set_line_type(w, h.CurrentLineType);
      Tolvar.tolvar_set_width(w, h.CurrentWidth);
      double[] x = {left, right, right, left, left};
      double[] y = {bottom, bottom, top, top, bottom};
      Tolvar.tolvar_write_polyline(w, (UIntPtr)5, x, y);
    }
    // Nothing written saves "hq": the host then adds nothing.
    int saved = Tolvar.Save(w, file);
    if (saved != 0) Console.Error.WriteLine("Frame: cannot write JWC_TEMP.TXT: " + Tolvar.LastError());
    Tolvar.tolvar_writer_free(w);
    Tolvar.tolvar_free(d);
    return saved == 0 ? 0 : 1;
  }
}
