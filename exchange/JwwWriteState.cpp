// The writer's buffer and its attribute and header commands, each left out
// when it would repeat the value last written (unless its must-write flag
// is set).
#include <algorithm>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwLine.h"
#include "exchange/JwwRules.h"

// A buffered line must stay one line in the saved file: a line break that
// came in with a text is dropped, and cannot start a command of its own.
void TJGdata::SendMem(std::u16string s) {
  JwwLine(*this, "").Text(s);
}

void TJGdata::S_Comment(std::u16string_view s) {
  JwwLine(*this, "h#").Text(s);
}

void TJGdata::S_Area() {
  JwwLine(*this, "hn").Num(AreaX1).Num(AreaY1).Num(AreaX2).Num(AreaY2);
}

void TJGdata::S_LGrp(std::int32_t lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  JwwLine(*this, "lg").Hex(lgrp);
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  w_FlgLay = true;  // a new layer group always carries its layer line
}

void TJGdata::S_Lay(std::int32_t lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  JwwLine(*this, "ly").Hex(lay);
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(std::int32_t col, std::int32_t mode) {
  const std::int32_t value = mode == 1 ? NormCol(col) : col;
  if (!w_FlgCol && value == w_Col) return;
  JwwLine(*this, "lc").JoinedToWord(value);
  w_Col = value;
  w_FlgCol = false;
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(std::int32_t ltp, std::int32_t mode) {
  const std::int32_t value = mode == 1 ? NormLtp(ltp) : ltp;
  if (!w_FlgLtp && value == w_Ltp) return;
  JwwLine(*this, "lt").JoinedToWord(value);
  w_Ltp = value;
  w_FlgLtp = false;
}

void TJGdata::S_Wid(std::int32_t wid) {
  const std::int32_t value = jww::ClampWidth(wid == -1 ? CurWid : wid);
  if (!WidF || (!w_FlgWid && value == w_Wid)) return;
  JwwLine(*this, "lw").JoinedToWord(value);
  w_Wid = value;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col,
                    std::int32_t mode) {
  NormMjs(mjs, mw, mh, md, col, mode);
  const bool freeSizesDiffer =
      mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !freeSizesDiffer) return;
  if (mjs == 0) {
    JwwLine(*this, "cn0").Num(mw).Num(mh).Num(md).Int(col);
    w_MjsW = mw, w_MjsH = mh, w_MjsD = md, w_MjsC = col;
  } else {
    JwwLine(*this, "cn").JoinedToWord(mjs);
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(std::int32_t mbs) {
  const std::int32_t value = jww::ClampTextSize(mbs);
  if (!w_FlgMbs && value == w_Mbs) return;
  JwwLine(*this, "cc").JoinedToWord(value);
  w_Mbs = value;
  w_FlgMbs = false;
}

void TJGdata::S_Font(std::u16string_view fnt) {
  const std::u16string_view value = jww::FontOrCurrent(fnt, CurFont);
  if (!w_FlgFont && value == w_Font) return;
  JwwLine(*this, "cn\"$").Text(value);
  w_Font = value;
  w_FlgFont = false;
}

void TJGdata::S_PCol(std::int32_t col, std::int32_t mode) {
  const std::int32_t value = mode == 1 ? NormCol(col) : col;
  if (!w_FlgPCol && value == w_PtCol) return;
  JwwLine(*this, "pn").JoinedToWord(value);
  w_PtCol = value;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(std::int32_t col) {
  const std::int32_t value = jww::ClampSolidColour(col);
  // Colour 10 is a line colour too: written whenever 10 is not the colour
  // last written, and afterwards it is.
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && value == w_SlCol) return;
  JwwLine(*this, "lc10").Int(value);
  w_SlCol = value;
  w_FlgSCol = false;
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
  S_SCol(jww::SolidColourOfChannels(r, g, b));
}

void TJGdata::S_Attr(std::int32_t att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  if (at1) JwwLine(*this, "z1");
  if (at2) JwwLine(*this, "z2");
  if (at3) JwwLine(*this, "z3");
  if (at4 && !at5) JwwLine(*this, "z4");
  if (at5) JwwLine(*this, "z5");
}

void TJGdata::S_Attr(std::int32_t at1, std::int32_t at2, std::int32_t at3, std::int32_t at4,
                     std::int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
