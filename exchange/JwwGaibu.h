// TJGdata: the host's exchange data ("JWC_TEMP.TXT") as one model: header
// values, attribute tables, the indicated points, every drawing entity in
// drawing order, the working attributes shared by reader, writer and
// appender, and the writer's buffers.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tolvar/common/TextFile.h"
#include "tolvar/exchange/JwwLines.h"
#include "tolvar/exchange/SharedText.h"

/// An indicated point: a point the user gave the host before starting the
/// transformation ("hp" lines), kept in TJGdata::IPoints by its number.
struct TJwwIndPoint {
  bool flg = false;  ///< True once the point has been given.
  double x = 0;      ///< x of the point.
  double y = 0;      ///< y of the point.
  /// The kind of the point, 0 to 4, from the suffix of its "hp" line: 0 none,
  /// 1 "-", 2 "ln", 3 "ci", 4 "ch".
  std::int32_t sta = 0;
};

/// One place in the drawing order TJGdata::EntNo: which entity comes there.
struct TJwwEntNo {
  std::int32_t yn = 0;  ///< Kind code of the entity, 1 to 15 (TJwwKind).
  std::int32_t no = 0;  ///< 0-based index of the entity in the array of its kind.
};

/// The attributes every entity carries, stamped from the working attributes
/// when the entity is read or appended.
struct TJwwEntAttr {
  /// Number of the indicated point the entity belongs to (an "hhp" line
  /// before it); 0 for none.
  std::int32_t IPNo = 0;
  std::int32_t LGrp = 0;  ///< Layer group, 0 to 15 ("lg").
  std::int32_t Lay = 0;   ///< Layer within the group, 0 to 15 ("ly").
  /// Colour number ("lc"): 1 to 9, 101 and above; 10 carries an RGB colour
  /// value, for solids. For points and marks the point colour ("pn"), for
  /// texts the colour of their text kind.
  std::int32_t Col = 0;
  std::int32_t Ltp = 0;  ///< Line type number ("lt"): 1 to 9, 11 to 19, 31 and above.
  std::int32_t Wid = 0;  ///< Line width ("lw"), 0 to 30000.
  /// Attribute bits: 1, 2, 4, 8 and 16 for the markers "z1" to "z5" that
  /// stood before the entity.
  std::int32_t Attr = 0;
  /// True when all seven fields are equal.
  bool operator==(const TJwwEntAttr&) const = default;
};

/// A line segment (kind code 1): a line of four numbers.
struct TJwwEntLine {
  TJwwEntAttr att;  ///< The segment's attributes.
  /// 0 for a single segment; n > 0 for a segment of the n-th curve (a polyline
  /// between "pl" and "#") of the file, counted from 1.
  std::int32_t CrvNo = 0;
  double x1 = 0;  ///< x of the first end point.
  double y1 = 0;  ///< y of the first end point.
  double x2 = 0;  ///< x of the second end point.
  double y2 = 0;  ///< y of the second end point.
};

/// A circle (kind code 2): "ci" and three numbers.
struct TJwwEntCircle {
  TJwwEntAttr att;  ///< The circle's attributes.
  double cx = 0;    ///< x of the centre.
  double cy = 0;    ///< y of the centre.
  double cr = 0;    ///< Radius.
};

/// An arc (kind code 3): "ci" and seven numbers.
struct TJwwEntArc {
  TJwwEntAttr att;  ///< The arc's attributes.
  double cx = 0;    ///< x of the centre.
  double cy = 0;    ///< y of the centre.
  double cr = 0;    ///< Radius.
  double sa = 0;    ///< Start angle, degrees.
  double ea = 0;    ///< End angle, degrees.
  /// Flatness ratio, 1 for a circular arc. A magnitude of 1e-10 or less is
  /// degenerate: the writer drops such an arc and the appending operations
  /// store 1.
  double he = 0;
  double ka = 0;  ///< A further value of the arc (its tilt), carried unchanged.
};

/// A text (kind code 4), and the text of a dimension.
struct TJwwEntText {
  TJwwEntAttr att;  ///< The text's attributes; Col is the text kind's colour.
  /// Number of the command word that introduced the text: 0 "ch", 1 "cv",
  /// 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8 "cz", 9 "c2".
  std::int32_t no = 0;
  std::int32_t cc = 0;  ///< The text `mbs` number ("cc" line), 0 to 8.
  /// Text kind ("cn" line): 1 to 10 select an entry of TJGdata::Mojisyu, any
  /// other value is the free kind, whose sizes and colour the text carries.
  std::int32_t cn = 0;
  double mw = 0;  ///< Character width.
  double mh = 0;  ///< Character height.
  double md = 0;  ///< Third size value of the characters.
  double x1 = 0;  ///< x of the text's place.
  double y1 = 0;  ///< y of the text's place.
  /// x of the text's direction (with y2; both 0 make no text: the writer and
  /// the appending operations drop it).
  double x2 = 0;
  double y2 = 0;  ///< y of the text's direction.
  /// Font name, as the last font line ("cn$") before the text gave it; shared
  /// with the texts that use the same one, and read as a std::u16string.
  SharedText fo;
  std::u16string st;  ///< The text itself.
};

/// A point (kind code 5): "pt" and two numbers.
struct TJwwEntPnt {
  TJwwEntAttr att;  ///< The point's attributes; Col is the point colour ("pn").
  double px = 0;    ///< x of the point.
  double py = 0;    ///< y of the point.
};

