// Appending to the model: the working attributes that stamp new entities,
// and one appender per kind, with the writer's checks of degenerate geometry
// (an arc's flatness ratio and a text's word number are mended instead).
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"
#include "exchange/JwwTolerance.h"

using jww::Coincide;
using jww::DegenerateRing;
using jww::kTolerance;
using jww::Zero;

namespace {

// Sets the fields of a circular solid after its colour: the last one is the
// code of "sc" and "se", or the inner radius of "so" and "sg".
void SetRoundFields(TJwwEntSldC& e, double x, double y, double r, double h, double ka, double sa,
                    double da, std::int32_t fl) {
  e.cx = x, e.cy = y, e.cr = r, e.he = h, e.ka = ka, e.sa = sa, e.da = da, e.fl = fl;
}

// The record type picks the overload: a TJwwEntSldC gets an integer code in fl, a TJwwEntSldD a
// double in ri. The two records are otherwise filled alike.
void SetRoundFields(TJwwEntSldD& e, double x, double y, double r, double h, double ka, double sa,
                    double da, double ri) {
  e.cx = x, e.cy = y, e.cr = r, e.he = h, e.ka = ka, e.sa = sa, e.da = da, e.ri = ri;
}

}  // namespace

// Stored as given, with no range check here. It is a working value: it affects entities appended
// afterwards and leaves the records already in the arrays alone.
void TJGdata::A_LGrp(std::int32_t lgrp) {
  w_LGrp = lgrp;
}

void TJGdata::A_Lay(std::int32_t lay) {
  w_Lay = lay;
}

// With mode 1 the colour goes through NormCol first; any other mode stores it as given. aCol is
// worked out from w_Col, not from the argument, so it follows the normalised colour.
void TJGdata::A_Col(std::int32_t col, std::int32_t mode) {
  w_Col = mode == 1 ? NormCol(col) : col;
  aCol = ColRGB(w_Col);
}

void TJGdata::A_Ltp(std::int32_t ltp, std::int32_t mode) {
  w_Ltp = mode == 1 ? NormLtp(ltp) : ltp;
}

// A width of -1 stands for CurWid, read at the time of the call: changing CurWid later does not
// change w_Wid. The clamp applies to both sources.
void TJGdata::A_Wid(std::int32_t wid) {
  w_Wid = jww::ClampWidth(wid == -1 ? CurWid : wid);
}

// NormMjs must run before the stores, so that the fields and aCol take what it leaves in the
// parameters. The text colour has its own field, w_MjsC, and w_Col stays as it was, but aCol is
// shared with A_Col and A_PCol: the last of the three calls decides it.
void TJGdata::A_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col,
                    std::int32_t mode) {
  NormMjs(mjs, mw, mh, md, col, mode);
  w_MjsW = mw, w_MjsH = mh, w_MjsD = md, w_MjsC = col;
  w_Mjs = mjs;
  aCol = ColRGB(col);
}

void TJGdata::A_Mbs(std::int32_t mbs) {
  w_Mbs = jww::ClampTextSize(mbs);
}

// CurFont is consulted during this call, so it has to be set beforehand.
void TJGdata::A_Font(std::u16string_view fnt) {
  w_Font = jww::FontOrCurrent(fnt, CurFont);
}

// Points and marks have a colour of their own: A_Ten and A_Mark read w_PtCol, while w_Col is left
// untouched.
void TJGdata::A_PCol(std::int32_t col, std::int32_t mode) {
  w_PtCol = mode == 1 ? NormCol(col) : col;
  aCol = ColRGB(w_PtCol);
}

// The solid colour is kept apart from the pen colours: it goes to w_SlCol and aSCol together,
// never to aCol.
void TJGdata::A_SCol(std::int32_t col) {
  w_SlCol = aSCol = jww::ClampSolidColour(col);
}

// Fills the same two fields as A_SCol, so whichever of the two was called last gives the colour of
// the next solids.
void TJGdata::A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
  w_SlCol = aSCol = jww::SolidColourOfChannels(r, g, b);
}

// Keeps bits 1, 2, 4 and 16 and drops unknown ones; bit 8 survives only when 16 is absent. So 15
// stays 15, 24 becomes 16, 31 becomes 23 and 32 becomes 0.
void TJGdata::A_Attr(std::int32_t att) {
  w_Attr = (att & (1 | 2 | 4 | 16)) + ((att & 8) && !(att & 16) ? 8 : 0);
}

