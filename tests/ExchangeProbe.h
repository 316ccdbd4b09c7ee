// A look inside TJGdata for the tests: its working attributes and private
// operations, through the class's door for its own parts.
#pragma once

#include <string_view>

#include "common/TextLines.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwParallelRead.h"
#include "exchange/JwwReaderPart.h"

struct TheTestsLookInside {};

template <>
struct TJGdata::Inside<TheTestsLookInside> {
  explicit Inside(TJGdata& g) : jg(g) {}
  TJGdata& jg;

  // One line read as a file's line is, the arrays' lengths set as a read
  // sets them.
  void Line(std::u16string_view line) {
    jww::ReadGrowth growth(jg);
    TJGdata::Inside<jww::Reader>{jg}.ParseLine(line);
    growth.Finish();
  }
  void Lines(std::initializer_list<std::u16string_view> lines) {
    for (auto line : lines) Line(line);
  }
  std::int32_t NormCol(std::int32_t c) const { return jg.NormCol(c); }
  std::int32_t NormLtp(std::int32_t t) const { return jg.NormLtp(t); }
  static std::int32_t ColRGB(std::int32_t c) { return TJGdata::ColRGB(c); }
  void AddEntNo(std::int32_t yn, std::int32_t no) { jg.AddEntNo(yn, no); }
  // Files of any size read on `threads` threads, in windows of `window`
  // bytes.
  void ReadInWindows(std::size_t window, int threads) {
    jg.parallelFrom_ = 0;
    jg.readWindow_ = window;
    jg.SetReadThreads(threads);
  }
  // Bytes read as a file is read in parallel, in windows of `window` bytes
  // on `threads` threads.
  bool ReadBytesInWindows(std::string_view bytes, std::size_t window, int threads) {
    jg.readWindow_ = window;
    jg.MojiCode = false;
    TextEncoding detected = TextEncoding::Ansi;
    return jg.ReadGuarded(
        [&] {
          return TJGdata::Inside<jww::ParallelRead>::Read(
              jg, PiecesOf(bytes), static_cast<long long>(bytes.size()), detected, threads);
        },
        detected);
  }

  std::int32_t LGrp() const { return jg.w_LGrp; }
  std::int32_t Lay() const { return jg.w_Lay; }
  std::int32_t Col() const { return jg.w_Col; }
  std::int32_t Ltp() const { return jg.w_Ltp; }
  std::int32_t Wid() const { return jg.w_Wid; }
  std::int32_t Mjs() const { return jg.w_Mjs; }
  double MjsW() const { return jg.w_MjsW; }
  double MjsH() const { return jg.w_MjsH; }
  double MjsD() const { return jg.w_MjsD; }
  std::int32_t MjsC() const { return jg.w_MjsC; }
  std::int32_t Mbs() const { return jg.w_Mbs; }
  // Refers to the model's own string, so copy it to compare the font before and after another
  // line.
  const std::u16string& Font() const { return jg.w_Font; }
  std::int32_t Attr() const { return jg.w_Attr; }
  std::int32_t IPNo() const { return jg.w_IPNo; }
  std::int32_t CrvNo() const { return jg.w_CrvNo; }
  bool CrvFl() const { return jg.w_CrvFl; }
  bool DimFl() const { return jg.w_DimFl; }
  std::int32_t PtCol() const { return jg.w_PtCol; }
  std::int32_t SlCol() const { return jg.w_SlCol; }
  bool FlgLGrp() const { return jg.w_FlgLGrp; }
  // One clear flag among the ten makes this false, without telling which.
  bool AllWriteFlags() const {
    return jg.w_FlgLGrp && jg.w_FlgLay && jg.w_FlgCol && jg.w_FlgLtp && jg.w_FlgWid &&
           jg.w_FlgMjs && jg.w_FlgMbs && jg.w_FlgFont && jg.w_FlgPCol && jg.w_FlgSCol;
  }
  // Assigns the field without going through ParseLine: the number is not checked here, and
  // w_FlgLGrp stays as it was.
  void SetLGrp(std::int32_t g) { jg.w_LGrp = g; }
  void SetLay(std::int32_t l) { jg.w_Lay = l; }
};

using TJGdataProbe = TJGdata::Inside<TheTestsLookInside>;
