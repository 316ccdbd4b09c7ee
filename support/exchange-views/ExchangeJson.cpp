/*
 * Writes a TJGdata model as a single JSON object, handed to a callback in pieces. FontTable first
 * walks the entities, because the font list stands before them in the output and texts refer to it
 * by index. WriteExchangeJson then puts the header values, tables and fonts through one
 * JsonWriter, and Entity fills one object per entity with the fields of its kind. The writer sets
 * the commas itself from one flag, so callers only keep keys, values and brackets in order. Output
 * is passed on only after a whole entity or at the end, and a refusal by the callback ends the
 * work.
 */
#include "support/exchange-views/ExchangeJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/Encoding.h"

namespace {

// The JSON in pieces: what is written gathers in `out`, which goes to the
// sink whenever it has grown past a piece's size.
class JsonWriter {
 public:
  // Only a reference to the function is kept, so it must live as long as the writer.
  explicit JsonWriter(const std::function<bool(std::string_view)>& write) : write_(write) {}
  // Callers add line breaks here directly: as blank space these leave the comma flag alone, so the
  // next comma starts the new line.
  std::string out;

  // Hands the gathered text on once it is large enough (or always, at the
  // end); false once the sink has refused a piece.
  bool Pass(bool end = false) {
    if (failed_) return false;
    // A piece is therefore at least 65536 bytes long, except perhaps the last, and runs over by no
    // more than the entity that filled it or the header text gathered before.
    if (!end && out.size() < kPiece) return true;
    if (!out.empty() && !write_(out)) failed_ = true;
    out.clear();
    return !failed_;
  }

  // The key is written unescaped, so it must hold no quote, backslash or control character.
  // Setting fresh_ keeps a comma from coming between the key and its value.
  void Key(const char* key) {
    Separate();
    out += '"';
    out += key;
    out += "\":";
    fresh_ = true;
  }
  void Open(char bracket) {
    Separate();
    out += bracket;
    fresh_ = true;
  }
  // Whatever follows a closed bracket at the same level is a further item and needs a comma, even
  // when the brackets were empty.
  void Close(char bracket) {
    out += bracket;
    fresh_ = false;
  }
  void Number(double v) {
    Separate();
    // JSON has no numbers for these, so they become strings; to_chars would give bare words such
    // as inf or nan, which parsers reject.
    if (!std::isfinite(v)) {
      out += std::isnan(v) ? "\"NaN\"" : (v < 0 ? "\"-Infinity\"" : "\"Infinity\"");
      return;
    }
    // The shortest text of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so to_chars cannot run out of room here.
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
  }
  void Integer(std::int64_t v) {
    Separate();
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
  }
  void Bool(bool v) {
    Separate();
    out += v ? "true" : "false";
  }
  // UTF-16 text; lone surrogates and control characters are escaped so that
  // the text reads back unit for unit.
  void Text(std::u16string_view text) {
    Separate();
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t u = text[i];
      // A high surrogate followed by a low one is one character, so both units go to the encoder
      // together and the second is skipped. D83D DE00 is such a pair; D83D before a letter is not,
      // and is escaped below.
      const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() &&
                        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
      if (pair) {
        platform::AppendUtf8(out, text.substr(i, 2));
        ++i;
      } else if (u == u'"' || u == u'\\') {
        out += '\\';
        out += static_cast<char>(u);
      } else if (u < 0x20 || (u >= 0xD800 && u <= 0xDFFF)) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(u));
        out += escape;
      } else {
        platform::AppendUtf8(out, text.substr(i, 1));
      }
    }
    out += '"';
  }

  // The argument's type picks the overload. A bare char16_t literal would pick bool, since pointer
  // to bool is a built-in conversion, and write true; wrap it in a u16string_view.
  void Field(const char* key, double v) { Key(key), Number(v); }
  void Field(const char* key, std::int32_t v) { Key(key), Integer(v); }
  void Field(const char* key, bool v) { Key(key), Bool(v); }
  void Field(const char* key, std::u16string_view v) { Key(key), Text(v); }

 private:
  // Runs before each key, value or opening bracket. For {"a":1,"b":2} the bracket sets fresh_, so
  // key a gets no comma; the key sets it again for the value 1, which clears it, so key b gets
  // one.
  void Separate() {
    if (!fresh_) out += ',';
    fresh_ = false;
  }
  static constexpr std::size_t kPiece = 1 << 16;
  const std::function<bool(std::string_view)>& write_;
  bool fresh_ = true;
  bool failed_ = false;
};