// The overloads with explicit attributes: the plain appender, then its new
// record (if it made one) takes `at`, all seven fields.
template <class T, class Plain, class Finish>
void TJGdata::WithAttr(const TJwwEntAttr& at, std::vector<T>& array, std::int32_t& count,
                       Plain plain, Finish finish) {
  // Copied first because `at` may be the att of a record in this same array, and the reference
  // would dangle if appending made the vector reallocate.
  const TJwwEntAttr copy = at;
  const std::int32_t before = count;
  plain();
  // The plain appender drops degenerate geometry by returning without a record. Without this test,
  // a count that stayed at 5 would make array[4], an older entity, take the attributes.
  if (count <= before) return;
  // The new record is found by the count, not by array.back(), since the array may be longer than
  // its count.
  T& record = array[static_cast<std::size_t>(count) - 1];
  record.att = copy;
  // Runs after att is replaced, because the finisher of A_Dim copies from it.
  finish(record);
}

// The test comes before AddRecord, so a line whose ends coincide leaves both the array and the
// count unchanged.
void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& e = AddRecord(kKindLine, EntLine, EntLineN);
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  WithAttr(at, EntLine, EntLineN, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& e = AddRecord(kKindPoint, EntPnt, EntPntN);
  e.px = ax, e.py = ay;
  // Replaces the colour in the record's attributes by the point colour. In the overload with
  // explicit attributes, WithAttr later overwrites this with the colour of `at`.
  e.att.Col = w_PtCol;
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  WithAttr(at, EntPnt, EntPntN, [&] { A_Ten(ax, ay); });
}