/// A mark (kind code 6): "pt" and five numbers.
struct TJwwEntMark {
  TJwwEntAttr att;  ///< The mark's attributes; Col is the point colour ("pn").
  double px = 0;    ///< x of the point.
  double py = 0;    ///< y of the point.
  /// Scale factor; a magnitude of 1e-10 or less is written and appended as 1.
  double bai = 0;
  double ang = 0;  ///< Angle, degrees.
  /// Mark code, -7 to 11; any other is written and appended as -3.
  std::int32_t cod = 0;
};

/// A dimension (kind code 7): "msg", its line of four numbers and its "cs"
/// text.
struct TJwwEntDim {
  TJwwEntAttr att;  ///< The dimension's attributes.
  TJwwEntLine lin;  ///< The dimension line, with the attributes it was read with.
  TJwwEntText txt;  ///< The dimension text (no 2, "cs"): the measure.
};

/// A block insertion (kind code 8): "BL", the point and the block's name. The
/// reader fills it; nothing writes or appends blocks.
struct TJwwEntBlk {
  TJwwEntAttr att;     ///< The block's attributes.
  double px = 0;       ///< x of the insertion point.
  double py = 0;       ///< y of the insertion point.
  std::u16string nam;  ///< Block name.
};

/// A solid of two points (kind code 9): "sl" and four numbers.
struct TJwwEntSld2 {
  TJwwEntAttr att;  ///< The solid's attributes; Col 10 means the solid colour Color.
  /// Colour value of the solid, red + green × 256 + blue × 65536 (the value of
  /// the last "lc10" line).
  std::int32_t Color = 0;
  double x1 = 0;  ///< x of the first corner.
  double y1 = 0;  ///< y of the first corner.
  double x2 = 0;  ///< x of the second corner.
  double y2 = 0;  ///< y of the second corner.
};

/// A solid of three points (kind code 10): "sl" and six numbers, or a longer
/// "sl" line with coinciding corners.
struct TJwwEntSld3 {
  TJwwEntAttr att;         ///< The solid's attributes; Col 10 means the solid colour Color.
  std::int32_t Color = 0;  ///< Colour value of the solid, as TJwwEntSld2::Color.
  double x1 = 0;           ///< x of the first corner.
  double y1 = 0;           ///< y of the first corner.
  double x2 = 0;           ///< x of the second corner.
  double y2 = 0;           ///< y of the second corner.
  double x3 = 0;           ///< x of the third corner.
  double y3 = 0;           ///< y of the third corner.
};

/// A solid of four points (kind code 11): "sl" and eight numbers.
struct TJwwEntSld4 {
  TJwwEntAttr att;         ///< The solid's attributes; Col 10 means the solid colour Color.
  std::int32_t Color = 0;  ///< Colour value of the solid, as TJwwEntSld2::Color.
  double x1 = 0;           ///< x of the first corner.
  double y1 = 0;           ///< y of the first corner.
  double x2 = 0;           ///< x of the second corner.
  double y2 = 0;           ///< y of the second corner.
  double x3 = 0;           ///< x of the third corner.
  double y3 = 0;           ///< y of the third corner.
  double x4 = 0;           ///< x of the fourth corner.
  double y4 = 0;           ///< y of the fourth corner.
};

/// A circular solid "sc" (kind code 12) or "se" (kind code 13): the word and
/// eight numbers.
struct TJwwEntSldC {
  TJwwEntAttr att;         ///< The solid's attributes; Col 10 means the solid colour Color.
  std::int32_t Color = 0;  ///< Colour value of the solid, as TJwwEntSld2::Color.
  double cx = 0;           ///< x of the centre.
  double cy = 0;           ///< y of the centre.
  double cr = 0;           ///< Radius.
  double he = 0;           ///< Flatness ratio, as an arc's.
  double ka = 0;           ///< Tilt, as an arc's further value.
  double sa = 0;           ///< Start angle, degrees.
  double da = 0;           ///< Angle swept, degrees.
  /// A code: the writer takes 0, 5, 100 and -1 for "sc", 0 and 100 for "se".
  std::int32_t fl = 0;
};

/// A circular solid "so" (kind code 14) or "sg" (kind code 15): the word and
/// eight numbers, the last a second radius.
struct TJwwEntSldD {
  TJwwEntAttr att;         ///< The solid's attributes; Col 10 means the solid colour Color.
  std::int32_t Color = 0;  ///< Colour value of the solid, as TJwwEntSld2::Color.
  double cx = 0;           ///< x of the centre.
  double cy = 0;           ///< y of the centre.
  double cr = 0;           ///< Radius.
  double he = 0;           ///< Flatness ratio, as an arc's.
  double ka = 0;           ///< Tilt, as an arc's further value.
  double sa = 0;           ///< Start angle, degrees.
  double da = 0;           ///< Angle swept, degrees.
  double ri = 0;           ///< The second radius, above 0 and below cr.
};

/// One segment collected by the writer for a polyline (TJGdata::S_PLineSet).
struct TJwwPLine {
  double x1 = 0;  ///< x of the first end point.
  double y1 = 0;  ///< y of the first end point.
  double x2 = 0;  ///< x of the second end point.
  double y2 = 0;  ///< y of the second end point.
};

/// One entry of the text-kind table TJGdata::Mojisyu ("hcw", "hch", "hcd",
/// "hcc").
struct TJwwMojisyu {
  double mw = 0;         ///< Character width ("hcw").
  double mh = 0;         ///< Character height ("hch").
  double md = 0;         ///< Third size value ("hcd").
  std::int32_t col = 0;  ///< Colour number of the kind's texts ("hcc").
};