// The distinct fonts of the texts, in the order of first use. Texts read
// under one font line share its storage, so a font is looked up by where it
// is stored and compared by its characters only once per storage.
class FontTable {
 public:
  // Goes by EntNo, the drawing order, and not by the list of texts, so that indices follow first
  // use. An index past the count is passed over; a negative one becomes a huge size_t and fails
  // the same test.
  explicit FontTable(const TJGdata& jg) {
    const auto texts = static_cast<std::size_t>(std::max(jg.EntTextN, 0));
    const auto dims = static_cast<std::size_t>(std::max(jg.EntDimN, 0));
    const auto n = std::min(static_cast<std::size_t>(std::max(jg.EntN, 0)), jg.EntNo.size());
    for (std::size_t k = 0; k < n; ++k) {
      const TJwwEntNo& at = jg.EntNo[k];
      const auto i = static_cast<std::size_t>(at.no);
      if (at.yn == kKindText && i < texts) Add(jg.EntText[i].fo);
      if (at.yn == kKindDim && i < dims) Add(jg.EntDim[i].txt.fo);
    }
  }
  // Looks up the address alone: a font with equal characters in storage that the constructor did
  // not see gives -1.
  std::int32_t IndexOf(const SharedText& font) const {
    const auto found = byStorage_.find(&font.str());
    return found == byStorage_.end() ? -1 : found->second;
  }
  const std::vector<std::u16string_view>& Fonts() const { return fonts_; }

 private:
  void Add(const SharedText& font) {
    const std::u16string* storage = &font.str();
    if (byStorage_.contains(storage)) return;
    // The index offered is the next free one, but an equal font already there keeps its own. Three
    // storages holding A, A and B get 0, 0 and 1, and fonts_ ends with two entries.
    const auto [at, added] =
        byValue_.emplace(std::u16string_view(*storage), static_cast<std::int32_t>(fonts_.size()));
    if (added) fonts_.push_back(*storage);
    byStorage_.emplace(storage, at->second);
  }
  // Views into the model's strings, as are the keys of byValue_, so the model must outlive the
  // table and its fonts must stay unchanged meanwhile.
  std::vector<std::u16string_view> fonts_;
  std::unordered_map<std::u16string_view, std::int32_t> byValue_;
  std::unordered_map<const std::u16string*, std::int32_t> byStorage_;
};

void Attr(JsonWriter& j, const TJwwEntAttr& a) {
  j.Key("att");
  j.Open('{');
  j.Field("IPNo", a.IPNo);
  j.Field("LGrp", a.LGrp);
  j.Field("Lay", a.Lay);
  j.Field("Col", a.Col);
  j.Field("Ltp", a.Ltp);
  j.Field("Wid", a.Wid);
  j.Field("Attr", a.Attr);
  j.Close('}');
}

// Writes into the object that the caller has open, so that a line entity and the line of a
// dimension can share it.
void LineFields(JsonWriter& j, const TJwwEntLine& e) {
  Attr(j, e.att);
  j.Field("CrvNo", e.CrvNo);
  j.Field("x1", e.x1), j.Field("y1", e.y1), j.Field("x2", e.x2), j.Field("y2", e.y2);
}

void TextFields(JsonWriter& j, const FontTable& fonts, const TJwwEntText& e) {
  Attr(j, e.att);
  j.Field("no", e.no), j.Field("cc", e.cc), j.Field("cn", e.cn);
  j.Field("mw", e.mw), j.Field("mh", e.mh), j.Field("md", e.md);
  j.Field("x1", e.x1), j.Field("y1", e.y1), j.Field("x2", e.x2), j.Field("y2", e.y2);
  j.Field("fo", fonts.IndexOf(e.fo));
  j.Field("st", std::u16string_view(e.st));
}

void SolidCFields(JsonWriter& j, const TJwwEntSldC& e) {
  Attr(j, e.att);
  j.Field("Color", e.Color);
  j.Field("cx", e.cx), j.Field("cy", e.cy), j.Field("cr", e.cr), j.Field("he", e.he);
  j.Field("ka", e.ka), j.Field("sa", e.sa), j.Field("da", e.da), j.Field("fl", e.fl);
}

void SolidDFields(JsonWriter& j, const TJwwEntSldD& e) {
  Attr(j, e.att);
  j.Field("Color", e.Color);
  j.Field("cx", e.cx), j.Field("cy", e.cy), j.Field("cr", e.cr), j.Field("he", e.he);
  j.Field("ka", e.ka), j.Field("sa", e.sa), j.Field("da", e.da), j.Field("ri", e.ri);
}

