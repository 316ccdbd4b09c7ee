// TJGdata: the host's exchange data ("JWC_TEMP.TXT") as one model: header
// values, attribute tables, the indicated points, every drawing entity in
// drawing order, the working attributes shared by reader, writer and
// appender, and the writer's buffers.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  std::u16string fo;  // font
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
  std::u16string w_Font;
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
  bool OpenTempFile(const std::u16string& fn);

  // The fields of one line as the reader splits it (exchange/JwwFields.h).
  class Fields;

 private:
  void AddEntNo(std::int32_t yn, std::int32_t no);
  void GetWorkAttr(TJwwEntAttr& att) const;
  std::int32_t NormCol(std::int32_t col) const;
  std::int32_t NormLtp(std::int32_t ltp) const;
  static std::int32_t ColRGB(std::int32_t col);

  // The reader, one line at a time.
  // Adds a record of `kind` by the growth rule, recorded in the drawing order
  // and stamped with the working attributes.
  template <class T>
  T& AddRecord(std::int32_t kind, std::vector<T>& array, std::int32_t& count);
  void ParseLine(std::u16string_view line);
  void ApplyLine(const Fields& f);
  bool ApplyHeaderLine(const Fields& f);
  bool ApplyAttributeLine(const Fields& f);
  bool ApplyMarkerLine(const Fields& f);
  bool ApplyEntityLine(const Fields& f);
  void ReadText(const Fields& f, TJwwEntText& text, std::int32_t wordNo);
  void ReadSolid(const Fields& f, int corners);
  void ReadSegment(const Fields& f);
  void EndEntity();
};

// Appends one element to an array of the model by its growth rule: the
// length becomes the smallest multiple of 1000 not below the count, the new
// elements zero-filled. Returns the new element.
template <class T>
T& GrowAppend(std::vector<T>& array, std::int32_t& count) {
  ++count;
  if (count % 1000 == 1 || array.size() < static_cast<std::size_t>(count))
    array.resize(static_cast<std::size_t>(count) + 999 - (static_cast<std::size_t>(count) - 1) % 1000);
  return array[static_cast<std::size_t>(count) - 1];
}