/// A fixed table indexed from 1 to N, as the exchange format numbers it.
template <class T, int N>
class OneBased {
 public:
  /// Entry k, 1 to N; any other k is a fault of the caller.
  T& operator[](int k) {
    assert(k >= 1 && k <= N);
    return items_[static_cast<std::size_t>(k - 1)];
  }
  /// Entry k, 1 to N, to read.
  const T& operator[](int k) const {
    assert(k >= 1 && k <= N);
    return items_[static_cast<std::size_t>(k - 1)];
  }
  static constexpr int Size() { return N; }          ///< N, the number of entries.
  void Fill(const T& value) { items_.fill(value); }  ///< Every entry := value.

 private:
  std::array<T, N> items_{};
};

/// The kind codes of the drawing order (TJwwEntNo::yn).
enum TJwwKind : std::int32_t {
  kKindLine = 1,     ///< Line segment, TJGdata::EntLine.
  kKindCircle = 2,   ///< Circle, TJGdata::EntCirc.
  kKindArc = 3,      ///< Arc, TJGdata::EntArc.
  kKindText = 4,     ///< Text, TJGdata::EntText.
  kKindPoint = 5,    ///< Point, TJGdata::EntPnt.
  kKindMark = 6,     ///< Mark, TJGdata::EntMark.
  kKindDim = 7,      ///< Dimension, TJGdata::EntDim.
  kKindBlock = 8,    ///< Block insertion, TJGdata::EntBlk.
  kKindSolid2 = 9,   ///< Solid of two points, TJGdata::EntSld2.
  kKindSolid3 = 10,  ///< Solid of three points, TJGdata::EntSld3.
  kKindSolid4 = 11,  ///< Solid of four points, TJGdata::EntSld4.
  kKindSolidC = 12,  ///< Circular solid "sc", TJGdata::EntSldC.
  kKindSolidE = 13,  ///< Circular solid "se", TJGdata::EntSldE.
  kKindSolidO = 14,  ///< Circular solid "so", TJGdata::EntSldO.
  kKindSolidG = 15,  ///< Circular solid "sg", TJGdata::EntSldG.
};

/// The host's exchange data as one model, and the writer of the command lines
/// a transformation hands back to the host.
///
/// The host writes "JWC_TEMP.TXT" into the folder of the program it starts and
/// runs it; when the program has ended, the host reads the same file back and
/// takes the command lines in it. A transformation reads the file with
/// OpenTempFile, which fills the header fields, the tables, the Cur fields
/// and the entity arrays; calls S_Init; writes attribute commands (S_LGrp,
/// S_Col, …) and entity commands (S_Line, S_Text, …) into the buffer t_Mem,
/// or appends entities to the model (A_ operations) and writes them all with
/// S_EntAll; and saves the buffer with SaveTempFile.
///
/// The working attributes are one state shared by the reader (the attributes
/// last read), the writer (the values last written, compared against to leave
/// out repeated attribute lines) and the appending operations (the attributes
/// that stamp new entities). Every entity array has its count beside it, the
/// array's name with N added; the arrays grow in blocks of 1000 and their
/// entries past the count are not part of the model. Nothing reports an
/// error but OpenTempFile and SaveTempFile: a malformed number reads as 0,
/// an out-of-range code becomes a default or the host's current value, and
/// degenerate geometry is dropped.
class TJGdata {
 public:
  /// A door for the library's own parts, which no program needs: a part
  /// that must see the working attributes defines this for a tag of its own,
  /// in its own files (the parallel reader and the tests' look inside are
  /// two), and so is a member of the class. The template itself holds
  /// nothing.
  template <class Part>
  struct Inside {};

 private:
  bool w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs;
  bool w_FlgMbs, w_FlgFont, w_FlgPCol, w_FlgSCol;
  std::int32_t w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Mjs;
  double w_MjsW, w_MjsH, w_MjsD;
  std::int32_t w_MjsC, w_Mbs;
  SharedText w_Font;
  std::int32_t w_Attr, w_CrvNo;
  bool w_CrvFl, w_DimFl;
  std::int32_t w_PtCol, w_SlCol;

