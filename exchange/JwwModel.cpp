// The model's lifecycle and the small operations the reader, the writer and
// the appender share.
#include "common/MyFunc.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwLinesWriter.h"

namespace {

constexpr std::u16string_view kDefaultFont = u"<ＭＳ ゴシック>";

// Keeps the array's capacity, so a model that is filled again can reuse the memory. The count is a
// separate field and has to be reset together with the array.
template <class T>
void Empty(std::vector<T>& array, std::int32_t& count) {
  array.clear();
  count = 0;
}

// Swapping with a temporary gives the memory back, which clear() need not do. No count is touched
// here.
template <class T>
void Release(std::vector<T>& array) {
  std::vector<T>().swap(array);
}

}  // namespace

TJGdata::TJGdata() {
  // Filled here and not in DataInit, so a later DataInit leaves RGB as it stands.
  RGB.Fill(0);
  DataInit();
}

TJGdata::~TJGdata() {
  DataFree();
}

void TJGdata::DataInit() {
  EndEntity();  // the per-entity state
  w_CrvNo = 0;
  S_Init();

  MojiCode = false;
  Jikukaku = 0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189;
  ZumenYsize = 841;
  Mojisyu.Fill(TJwwMojisyu{3.0, 3.0, 0.0, 2});
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0;
  CurMjsC = 1;
  CurFont.clear();
  // The hundred default elements exist from the start, while IPointN still counts none.
  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());
  Empty(EntNo, EntN);
  Empty(EntLine, EntLineN);
  EntSunLine = TJwwEntLine{{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 1, 0};
  Empty(EntCirc, EntCircN);
  Empty(EntArc, EntArcN);
  Empty(EntText, EntTextN);
  Empty(EntPnt, EntPntN);
  Empty(EntMark, EntMarkN);
  Empty(EntDim, EntDimN);
  Empty(EntBlk, EntBlkN);
  Empty(EntSld2, EntSld2N);
  Empty(EntSld3, EntSld3N);
  Empty(EntSld4, EntSld4N);
  Empty(EntSldC, EntSldCN);
  Empty(EntSldE, EntSldEN);
  Empty(EntSldO, EntSldON);
  Empty(EntSldG, EntSldGN);
  t_Mem.clear();
  t_MemN = 0;
  Empty(t_PLine, t_PLineN);
  aCol = 0;
  aSCol = 0;
}

// Frees the arrays but leaves their counts, such as EntLineN, as they were. The fixed-length ones,
// such as LayName, become empty too, so DataInit must run before the model is used again.
void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  Release(EntLine);
  Release(EntCirc);
  Release(EntArc);
  Release(EntText);
  Release(EntPnt);
  Release(EntMark);
  Release(EntDim);
  Release(EntBlk);
  Release(EntSld2);
  Release(EntSld3);
  Release(EntSld4);
  Release(EntSldC);
  Release(EntSldE);
  Release(EntSldO);
  Release(EntSldG);
  JwwLinesWriter{t_Mem}.Release();
  Release(t_PLine);
}

// The buffer keeps its memory for the next lines; only DataFree gives it back.
void TJGdata::StopJwwGaibu() {
  t_Mem.clear();
  t_MemN = 0;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2) {
  a1 = a2;
}

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = w_FlgMjs = true;
  w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = kDefaultFont;
  w_PtCol = 1;
  w_SlCol = 0;
}

// Zero or less means the current colour, and 1 to 9 stay. From 10 on the numbers move up by 91: 10
// becomes 101 and 25 becomes 116, the last entry of ColRGB's table. The sum is made in 64 bits so
// that a huge number cannot overflow it.
std::int32_t TJGdata::NormCol(std::int32_t col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return static_cast<std::int32_t>(std::int64_t{col} + 91);
}

// For example, 10 becomes 11, 18 becomes 19 and 19 becomes 31.
std::int32_t TJGdata::NormLtp(std::int32_t ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return static_cast<std::int32_t>(std::int64_t{ltp} + 12);
}

// Expects numbers as NormCol returns them: 10 to 100, like anything else outside the table, give
// 0.
std::int32_t TJGdata::ColRGB(std::int32_t col) {
  struct Entry {
    std::int32_t col, r, g, b;
  };
  static constexpr Entry kTable[] = {
      {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
      {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
      {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
      {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
      {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
      {116, 128, 128, 128},
  };
  for (const Entry& e : kTable)
    if (e.col == col) return MakeRGB(e.r, e.g, e.b);
  return 0;
}

// A `mjs` of 0 to 10 stays, with the caller's sizes. Any other becomes CurMjs, and only if that is
// 0 do the current sizes and colour replace the caller's, including a `col` just normalised.
void TJGdata::NormMjs(std::int32_t& mjs, double& mw, double& mh, double& md, std::int32_t& col,
                      std::int32_t mode) const {
  if (mode == 1) col = NormCol(col);
  if (mjs >= 0 && mjs <= 10) return;
  mjs = CurMjs;
  if (mjs == 0) mw = CurMjsW, mh = CurMjsH, md = CurMjsD, col = CurMjsC;
}