void Entity(JsonWriter& j, const TJGdata& jg, const FontTable& fonts, const TJwwEntNo& at) {
  const std::size_t i = static_cast<std::size_t>(at.no);
  j.Field("yn", at.yn);
  j.Field("no", at.no);
  switch (at.yn) {
    case kKindLine:
      return LineFields(j, jg.EntLine[i]);
    case kKindCircle: {
      const auto& e = jg.EntCirc[i];
      Attr(j, e.att);
      j.Field("cx", e.cx), j.Field("cy", e.cy), j.Field("cr", e.cr);
      return;
    }
    case kKindArc: {
      const auto& e = jg.EntArc[i];
      Attr(j, e.att);
      j.Field("cx", e.cx), j.Field("cy", e.cy), j.Field("cr", e.cr), j.Field("sa", e.sa);
      j.Field("ea", e.ea), j.Field("he", e.he), j.Field("ka", e.ka);
      return;
    }
    case kKindText:
      // Nested as in a dimension: the text's own "no" (its kind) would
      // otherwise repeat the entity's index key.
      j.Key("txt"), j.Open('{'), TextFields(j, fonts, jg.EntText[i]), j.Close('}');
      return;
    case kKindPoint: {
      const auto& e = jg.EntPnt[i];
      Attr(j, e.att);
      j.Field("px", e.px), j.Field("py", e.py);
      return;
    }
    case kKindMark: {
      const auto& e = jg.EntMark[i];
      Attr(j, e.att);
      j.Field("px", e.px), j.Field("py", e.py), j.Field("bai", e.bai), j.Field("ang", e.ang);
      j.Field("cod", e.cod);
      return;
    }
    case kKindDim: {
      const auto& e = jg.EntDim[i];
      Attr(j, e.att);
      // The dimension, its line and its text each have an "att" of their own; nesting the two
      // parts keeps that key from repeating in one object.
      j.Key("lin"), j.Open('{'), LineFields(j, e.lin), j.Close('}');
      j.Key("txt"), j.Open('{'), TextFields(j, fonts, e.txt), j.Close('}');
      return;
    }
    case kKindBlock: {
      const auto& e = jg.EntBlk[i];
      Attr(j, e.att);
      j.Field("px", e.px), j.Field("py", e.py), j.Field("nam", std::u16string_view(e.nam));
      return;
    }
    case kKindSolid2: {
      const auto& e = jg.EntSld2[i];
      Attr(j, e.att);
      j.Field("Color", e.Color);
      j.Field("x1", e.x1), j.Field("y1", e.y1), j.Field("x2", e.x2), j.Field("y2", e.y2);
      return;
    }
    case kKindSolid3: {
      const auto& e = jg.EntSld3[i];
      Attr(j, e.att);
      j.Field("Color", e.Color);
      j.Field("x1", e.x1), j.Field("y1", e.y1), j.Field("x2", e.x2), j.Field("y2", e.y2);
      j.Field("x3", e.x3), j.Field("y3", e.y3);
      return;
    }
    case kKindSolid4: {
      const auto& e = jg.EntSld4[i];
      Attr(j, e.att);
      j.Field("Color", e.Color);
      j.Field("x1", e.x1), j.Field("y1", e.y1), j.Field("x2", e.x2), j.Field("y2", e.y2);
      j.Field("x3", e.x3), j.Field("y3", e.y3), j.Field("x4", e.x4), j.Field("y4", e.y4);
      return;
    }
    case kKindSolidC:
      return SolidCFields(j, jg.EntSldC[i]);
    case kKindSolidE:
      return SolidCFields(j, jg.EntSldE[i]);
    case kKindSolidO:
      return SolidDFields(j, jg.EntSldO[i]);
    case kKindSolidG:
      return SolidDFields(j, jg.EntSldG[i]);
    // An unknown kind leaves an object with just "yn" and "no", so the array still has an item for
    // it.
    default:
      return;
  }
}

// `put` must write exactly one value for each item, since the commas come from Separate. No items
// give an empty array.
template <class T, class Put>
void Array(JsonWriter& j, const char* key, const T& items, Put put) {
  j.Key(key);
  j.Open('[');
  for (const auto& item : items) put(item);
  j.Close(']');
}

}  // namespace