 public:
  /// True when the exchange file was read as UTF-8 (its byte-order mark said
  /// so); SaveTempFile then saves in UTF-8 with a mark, otherwise in the ANSI
  /// code page (932 on the host's machines).
  bool MojiCode;
  double Jikukaku;           ///< Axis angle of the drawing ("hk"), 0 by default.
  std::u16string ZumenFile;  ///< File name of the drawing ("file="); empty when it has none.
  std::array<double, 16> LGrpScale;  ///< Scale of each layer group 0 to 15 ("hs"), 1 by default.
  double ZumenXsize;                 ///< Paper width ("hzs"), 1189 by default.
  double ZumenYsize;                 ///< Paper height ("hzs"), 841 by default.
  /// The text-kind table, entries 1 to 10 ("hcw", "hch", "hcd", "hcc"); by
  /// default each 3 wide, 3 high, third size 0, colour 2.
  OneBased<TJwwMojisyu, 10> Mojisyu;
  /// The colour table of the file, entries 1 to 356 ("hrgb"): the k-th value
  /// of the line in entry k. The one field DataInit leaves alone; a new
  /// object has all 0.
  OneBased<std::int32_t, 356> RGB;
  bool Zusun;     ///< A "bz" line was read; re-emission writes "bz" again.
  double AreaX1;  ///< x of the first corner of the area ("hn"), 0 by default; S_Area writes it.
  double AreaY1;  ///< y of the first corner of the area.
  double AreaX2;  ///< x of the second corner of the area.
  double AreaY2;  ///< y of the second corner of the area.
  // The host's current attributes: the first value of the file's "lg",
  // "ly", "lc", "lt", "lw" and "cn" lines, which the writer and the appending
  // operations fall back on.
  std::int32_t CurLGrp;  ///< The host's current layer group: the first "lg" line's; 0 by default.
  std::int32_t CurLay;   ///< The host's current layer: the first "ly" line's; 0 by default.
  /// The host's current colour number: the first "lc" line's, 1 by default;
  /// a colour code of 0 or below with mode 1 stands for it.
  std::int32_t CurCol;
  /// The host's current line type: the first "lt" line's, 1 by default; a
  /// line-type code of 0 or below with mode 1 stands for it.
  std::int32_t CurLtp;
  /// The host's current line width: the first "lw" line's, 0 by default; a
  /// width of -1 stands for it.
  std::int32_t CurWid;
  /// The host's current text kind: the first "cn" line's, 1 by default; a
  /// kind outside 0 to 10 stands for it.
  std::int32_t CurMjs;
  /// Character width of the current free text kind (the first "cn" line, when
  /// its kind is 0); 2 by default.
  double CurMjsW;
  double CurMjsH;          ///< Character height of the current free text kind; 2 by default.
  double CurMjsD;          ///< Third size value of the current free text kind; 0 by default.
  std::int32_t CurMjsC;    ///< Colour number of the current free text kind, 1 by default.
  std::u16string CurFont;  ///< The current font: the first font line ("cn$") of the file.
  /// Indicated points by number 1 to 99 ("hp" lines); 100 long, index 0 unused.
  std::vector<TJwwIndPoint> IPoints;
  std::int32_t IPointN;  ///< Number of indicated-point lines accepted.
  /// A line-width line ("lw") was read; the writer writes widths only then.
  bool WidF;
  std::vector<std::int32_t>
      LGrpStat;  ///< State value of each layer group 0 to 15 (the "lg" line's number).
  std::vector<std::u16string> LGrpName;  ///< Name of each layer group 0 to 15 ("lgn").
  /// State value of each layer, index group × 16 + layer (the "ly" line's
  /// number).
  std::vector<std::int32_t> LayStat;
  std::vector<std::u16string> LayName;  ///< Name of each layer, index group × 16 + layer ("lyn").
  /// Number of entities: the length of the drawing order in use, the sum of
  /// the fifteen counts.
  std::int32_t EntN;
  /// The drawing order: every entity read or appended, in the order it came,
  /// by kind code and index. The array's length grows in blocks of 1000 and
  /// runs past EntN: entries from EntN on are not part of the model (so for
  /// every array and its count below).
  std::vector<TJwwEntNo> EntNo;
  std::int32_t EntLineN;             ///< Number of line segments in EntLine.
  std::vector<TJwwEntLine> EntLine;  ///< Line segments (kind code 1).
  /// The dimension line last read, waiting for its text; the segment from
  /// (0, 0) to (1, 0) by default.
  TJwwEntLine EntSunLine;
  std::int32_t EntCircN;               ///< Number of circles in EntCirc.
  std::vector<TJwwEntCircle> EntCirc;  ///< Circles (kind code 2).
  std::int32_t EntArcN;                ///< Number of arcs in EntArc.
  std::vector<TJwwEntArc> EntArc;      ///< Arcs (kind code 3).
  std::int32_t EntTextN;               ///< Number of texts in EntText.
  std::vector<TJwwEntText> EntText;    ///< Texts (kind code 4).
  std::int32_t EntPntN;                ///< Number of points in EntPnt.
  std::vector<TJwwEntPnt> EntPnt;      ///< Points (kind code 5).
  std::int32_t EntMarkN;               ///< Number of marks in EntMark.
  std::vector<TJwwEntMark> EntMark;    ///< Marks (kind code 6).
  std::int32_t EntDimN;                ///< Number of dimensions in EntDim.
  std::vector<TJwwEntDim> EntDim;      ///< Dimensions (kind code 7).
  std::int32_t EntBlkN;                ///< Number of block insertions in EntBlk.
  std::vector<TJwwEntBlk> EntBlk;      ///< Block insertions (kind code 8).
  std::int32_t EntSld2N;               ///< Number of solids in EntSld2.
  std::vector<TJwwEntSld2> EntSld2;    ///< Solids of two points (kind code 9).
  std::int32_t EntSld3N;               ///< Number of solids in EntSld3.
  std::vector<TJwwEntSld3> EntSld3;    ///< Solids of three points (kind code 10).
  std::int32_t EntSld4N;               ///< Number of solids in EntSld4.
  std::vector<TJwwEntSld4> EntSld4;    ///< Solids of four points (kind code 11).
  std::int32_t EntSldCN;               ///< Number of circular solids in EntSldC.
  std::vector<TJwwEntSldC> EntSldC;    ///< Circular solids "sc" (kind code 12).
  std::int32_t EntSldEN;               ///< Number of circular solids in EntSldE.
  std::vector<TJwwEntSldC> EntSldE;    ///< Circular solids "se" (kind code 13).
  std::int32_t EntSldON;               ///< Number of circular solids in EntSldO.
  std::vector<TJwwEntSldD> EntSldO;    ///< Circular solids "so" (kind code 14).
  std::int32_t EntSldGN;               ///< Number of circular solids in EntSldG.
  std::vector<TJwwEntSldD> EntSldG;    ///< Circular solids "sg" (kind code 15).
  std::int32_t t_MemN;                 ///< Number of command lines in t_Mem.
  /// The writer's line buffer: the command lines written so far, without line
  /// ends, t_Mem[k] being line k; SaveTempFile writes them. It holds them as
  /// the bytes a save writes (TJwwLines).
  TJwwLines t_Mem;
  std::int32_t t_PLineN;           ///< Number of segments in t_PLine.
  std::vector<TJwwPLine> t_PLine;  ///< The polyline segments collected by S_PLineSet.
  /// RGB colour value (ColRGB) of the colour number last given to A_Col,
  /// A_PCol or A_Mjs; 0 by default.
  std::int32_t aCol;
  /// RGB colour value last given to A_SCol or A_SColRGB; 0 by default.
  std::int32_t aSCol;

