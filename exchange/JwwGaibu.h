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

#include "common/TextFile.h"
#include "exchange/SharedText.h"

struct TJwwIndPoint {
  bool flg = false;
  double x = 0, y = 0;
  std::int32_t sta = 0;
};

struct TJwwEntNo {
  std::int32_t yn = 0;  // kind code, 1 to 15
  std::int32_t no = 0;  // index in the array of that kind
};

struct TJwwEntAttr {
  std::int32_t IPNo = 0, LGrp = 0, Lay = 0, Col = 0, Ltp = 0, Wid = 0, Attr = 0;
  bool operator==(const TJwwEntAttr&) const = default;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  std::int32_t CrvNo = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
  TJwwEntAttr att;
  std::int32_t no = 0;  // 0 "ch", 1 "cv", 2 "cs", ... 9 "c2"
  std::int32_t cc = 0;  // mbs number
  std::int32_t cn = 0;  // text kind
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  SharedText fo;      // font, shared with the texts that use the same one
  std::u16string st;  // text
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0, bai = 0, ang = 0;
  std::int32_t cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  std::u16string nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  std::int32_t fl = 0;
};

struct TJwwEntSldD {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwMojisyu {
  double mw = 0, mh = 0, md = 0;
  std::int32_t col = 0;
};

// A fixed table indexed from 1 to N, as the exchange format numbers it.
template <class T, int N>
class OneBased {
 public:
  T& operator[](int k) {
    assert(k >= 1 && k <= N);
    return items_[static_cast<std::size_t>(k - 1)];
  }
  const T& operator[](int k) const {
    assert(k >= 1 && k <= N);
    return items_[static_cast<std::size_t>(k - 1)];
  }
  static constexpr int Size() { return N; }
  void Fill(const T& value) { items_.fill(value); }

 private:
  std::array<T, N> items_{};
};

// The kind codes of the drawing order.
enum TJwwKind : std::int32_t {
  kKindLine = 1,
  kKindCircle = 2,
  kKindArc = 3,
  kKindText = 4,
  kKindPoint = 5,
  kKindMark = 6,
  kKindDim = 7,
  kKindBlock = 8,
  kKindSolid2 = 9,
  kKindSolid3 = 10,
  kKindSolid4 = 11,
  kKindSolidC = 12,
  kKindSolidE = 13,
  kKindSolidO = 14,
  kKindSolidG = 15,
};

class TJGdata {
  friend struct TJGdataProbe;  // tests look at the working attributes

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
  bool MojiCode;
  double Jikukaku;
  std::u16string ZumenFile;
  std::array<double, 16> LGrpScale;
  double ZumenXsize, ZumenYsize;
  OneBased<TJwwMojisyu, 10> Mojisyu;
  OneBased<std::int32_t, 356> RGB;
  bool Zusun;
  double AreaX1, AreaY1, AreaX2, AreaY2;
  std::int32_t CurLGrp, CurLay, CurCol, CurLtp, CurWid, CurMjs;
  double CurMjsW, CurMjsH, CurMjsD;
  std::int32_t CurMjsC;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;
  std::int32_t IPointN;
  bool WidF;
  std::vector<std::int32_t> LGrpStat;
  std::vector<std::u16string> LGrpName;
  std::vector<std::int32_t> LayStat;
  std::vector<std::u16string> LayName;
  std::int32_t EntN;
  std::vector<TJwwEntNo> EntNo;
  std::int32_t EntLineN;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;
  std::int32_t EntCircN;
  std::vector<TJwwEntCircle> EntCirc;
  std::int32_t EntArcN;
  std::vector<TJwwEntArc> EntArc;
  std::int32_t EntTextN;
  std::vector<TJwwEntText> EntText;
  std::int32_t EntPntN;
  std::vector<TJwwEntPnt> EntPnt;
  std::int32_t EntMarkN;
  std::vector<TJwwEntMark> EntMark;
  std::int32_t EntDimN;
  std::vector<TJwwEntDim> EntDim;
  std::int32_t EntBlkN;
  std::vector<TJwwEntBlk> EntBlk;
  std::int32_t EntSld2N;
  std::vector<TJwwEntSld2> EntSld2;
  std::int32_t EntSld3N;
  std::vector<TJwwEntSld3> EntSld3;
  std::int32_t EntSld4N;
  std::vector<TJwwEntSld4> EntSld4;
  std::int32_t EntSldCN;
  std::vector<TJwwEntSldC> EntSldC;
  std::int32_t EntSldEN;
  std::vector<TJwwEntSldC> EntSldE;
  std::int32_t EntSldON;
  std::vector<TJwwEntSldD> EntSldO;
  std::int32_t EntSldGN;
  std::vector<TJwwEntSldD> EntSldG;
  std::int32_t t_MemN;
  std::vector<std::u16string> t_Mem;
  std::int32_t t_PLineN;
  std::vector<TJwwPLine> t_PLine;
  std::int32_t aCol;
  std::int32_t aSCol;