bool WriteExchangeJson(const TJGdata& jg, const std::function<bool(std::string_view)>& write) {
  const FontTable fonts(jg);
  JsonWriter j(write);
  j.Open('{');
  j.Field("ZumenFile", std::u16string_view(jg.ZumenFile));
  j.Field("MojiCode", jg.MojiCode);
  j.Field("Jikukaku", jg.Jikukaku);
  j.out += '\n';
  Array(j, "LGrpScale", jg.LGrpScale, [&](double v) { j.Number(v); });
  j.Field("ZumenXsize", jg.ZumenXsize);
  j.Field("ZumenYsize", jg.ZumenYsize);
  j.Key("Mojisyu");
  j.Open('[');
  // Entry 0 is left out, so positions shift by one: the first item of the JSON array is
  // Mojisyu[1].
  for (int k = 1; k <= 10; ++k) {
    j.Open('{');
    j.Field("mw", jg.Mojisyu[k].mw), j.Field("mh", jg.Mojisyu[k].mh);
    j.Field("md", jg.Mojisyu[k].md), j.Field("col", jg.Mojisyu[k].col);
    j.Close('}');
  }
  j.Close(']');
  j.out += '\n';
  j.Key("RGB");
  j.Open('[');
  // Shifted in the same way: item 0 is RGB[1] and item 355 is RGB[356].
  for (int k = 1; k <= 356; ++k) j.Integer(jg.RGB[k]);
  j.Close(']');
  j.out += '\n';
  j.Field("Zusun", jg.Zusun);
  j.Field("AreaX1", jg.AreaX1), j.Field("AreaY1", jg.AreaY1);
  j.Field("AreaX2", jg.AreaX2), j.Field("AreaY2", jg.AreaY2);
  j.out += '\n';
  j.Field("CurLGrp", jg.CurLGrp), j.Field("CurLay", jg.CurLay), j.Field("CurCol", jg.CurCol);
  j.Field("CurLtp", jg.CurLtp), j.Field("CurWid", jg.CurWid), j.Field("CurMjs", jg.CurMjs);
  j.Field("CurMjsW", jg.CurMjsW), j.Field("CurMjsH", jg.CurMjsH);
  j.Field("CurMjsD", jg.CurMjsD), j.Field("CurMjsC", jg.CurMjsC);
  j.Field("CurFont", std::u16string_view(jg.CurFont));
  j.out += '\n';
  // Only the indicated points that were given, each with its number.
  j.Key("IPoints");
  j.Open('[');
  for (std::size_t k = 0; k < jg.IPoints.size(); ++k) {
    const TJwwIndPoint& p = jg.IPoints[k];
    if (!p.flg) continue;
    j.Open('{');
    // With points left out, the place in the array no longer tells the number: if only points 0
    // and 3 are given, they are items 0 and 1 with "k" 0 and 3.
    j.Field("k", static_cast<std::int32_t>(k)), j.Field("x", p.x), j.Field("y", p.y);
    j.Field("sta", p.sta);
    j.Close('}');
  }
  j.Close(']');
  j.Field("IPointN", jg.IPointN);
  j.Field("WidF", jg.WidF);
  j.out += '\n';
  Array(j, "LGrpStat", jg.LGrpStat, [&](std::int32_t v) { j.Integer(v); });
  Array(j, "LGrpName", jg.LGrpName, [&](const std::u16string& v) { j.Text(v); });
  j.out += '\n';
  Array(j, "LayStat", jg.LayStat, [&](std::int32_t v) { j.Integer(v); });
  j.out += '\n';
  Array(j, "LayName", jg.LayName, [&](const std::u16string& v) { j.Text(v); });
  j.out += '\n';
  Array(j, "fonts", fonts.Fonts(), [&](std::u16string_view v) { j.Text(v); });
  j.out += '\n';
  j.Field("EntN", jg.EntN);
  j.Key("entities");
  j.Open('[');
  for (std::int32_t k = 0; k < jg.EntN; ++k) {
    j.out += '\n';
    j.Open('{');
    Entity(j, jg, fonts, jg.EntNo[static_cast<std::size_t>(k)]);
    j.Close('}');
    // Asked after each entity so that the gathered text stays near one piece's size. A refusal
    // returns at once, and what the sink took before is then unfinished JSON.
    if (!j.Pass()) return false;
  }
  j.Close(']');
  j.Close('}');
  j.out += '\n';
  // Hands on what is left, however short. The closing brackets are in it, so a model without
  // entities reaches the sink too.
  return j.Pass(true);
}

std::string ExchangeToJson(const TJGdata& jg) {
  std::string json;
  // This sink takes every piece, so the result is true and can be ignored.
  WriteExchangeJson(jg, [&](std::string_view piece) {
    json += piece;
    return true;
  });
  return json;
}