  /// A new model: every field at its default (DataInit), RGB all 0.
  TJGdata();
  /// Releases the model (DataFree).
  virtual ~TJGdata();
  TJGdata(const TJGdata&) = delete;             ///< A model is not copied.
  TJGdata& operator=(const TJGdata&) = delete;  ///< A model is not copied.

  // Views of exactly the entities of each kind the model holds: the arrays
  // run past their counts, a view ends at the count. A view stays valid
  // until the next entity of its kind is added or the model is emptied:
  // `for (const TJwwEntCircle& c : jg.Circles())`.
  /// The entities of EntLine up to EntLineN.
  std::span<const TJwwEntLine> Lines() const { return Held(EntLine, EntLineN); }
  /// The entities of EntCirc up to EntCircN.
  std::span<const TJwwEntCircle> Circles() const { return Held(EntCirc, EntCircN); }
  /// The entities of EntArc up to EntArcN.
  std::span<const TJwwEntArc> Arcs() const { return Held(EntArc, EntArcN); }
  /// The entities of EntText up to EntTextN.
  std::span<const TJwwEntText> Texts() const { return Held(EntText, EntTextN); }
  /// The entities of EntPnt up to EntPntN.
  std::span<const TJwwEntPnt> Points() const { return Held(EntPnt, EntPntN); }
  /// The entities of EntMark up to EntMarkN.
  std::span<const TJwwEntMark> Marks() const { return Held(EntMark, EntMarkN); }
  /// The entities of EntDim up to EntDimN.
  std::span<const TJwwEntDim> Dims() const { return Held(EntDim, EntDimN); }
  /// The entities of EntBlk up to EntBlkN.
  std::span<const TJwwEntBlk> Blocks() const { return Held(EntBlk, EntBlkN); }
  /// The entities of EntSld2 up to EntSld2N.
  std::span<const TJwwEntSld2> Solids2() const { return Held(EntSld2, EntSld2N); }
  /// The entities of EntSld3 up to EntSld3N.
  std::span<const TJwwEntSld3> Solids3() const { return Held(EntSld3, EntSld3N); }
  /// The entities of EntSld4 up to EntSld4N.
  std::span<const TJwwEntSld4> Solids4() const { return Held(EntSld4, EntSld4N); }
  /// The entities of EntSldC up to EntSldCN.
  std::span<const TJwwEntSldC> SolidsC() const { return Held(EntSldC, EntSldCN); }
  /// The entities of EntSldE up to EntSldEN.
  std::span<const TJwwEntSldC> SolidsE() const { return Held(EntSldE, EntSldEN); }
  /// The entities of EntSldO up to EntSldON.
  std::span<const TJwwEntSldD> SolidsO() const { return Held(EntSldO, EntSldON); }
  /// The entities of EntSldG up to EntSldGN.
  std::span<const TJwwEntSldD> SolidsG() const { return Held(EntSldG, EntSldGN); }
  /// The drawing order, EntNo up to EntN.
  std::span<const TJwwEntNo> Order() const { return Held(EntNo, EntN); }

