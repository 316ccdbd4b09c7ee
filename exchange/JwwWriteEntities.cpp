// The writer's entity commands, the polyline buffer, and saving the buffer
// as the exchange file.
#include <cmath>
#include <vector>

#include "common/FileSave.h"
#include "common/MyFunc.h"
#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwLine.h"
#include "exchange/JwwLinesWriter.h"
#include "exchange/JwwRules.h"
#include "exchange/JwwTolerance.h"

namespace {

using jww::Coincide;
using jww::DegenerateRing;
using jww::kTolerance;
using jww::Zero;

// A word number outside 0..9 writes "ch".
std::string_view TextWord(std::int32_t no) {
  // TextWordNumber folds the number into 0 to 9 first, so the index cannot leave the ten-word
  // table: 9 gives "c2", 12 gives "ch".
  return jww::kTextWords[static_cast<std::size_t>(jww::TextWordNumber(no))];
}

}  // namespace

// The measure text of a dimension without a text of its own: its length,
// rounded to the nearest multiple of 1e-10, halves up (on reals: d / 1e-10
// leaves every fixed-width integer range).
std::u16string DimensionMeasure(double lx1, double ly1, double lx2, double ly2) {
  const double d = PointDistance(lx1, ly1, lx2, ly2);
  // For example, a length of 1.6e-10 becomes 1.6 + 0.5 = 2.1, floored to 2, and is written as
  // 2e-10.
  return FloatToText(std::floor(d / kTolerance + 0.5) * kTolerance);
}

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  // A segment too short to keep writes nothing, also when it comes from S_PLine, where the
  // neighbouring segments still follow each other between "pl" and "#".
  if (Coincide(x1, y1, x2, y2)) return;
  JwwLine(*this, "").Num(x1).Num(y1).Num(x2).Num(y2);
}

void TJGdata::S_PLineStart() {
  JwwLine(*this, "pl");
}

void TJGdata::S_PLineEnd() {
  JwwLine(*this, "#");
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  // The count decides where the new segment goes: entries beyond t_PLineN are dropped first, so
  // the push lands at index t_PLineN and size and count agree again. The count must not be
  // negative here, since the cast would make it a huge size.
  t_PLine.resize(static_cast<std::size_t>(t_PLineN));
  t_PLine.push_back({px1, py1, px2, py2});
  ++t_PLineN;
}