  // Create: every field zero, false or empty, then DataInit.
  TJGdata();
  // Destroy: DataFree, then the object is released.
  virtual ~TJGdata();
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // Every field but RGB back to its default.
  void DataInit();
  // Releases the arrays; counts and other fields keep their values.
  void DataFree();
  // Discards the writer's line buffer.
  void StopJwwGaibu();
  static void CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2);
  // Resets the working attributes and must-write flags for writing.
  void S_Init();

  // Reads the exchange file `fn` into the model, adding to what it holds.
  // True when the file was read; false when it is missing or unreadable.
  // Memory running out while reading is a failure too: the model is then
  // as a new one is.
  bool OpenTempFile(const std::u16string& fn);
  // The same, telling the encoding the file was read in.
  bool OpenTempFile(const std::u16string& fn, TextEncoding& detected);
  // The same reading, from the bytes of an exchange file in memory.
  bool OpenTempBytes(std::string_view bytes);

  // The fields of one line as the reader splits it (exchange/JwwFields.h).
  class Fields;

  // The writer: command lines into the buffer t_Mem, attribute lines left
  // out when they would repeat what was last written.
  void SendMem(std::u16string s);
  void S_Comment(std::u16string_view s);
  void S_Area();
  void S_LGrp(std::int32_t lgrp);
  void S_Lay(std::int32_t lay);
  void S_Col(std::int32_t col, std::int32_t mode);
  void S_Ltp(std::int32_t ltp, std::int32_t mode);
  void S_Wid(std::int32_t wid);
  void S_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col,
             std::int32_t mode);
  void S_Mbs(std::int32_t mbs);
  void S_Font(std::u16string_view fnt);
  void S_PCol(std::int32_t col, std::int32_t mode);
  void S_SCol(std::int32_t col);
  void S_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
  void S_Attr(std::int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(std::int32_t at1, std::int32_t at2, std::int32_t at3, std::int32_t at4,
              std::int32_t at5);

  // Entity commands; degenerate geometry writes nothing.
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_PLine();
  void S_PLineReset();
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, std::int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(std::int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                std::int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                std::int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  // Appending: the setters change the working attributes that stamp new
  // entities; each appender adds one record (or none, for degenerate
  // geometry) stamped with them, or with `at` in its second overload.
  void A_LGrp(std::int32_t lgrp);
  void A_Lay(std::int32_t lay);
  void A_Col(std::int32_t col, std::int32_t mode);
  void A_Ltp(std::int32_t ltp, std::int32_t mode);
  void A_Wid(std::int32_t wid);
  void A_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col,
             std::int32_t mode);
  void A_Mbs(std::int32_t mbs);
  void A_Font(std::u16string_view fnt);
  void A_PCol(std::int32_t col, std::int32_t mode);
  void A_SCol(std::int32_t col);
  void A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
  void A_Attr(std::int32_t att);
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, std::int32_t acod);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
              std::int32_t acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  void A_Text(std::int32_t ano, double ax1, double ay1, double ax2, double ay2,
              std::u16string_view am);
  void A_Text(const TJwwEntAttr& at, std::int32_t ano, double ax1, double ay1, double ax2,
              double ay2, std::u16string_view am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, std::u16string_view m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                std::int32_t acod);
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, std::int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                std::int32_t acod);
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, std::int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);

  // Re-emission: every stored entity in drawing order, each after the
  // attribute commands of its own attributes; a1 to a8 override layer group,
  // layer, colour, line type, width, text colour, text mbs number and solid
  // colour (-1, or out of range, keeps the stored value). S_EntAllp writes
  // the lines of curves last, each curve as one polyline block. Esc ends
  // either walk and discards what it wrote.
  void S_EntAll(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, std::int32_t a5,
                std::int32_t a6, std::int32_t a7, std::int32_t a8);
  void S_EntAllp(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                 std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8);

  // Writes the buffer as the exchange file (the single line "hq" when it is
  // empty): UTF-8 with a mark when MojiCode, else the ANSI code page. True
  // when written; on failure a file of that name is deleted.
  bool SaveTempFile(const std::u16string& fn);

  // The host's standard colour of a colour number (1 to 9, 101 to 116) as
  // MakeRGB makes it; 0 for any other number.
  static std::int32_t ColRGB(std::int32_t col);

 private:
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
  void ParseLine(std::u16string_view line);
  void ParseLine(Fields& fields, std::u16string_view line);
  void ParseLine(Fields& fields, std::span<char16_t> line);
  class Sink;  // the reader's lines, exchange/JwwReader.cpp
  bool ReadLines(const std::function<bool(LineSink&)>& source, const TextEncoding& detected);
  // A line of ASCII straight from its bytes: true when it was read (a line of
  // four numbers, or one that holds nothing), false to split it as text.
  bool ParseAsciiLine(std::string_view line);
  // Room in the entity arrays for a file `factor` times what was read.
  void ReserveFor(double factor);
  void ApplyLine(const Fields& f);
  bool ApplyHeaderLine(const Fields& f);
  bool ApplyAttributeLine(const Fields& f);
  bool ApplyMarkerLine(const Fields& f);
  bool ApplyEntityLine(const Fields& f);
  void ReadText(const Fields& f, TJwwEntText& text, std::int32_t wordNo);
  void ReadSolid(const Fields& f, int corners);
  void ReadSegment(const Fields& f);
  void ReadSegment(double x1, double y1, double x2, double y2);
  // A text's kind, sizes, colour, mbs number and font from the working
  // attributes, as the reader and the appender stamp them.
  void StampTextKind(TJwwEntText& text) const;
  void WriteSolid(const char16_t* word, std::initializer_list<double> values);
  template <class T, class Plain>
  void WithAttr(const TJwwEntAttr& at, std::vector<T>& array, std::int32_t& count, Plain plain);

  // The re-emission's emitters; `o` holds a1 to a8.
  // The values S_EntAll and S_EntAllp write instead of the stored ones
  // (their arguments a1 to a8 in order); -1 keeps what is stored.
  struct Overrides {
    std::int32_t layerGroup, layer, colour, lineType, width, textColour, textSize, solidColour;
  };
  void EmitLayer(const TJwwEntAttr& att, const Overrides& o);
  void EmitLineAttributes(const TJwwEntAttr& att, const Overrides& o);
  void EmitTextAttributes(const TJwwEntText& text, const Overrides& o);
  void EmitSolidColour(const TJwwEntAttr& att, std::int32_t color, const Overrides& o);
  void EmitSolidHead(const TJwwEntAttr& att, std::int32_t color, const Overrides& o, bool width);
  void EmitEntity(std::int32_t position, const Overrides& o);
  void S_EntLine(std::int32_t index, const Overrides& o);
  void S_EntLineP(std::int32_t index, const Overrides& o, std::int32_t nextPosition,
                  std::int32_t& openCurve);
  void EndEmission(bool cutShort);
  void EndEntity();
};

// The measure text of a dimension line without a text of its own.
std::u16string DimensionMeasure(double lx1, double ly1, double lx2, double ly2);

// Appends one element to an array of the model by its growth rule: the
// length becomes the smallest multiple of 1000 not below the count, the new
// elements zero-filled. Returns the new element.
template <class T>
T& GrowAppend(std::vector<T>& array, std::int32_t& count) {
  ++count;
  if (count % 1000 == 1 || array.size() < static_cast<std::size_t>(count))
    array.resize(static_cast<std::size_t>(count) + 999 -
                 (static_cast<std::size_t>(count) - 1) % 1000);
  return array[static_cast<std::size_t>(count) - 1];
}

template <class T>
T& TJGdata::AddRecord(std::int32_t kind, std::vector<T>& array, std::int32_t& count) {
  AddEntNo(kind, count);
  T& record = GrowAppend(array, count);
  GetWorkAttr(record.att);
  return record;
}