  /// Every field but RGB back to its default: the tables at their lengths
  /// and cleared, every entity array, the drawing order and both buffers
  /// empty.
  void DataInit();
  /// Releases the arrays, the tables and the buffers; counts and other fields
  /// keep their values, so the object may then only be destroyed or passed
  /// through DataInit.
  void DataFree();
  /// Discards the writer's line buffer: a SaveTempFile right after writes the
  /// single line "hq".
  void StopJwwGaibu();
  /// a1 := a2, all seven fields.
  static void CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2);
  /// Resets the working attributes and the ten must-write flags for writing,
  /// so that each attribute command is written the first time it is used.
  /// Call it once after OpenTempFile and before the first S_ command; it
  /// leaves the Cur fields and the buffers alone.
  void S_Init();

  /// Reads the exchange file `fn` into the model, adding to what it holds
  /// (it does not call DataInit). True when the file was read; false when it
  /// is missing or unreadable, and nothing is read. Memory running out while
  /// reading is a failure too: the model is then as a new one is. The
  /// encoding follows the byte-order mark (UTF-8 sets MojiCode, UTF-16 either
  /// order); a file without one is read in the ANSI code page. A line the
  /// reader does not know is skipped; a malformed number reads as 0.
  bool OpenTempFile(const std::u16string& fn);
  /// The same, telling the encoding the file was read in.
  bool OpenTempFile(const std::u16string& fn, TextEncoding& detected);
  /// The same, saying in `reason` why the file could not be read, in English
  /// words ("no such file", "not a regular file", "permission denied", "not
  /// enough memory to hold it"); empty when it was read.
  bool OpenTempFile(const std::u16string& fn, std::u16string& reason);
  /// The same reading, from the bytes of an exchange file in memory.
  bool OpenTempBytes(std::string_view bytes);
  /// How many threads OpenTempFile reads a large file on (from about a
  /// megabyte): 0, the default, as many as help on this machine; 1 reads on
  /// the calling thread alone, for a caller that must start no thread.
  /// Every count gives the same model.
  void SetReadThreads(std::int32_t threads);

  /// Appends the command line `s` to t_Mem as it stands; every other S_
  /// operation writes through it.
  void SendMem(std::u16string s);
  /// Writes the comment line "h#" joined with `s`.
  void S_Comment(std::u16string_view s);
  /// Writes "hn" with AreaX1, AreaY1, AreaX2 and AreaY2.
  void S_Area();
  /// Writes the layer group "lg" and its hexadecimal digit (0 to 15 give 0
  /// to F) unless it was the last written; either way the next S_Lay is
  /// written.
  void S_LGrp(std::int32_t lgrp);
  /// Writes the layer "ly" and its hexadecimal digit unless it was the last
  /// written.
  void S_Lay(std::int32_t lay);
  /// Writes the colour number "lcN" unless it was the last written. With
  /// mode 1, `col` is a compact code: 0 or below is CurCol, 1 to 9 stay,
  /// 10 and above give 101 and above.
  void S_Col(std::int32_t col, std::int32_t mode);
  /// Writes the line type "ltN" unless it was the last written. With mode 1,
  /// `ltp` is a compact code: 0 or below is CurLtp, 1 to 9 stay, 10 to 18
  /// give 11 to 19, 19 and above give 31 and above.
  void S_Ltp(std::int32_t ltp, std::int32_t mode);
  /// Writes the line width "lwN" unless it was the last written, and only
  /// when the file had widths (WidF); -1 is CurWid, outside 0 to 30000 is 0.
  void S_Wid(std::int32_t wid);
  /// Writes the text kind unless it was the last written: "cn1" to "cn10"
  /// for the kinds of Mojisyu, "cn0" with the width, height, third size and
  /// colour number for the free kind 0. A kind outside 0 to 10 is CurMjs
  /// (with the current free sizes when that is 0); mode 1 normalises `col`
  /// as S_Col does.
  void S_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col,
             std::int32_t mode);
  /// Writes the text `mbs` number "ccN" unless it was the last written;
  /// outside 0 to 8 is 0.
  void S_Mbs(std::int32_t mbs);
  /// Writes the font line "cn" + double quote + "$" + name unless it was the
  /// last written; an empty name or "<>" is CurFont.
  void S_Font(std::u16string_view fnt);
  /// Writes the point colour "pnN" (of points and marks) unless it was the
  /// last written; mode 1 normalises as S_Col does.
  void S_PCol(std::int32_t col, std::int32_t mode);
  /// Writes "lc10" and the colour value of solids (red + green × 256 + blue
  /// × 65536; outside 0 to 0xFFFFFF is 0) unless colour 10 with that value
  /// was the last written.
  void S_SCol(std::int32_t col);
  /// S_SCol of red, green and blue, each 0 to 255 (outside is 0).
  void S_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
  /// Writes the markers of the entity that follows, each on a line of its
  /// own: "z1" to "z5" for the bits 1, 2, 4, 8 and 16 of `att` (8 only
  /// without 16). Always written; write them directly before the entity
  /// command.
  void S_Attr(std::int32_t att);
  /// Writes "z1" to "z5" for at1 to at5 that are set (at4 only without at5).
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  /// Writes "z1" to "z5" for at1 to at5 that are not 0 (at4 only without at5).
  void S_Attr(std::int32_t at1, std::int32_t at2, std::int32_t at3, std::int32_t at4,
              std::int32_t at5);

  // Entity commands; degenerate geometry writes nothing. Each takes the
  // attributes the attribute commands wrote before it.
  /// Writes a line segment: its four numbers, no command word. Nothing when
  /// the end points coincide (both differences below 1e-10).
  void S_Line(double x1, double y1, double x2, double y2);
  /// Writes "pl", the start of a polyline block of S_Line segments.
  void S_PLineStart();
  /// Writes "#", the end of a polyline block.
  void S_PLineEnd();
  /// Adds a segment to t_PLine for S_PLine.
  void S_PLineSet(double px1, double py1, double px2, double py2);
  /// Writes the segments of t_PLine: one alone through S_Line, two or more
  /// between "pl" and "#". The buffer stays; S_PLineReset empties it.
  void S_PLine();
  /// Empties t_PLine.
  void S_PLineReset();
  /// Writes a point: "pt x y".
  void S_Ten(double x, double y);
  /// Writes a mark: "pt x y bai ang cod" (a bai of 1e-10 or less is 1, a cod
  /// outside -7 to 11 is -3).
  void S_Mark(double x, double y, double bai, double ang, std::int32_t cod);
  /// Writes a circle: "ci x y r"; nothing for a radius of 1e-10 or less.
  void S_Circle(double x, double y, double r);
  /// Writes an arc: "ci x y r sa ea h ka"; nothing for a radius or a flatness
  /// `h` of magnitude 1e-10 or less.
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  /// Writes a text: the word of `no` (1 "cv" … 9 "c2", any other "ch"), the
  /// place and the direction, a double quote and `m`. Nothing when both
  /// direction values are 0 or `m` is only blanks.
  void S_Text(std::int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  /// Writes a dimension: "msg", its line's four numbers, and "cs" with the
  /// text's place and direction and `m`, or the line's length when `m` is
  /// only blanks. Nothing when the line's ends coincide or both direction
  /// values are 0.
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  /// Writes a solid of two points: "sl" and four numbers; nothing when they
  /// coincide.
  void S_Solid2(double x1, double y1, double x2, double y2);
  /// Writes a solid of three points: "sl" and six numbers; nothing when two
  /// coincide.
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  /// Writes a solid of four points: "sl" and eight numbers; with coinciding
  /// corners a solid of three points, or nothing.
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  /// Writes a circular solid "sc"; nothing for a radius or flatness of
  /// 1e-10 or less, or a code other than 0, 5, 100 and -1.
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                std::int32_t cod);
  /// Writes a circular solid "se"; nothing for a radius or flatness of
  /// 1e-10 or less, or a code other than 0 and 100.
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                std::int32_t cod);
  /// Writes a circular solid "so" with the second radius `ri`; nothing for a
  /// radius or flatness of 1e-10 or less, or `ri` not within (1e-10, r - 1e-10).
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  /// Writes a circular solid "sg", as S_SolidO.
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  // Appending: the setters change the working attributes that stamp new
  // entities; each appender adds one record (or none, for degenerate
  // geometry) stamped with them, or with `at` in its second overload.
  /// Layer group of the entities appended next (no range check). The A_
  /// setters share their values with the writer: an S_ command of the same
  /// value after them is left out unless its must-write flag is set.
  void A_LGrp(std::int32_t lgrp);
  /// Layer of the entities appended next (no range check).
  void A_Lay(std::int32_t lay);
  /// Colour number of the entities appended next; mode 1 normalises as S_Col
  /// does. Sets aCol.
  void A_Col(std::int32_t col, std::int32_t mode);
  /// Line type of the entities appended next; mode 1 normalises as S_Ltp does.
  void A_Ltp(std::int32_t ltp, std::int32_t mode);
  /// Line width of the entities appended next; -1 is CurWid, outside 0 to
  /// 30000 is 0.
  void A_Wid(std::int32_t wid);
  /// Text kind, free sizes and colour of the texts appended next, taken as
  /// S_Mjs takes them. Sets aCol.
  void A_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col,
             std::int32_t mode);
  /// Text `mbs` number of the texts appended next; outside 0 to 8 is 0.
  void A_Mbs(std::int32_t mbs);
  /// Font of the texts appended next; an empty name or "<>" is CurFont.
  void A_Font(std::u16string_view fnt);
  /// Colour number of the points and marks appended next; mode 1 normalises.
  /// Sets aCol.
  void A_PCol(std::int32_t col, std::int32_t mode);
  /// Colour value of the solids appended next; outside 0 to 0xFFFFFF is 0.
  /// Sets aSCol.
  void A_SCol(std::int32_t col);
  /// A_SCol of red, green and blue, each 0 to 255 (outside is 0).
  void A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
  /// Attribute bits of the next entity appended (1, 2, 4, 8 without 16, 16).
  void A_Attr(std::int32_t att);
  /// Appends a line segment (CrvNo 0); nothing when the ends coincide.
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  /// Appends a point in the point colour (or `at`'s colour).
  void A_Ten(double ax, double ay);
  /// The same, stamped with `at`, whose colour replaces the point colour.
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  /// Appends a mark in the point colour; bai and cod as S_Mark writes them.
  void A_Mark(double ax, double ay, double abai, double aang, std::int32_t acod);
  /// The same, stamped with `at`, whose colour replaces the point colour.
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
              std::int32_t acod);
  /// Appends a circle; nothing for a radius of 1e-10 or less.
  void A_Circle(double ax, double ay, double ar);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  /// Appends an arc; nothing for a radius of 1e-10 or less; a flatness of
  /// magnitude 1e-10 or less is stored as 1.
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  /// Appends a text in the current text kind, `mbs` number and font (`ano`
  /// outside 0 to 9 is 0); nothing when both direction values are 0 or `am`
  /// is only blanks.
  void A_Text(std::int32_t ano, double ax1, double ay1, double ax2, double ay2,
              std::u16string_view am);
  /// The same, stamped with `at`, whose colour replaces the text kind's.
  void A_Text(const TJwwEntAttr& at, std::int32_t ano, double ax1, double ay1, double ax2,
              double ay2, std::u16string_view am);
  /// Appends a dimension of the line and a "cs" text (`m`, or the line's
  /// length when `m` is only blanks); nothing when the line's ends coincide
  /// or both direction values are 0.
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  /// The same, stamped with `at`; the text's colour stays its text kind's when
  /// that is 1 to 10.
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, std::u16string_view m);
  /// Appends a solid of two points in the solid colour; nothing when they
  /// coincide.
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  /// Appends a solid of three points; nothing when two coincide.
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  /// Appends a solid of four points; with coinciding corners a solid of
  /// three points (stamped with the working attributes), or nothing.
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  /// The same, stamped with `at`; a solid reduced to three points keeps the
  /// working attributes.
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  /// Appends a circular solid "sc", checked as S_SolidC.
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                std::int32_t acod);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, std::int32_t acod);
  /// Appends a circular solid "se", checked as S_SolidD.
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                std::int32_t acod);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, std::int32_t acod);
  /// Appends a circular solid "so", checked as S_SolidO.
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  /// Appends a circular solid "sg", checked as S_SolidO.
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  /// The same, stamped with `at` (all seven fields) instead of the working attributes.
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);

  /// Re-emission: every stored entity in drawing order, each after the
  /// attribute commands of its own attributes (only those that changed); a1
  /// to a8 override layer group, layer, colour, line type, width, text colour,
  /// text mbs number and solid colour (-1, or for a1 and a2 anything outside
  /// 0 to 15, keeps the stored value; a3 10 on a solid takes a8 as its colour
  /// value). Writes "bz" first when Zusun is set, and "lg"/"ly" of CurLGrp
  /// and CurLay last; block insertions are not written. Esc, polled every
  /// 100 entities, ends the walk and discards what it wrote.
  ///
  /// Known limit: a dimension's attribute markers do not survive being
  /// written and read back twice. They are written before its "msg", where
  /// the reader stamps them on the dimension's line (lin.att.Attr) rather
  /// than on the dimension (att.Attr); the next emission writes none.
  void S_EntAll(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, std::int32_t a5,
                std::int32_t a6, std::int32_t a7, std::int32_t a8);
  /// S_EntAll, with the lines of each curve (CrvNo above 0) written last,
  /// each curve as one polyline block between "pl" and "#".
  void S_EntAllp(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                 std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8);

  /// Writes the buffer t_Mem as the exchange file `fn` (the single line "hq"
  /// when it is empty), every line followed by CR LF: UTF-8 with a mark when
  /// MojiCode, else the ANSI code page. The file is replaced in one step,
  /// keeping its permissions, and never left half-written; the buffer stays
  /// for another save. True when written; on failure a file of that name is
  /// deleted, so that the host does not take its own file back as the result
  /// (unless the save refused to touch it: a read-only file, something other
  /// than a file, a link it would not follow).
  ///
  /// Known limits: replacing the file in one step makes it a new file, so a
  /// hard link to the old one keeps the old contents; and on a disk nearly
  /// full, two saves of one file at once can each fail for want of room for
  /// the other's temporary file (each then says "no room left on the
  /// device").
  bool SaveTempFile(const std::u16string& fn);
  /// The same, saying in `reason` why the file could not be saved, in
  /// English words ("read-only file", "no room left on the device", "the
  /// folder does not exist", "a symbolic link that is not followed", ...);
  /// empty when it was saved.
  bool SaveTempFile(const std::u16string& fn, std::u16string& reason);

  /// The host's standard colour of a colour number (1 to 9, 101 to 116) as
  /// MakeRGB makes it; 0 for any other number.
  static std::int32_t ColRGB(std::int32_t col);

 private:
  // The first `count` entries of an array, never past its end (a count set
  // by hand may exceed it) nor below 0.
  template <class T>
  static std::span<const T> Held(const std::vector<T>& array, std::int32_t count) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    return {array.data(), n < array.size() ? n : array.size()};
  }
  void AddEntNo(std::int32_t yn, std::int32_t no);
  void GetWorkAttr(TJwwEntAttr& att) const;
  std::int32_t NormCol(std::int32_t col) const;
  std::int32_t NormLtp(std::int32_t ltp) const;
  // A text kind as the writer and the appender take it: the colour
  // normalised when mode is 1; a kind outside 0 to 10 replaced by the
  // current kind, and by its free sizes and colour when that is 0.
  void NormMjs(std::int32_t& mjs, double& mw, double& mh, double& md, std::int32_t& col,
               std::int32_t mode) const;

  // The reader, one line at a time.
  // Adds a record of `kind` by the growth rule, recorded in the drawing order
  // and stamped with the working attributes.
  template <class T>
  T& AddRecord(std::int32_t kind, std::vector<T>& array, std::int32_t& count);
  // How many threads read a file (the parallel reader is a part of the
  // class inside the library), and the read of a file that a lack of memory
  // leaves empty.
  int ReadThreadsFor(const std::u16string& fn) const;
  bool ReadGuarded(const std::function<bool()>& read, const TextEncoding& detected);
  static constexpr int kMostReadThreads = 8;
  std::int32_t readThreads_ = 0;
  // From how many bytes a file is read in parallel, and in windows of how
  // many bytes (the tests make both small): two windows and what the
  // threads make of them, about four times their bytes, stay near a
  // megabyte beside the model, and are large enough that handing them on
  // costs little (measured).
  long long parallelFrom_ = 1 << 20;
  std::size_t readWindow_ = std::size_t{128} << 10;
  // A text's kind, sizes, colour, mbs number and font from the working
  // attributes, as the reader and the appender stamp them.
  void StampTextKind(TJwwEntText& text) const;
  void WriteSolid(const char* word, std::initializer_list<double> values);
  template <class T, class Plain, class Finish = void (*)(T&)>
  void WithAttr(
      const TJwwEntAttr& at, std::vector<T>& array, std::int32_t& count, Plain plain,
      Finish finish = [](T&) {});

  void EndEntity();
};