void TJGdata::S_PLine() {
  // The smaller of count and size is used, so a count set too high cannot read past the buffer.
  // The segments stay buffered afterwards; only S_PLineReset empties them.
  const std::int32_t n =
      std::min<std::int32_t>(t_PLineN, static_cast<std::int32_t>(t_PLine.size()));
  if (n <= 0) return;
  // A single segment goes out as a plain line, without the "pl" and "#" around it.
  if (n == 1) {
    const TJwwPLine& s = t_PLine[0];
    S_Line(s.x1, s.y1, s.x2, s.y2);
    return;
  }
  S_PLineStart();
  for (std::int32_t k = 0; k < n; ++k) {
    const TJwwPLine& s = t_PLine[static_cast<std::size_t>(k)];
    S_Line(s.x1, s.y1, s.x2, s.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  // Swapping with an empty vector gives the storage back, which clear() would keep.
  std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_Ten(double x, double y) {
  JwwLine(*this, "pt").Num(x).Num(y);
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, std::int32_t cod) {
  // Out-of-range values are replaced and the mark is still written: scale 0 becomes 1, code 20
  // becomes -3.
  JwwLine(*this, "pt").Num(x).Num(y).Num(jww::MarkScale(bai)).Num(ang).Int(jww::MarkCode(cod));
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (r <= kTolerance) return;
  JwwLine(*this, "ci").Num(x).Num(y).Num(r);
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  // Zero compares the absolute value, so a negative flatness passes while a negative radius does
  // not.
  if (r <= kTolerance || Zero(h)) return;
  JwwLine(*this, "ci").Num(x).Num(y).Num(r).Num(sa).Num(ea).Num(h).Num(ka);
}

void TJGdata::S_Text(std::int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
  // The second pair is tested against zero, not against the first point: it acts as a direction,
  // and one without length drops the text.
  if ((Zero(x2) && Zero(y2)) || OnlySpaces(m)) return;
  JwwLine(*this, TextWord(no)).Num(x1).Num(y1).Num(x2).Num(y2).Quoted(m);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  // Both checks come before any output, so "msg" is never written without the two lines that
  // belong to it.
  if (Coincide(lx1, ly1, lx2, ly2) || (Zero(tx2) && Zero(ty2))) return;
  std::u16string computed;
  std::u16string_view measure = m;
  // The string is assigned first and the view then taken from it; `computed` has to outlive the
  // last use of `measure`.
  if (OnlySpaces(m)) measure = computed = DimensionMeasure(lx1, ly1, lx2, ly2);
  JwwLine(*this, "msg");
  JwwLine(*this, "").Num(lx1).Num(ly1).Num(lx2).Num(ly2);
  JwwLine(*this, "cs").Num(tx1).Num(ty1).Num(tx2).Num(ty2).Quoted(measure);
}

void TJGdata::WriteSolid(const char* word, std::initializer_list<double> values) {
  // One JwwLine object serves the whole loop, so all values join the same line.
  JwwLine line(*this, word);
  for (double v : values) line.Num(v);
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  WriteSolid("sl", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Only coinciding corners are refused; three separate corners on one straight line are still
  // written.
  if (Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) || Coincide(x3, y3, x1, y1)) return;
  WriteSolid("sl", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  const double x[] = {x1, x2, x3, x4}, y[] = {y1, y2, y3, y4};
  // Corners (0,0), (0,0), (5,0), (5,5) leave the triangle 0, 2, 3. S_Solid3 tests its corners
  // again, so a second coincidence drops the solid.
  jww::ReduceSolid4(
      x, y, [&](int a, int b, int c) { S_Solid3(x[a], y[a], x[b], y[b], x[c], y[c]); },
      [&] {
        WriteSolid("sl", {x1, y1, x2, y2, x3, y3, x4, y4});
      });
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       std::int32_t cod) {
  // An unlisted code drops the solid instead of being replaced, unlike the code of a mark.
  if (r <= kTolerance || Zero(h) || !jww::IsSolidCCode(cod)) return;
  JwwLine(*this, "sc").Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Int(cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       std::int32_t cod) {
  if (r <= kTolerance || Zero(h) || !jww::IsSolidDCode(cod)) return;
  JwwLine(*this, "se").Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Int(cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  // With r = 10, an inner radius of 9 is written and one of 10 is not.
  if (DegenerateRing(r, h, ri)) return;
  WriteSolid("so", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (DegenerateRing(r, h, ri)) return;
  WriteSolid("sg", {x, y, r, h, ka, sa, da, ri});
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  std::u16string reason;
  return SaveTempFile(fn, reason);
}

bool TJGdata::SaveTempFile(const std::u16string& fn, std::u16string& reason) {
  reason.clear();
  // The lines t_Mem[0] to t_Mem[t_MemN - 1], or the single line "hq".
  const std::size_t lines =
      t_MemN > 0 ? std::min(static_cast<std::size_t>(t_MemN), t_Mem.size()) : 0;
  // Declared outside the branches, so that a view into it stays valid until the save is done.
  std::string copy;
  std::string_view bytes;
  if (lines == 0)
    bytes = MojiCode ? std::string_view("\xEF\xBB\xBFhq\r\n") : std::string_view("hq\r\n");
  else
    bytes = MojiCode ? JwwLinesWriter{t_Mem}.Utf8(lines, copy)
                     : JwwLinesWriter{t_Mem}.Ansi(lines, copy);
  SaveError error;
  if (ReplaceFileAtomically(fn, bytes, &error)) return true;
  reason = DescribeSaveError(error);
  // A missing file tells the host that nothing changed. What the save
  // refused to touch (a read-only file, a folder or device, a link it would
  // not follow) is not deleted either.
  const bool untouchable = error.failure == SaveFailure::ReadOnly ||
                           error.failure == SaveFailure::NotAFile ||
                           error.failure == SaveFailure::RefusedLink;
  // The result stays false whether or not the old file could be deleted, and `reason` describes
  // the failed save, not the deletion.
  if (!untouchable && SafeFileExists(fn)) SafeDeleteFile(fn);
  return false;
}