// There is no degenerate case here: a record is always added, with the scale and the code passed
// through MarkScale and MarkCode.
void TJGdata::A_Mark(double ax, double ay, double abai, double aang, std::int32_t acod) {
  TJwwEntMark& e = AddRecord(kKindMark, EntMark, EntMarkN);
  e.px = ax, e.py = ay;
  e.att.Col = w_PtCol;
  e.bai = jww::MarkScale(abai);
  e.ang = aang;
  e.cod = jww::MarkCode(acod);
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     std::int32_t acod) {
  WithAttr(at, EntMark, EntMarkN, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  // Drops negative radii as well as those within the tolerance.
  if (ar <= kTolerance) return;
  TJwwEntCircle& e = AddRecord(kKindCircle, EntCirc, EntCircN);
  e.cx = ax, e.cy = ay, e.cr = ar;
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  WithAttr(at, EntCirc, EntCircN, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (ar <= kTolerance) return;
  TJwwEntArc& e = AddRecord(kKindArc, EntArc, EntArcN);
  e.cx = ax, e.cy = ay, e.cr = ar, e.sa = asa, e.ea = aea;
  // A flatness ratio of zero is mended to 1, a true circular arc, whereas the circular solids are
  // dropped for it. Other ratios, negative ones included, are stored as given.
  e.he = Zero(ah) ? 1 : ah;
  e.ka = aka;
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  WithAttr(at, EntArc, EntArcN, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(std::int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
  // The second pair is a direction relative to the first point, not an end point, so it is
  // compared with zero: a horizontal text at (50, 20) may pass 1, 0.
  if ((Zero(ax2) && Zero(ay2)) || OnlySpaces(am)) return;
  TJwwEntText& e = AddRecord(kKindText, EntText, EntTextN);
  e.no = jww::TextWordNumber(ano);
  StampTextKind(e);
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
  e.st = am;
}

void TJGdata::A_Text(const TJwwEntAttr& at, std::int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, std::u16string_view am) {
  WithAttr(at, EntText, EntTextN, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  if (Coincide(lx1, ly1, lx2, ly2) || (Zero(tx2) && Zero(ty2))) return;
  // A blank text is replaced by the measure of the line. The string is built before AddRecord, so
  // `m` is no longer needed once the array may grow, even if it views a text stored there.
  std::u16string text = OnlySpaces(m) ? DimensionMeasure(lx1, ly1, lx2, ly2) : std::u16string(m);
  TJwwEntDim& e = AddRecord(kKindDim, EntDim, EntDimN);
  // The line and the text inside a dimension carry attributes of their own, so each is filled from
  // the working ones.
  GetWorkAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1, e.lin.y1 = ly1, e.lin.x2 = lx2, e.lin.y2 = ly2;
  GetWorkAttr(e.txt.att);
  e.txt.no = 2;
  StampTextKind(e.txt);
  e.txt.x1 = tx1, e.txt.y1 = ty1, e.txt.x2 = tx2, e.txt.y2 = ty2;
  e.txt.st = std::move(text);
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, std::u16string_view m) {
  // The line and the text take the attributes too; the text keeps its
  // kind's colour.
  WithAttr(
      at, EntDim, EntDimN, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); },
      [&](TJwwEntDim& e) {
        e.lin.att = e.txt.att = e.att;
        if (e.txt.cn >= 1 && e.txt.cn <= 10) e.txt.att.Col = Mojisyu[e.txt.cn].col;
      });
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntSld2& e = AddRecord(kKindSolid2, EntSld2, EntSld2N);
  // A solid's fill colour lies in Color, outside att, so the overload with explicit attributes
  // still leaves w_SlCol here.
  e.Color = w_SlCol;
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  WithAttr(at, EntSld2, EntSld2N, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  // All three sides are tested, the closing one included. Only coinciding corners are rejected:
  // (0,0), (1,0), (2,0) lie on one line and are still added.
  if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) || Coincide(ax3, ay3, ax1, ay1))
    return;
  TJwwEntSld3& e = AddRecord(kKindSolid3, EntSld3, EntSld3N);
  e.Color = w_SlCol;
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2, e.x3 = ax3, e.y3 = ay3;
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  WithAttr(at, EntSld3, EntSld3N, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  const double x[] = {ax1, ax2, ax3, ax4}, y[] = {ay1, ay2, ay3, ay4};
  // ReduceSolid4 chooses between the callbacks. The first gets zero-based corner indices, so 0, 1,
  // 2 means points 1, 2 and 3, and A_Solid3 applies its own tests again.
  jww::ReduceSolid4(
      x, y, [&](int a, int b, int c) { A_Solid3(x[a], y[a], x[b], y[b], x[c], y[c]); },
      [&] {
        TJwwEntSld4& e = AddRecord(kKindSolid4, EntSld4, EntSld4N);
        e.Color = w_SlCol;
        e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2, e.x3 = ax3, e.y3 = ay3;
        e.x4 = ax4, e.y4 = ay4;
      });
}

// Only a four-point solid takes `at`: a figure reduced to three points keeps
// the working attributes.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  // A reduced figure raises EntSld3N, not the EntSld4N watched here, so WithAttr sees no new
  // record and stops.
  WithAttr(at, EntSld4, EntSld4N, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, std::int32_t acod) {
  // Nothing is mended here: a tiny radius, a zero flatness or a code that IsSolidCCode refuses
  // means no record.
  if (ar <= kTolerance || Zero(ah) || !jww::IsSolidCCode(acod)) return;
  TJwwEntSldC& e = AddRecord(kKindSolidC, EntSldC, EntSldCN);
  e.Color = w_SlCol;
  SetRoundFields(e, ax, ay, ar, ah, aka, asa, ada, acod);
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, std::int32_t acod) {
  WithAttr(at, EntSldC, EntSldCN, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

// Mind the letters: this fills EntSldE with kind kKindSolidE, and its records are TJwwEntSldC. The
// type TJwwEntSldD belongs to A_SolidO and A_SolidG.
void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, std::int32_t acod) {
  if (ar <= kTolerance || Zero(ah) || !jww::IsSolidDCode(acod)) return;
  TJwwEntSldC& e = AddRecord(kKindSolidE, EntSldE, EntSldEN);
  e.Color = w_SlCol;
  SetRoundFields(e, ax, ay, ar, ah, aka, asa, ada, acod);
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, std::int32_t acod) {
  WithAttr(at, EntSldE, EntSldEN, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  // The inner radius comes last in the parameters but is tested together with the outer radius and
  // the flatness.
  if (DegenerateRing(ar, ah, ari)) return;
  TJwwEntSldD& e = AddRecord(kKindSolidO, EntSldO, EntSldON);
  e.Color = w_SlCol;
  SetRoundFields(e, ax, ay, ar, ah, aka, asa, ada, ari);
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  WithAttr(at, EntSldO, EntSldON, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

// Same checks and fields as A_SolidO, but with a kind, an array and a count of its own; a change
// to the ring rules has to keep both in step.
void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (DegenerateRing(ar, ah, ari)) return;
  TJwwEntSldD& e = AddRecord(kKindSolidG, EntSldG, EntSldGN);
  e.Color = w_SlCol;
  SetRoundFields(e, ax, ay, ar, ah, aka, asa, ada, ari);
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  WithAttr(at, EntSldG, EntSldGN, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