/// The measure text of a dimension line without a text of its own: its length,
/// rounded to a multiple of 1e-10, as S_Dim and A_Dim write it.
std::u16string DimensionMeasure(double lx1, double ly1, double lx2, double ly2);

/// Appends one element to an array of the model by its growth rule: the
/// length becomes the smallest multiple of 1000 not below the count, the new
/// elements zero-filled. Returns the new element.
template <class T>
T& GrowAppend(std::vector<T>& array, std::int32_t& count) {
  ++count;
  if (count % 1000 == 1 || array.size() < static_cast<std::size_t>(count))
    array.resize(static_cast<std::size_t>(count) + 999 -
                 (static_cast<std::size_t>(count) - 1) % 1000);
  return array[static_cast<std::size_t>(count) - 1];
}

inline void TJGdata::AddEntNo(std::int32_t yn, std::int32_t no) {
  GrowAppend(EntNo, EntN) = {yn, no};
}

inline void TJGdata::GetWorkAttr(TJwwEntAttr& att) const {
  att = {w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Attr};
}

template <class T>
T& TJGdata::AddRecord(std::int32_t kind, std::vector<T>& array, std::int32_t& count) {
  AddEntNo(kind, count);
  T& record = GrowAppend(array, count);
  GetWorkAttr(record.att);
  return record;
}
