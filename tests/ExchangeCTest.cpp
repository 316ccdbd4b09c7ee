// The C interface against the class it stands for: every field of every
// kind read through C is the class's own, on the fixtures and on generated
// drawings; what is written through C is what the same writes through the
// class give, byte for byte; and bad input through every function is an
// error that says why, never a crash.
#include "capi/exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Encoding.h"
#include "support/exchange-views/ExchangeGenerator.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The deleter frees a drawing on every way out of a test, including the early return of a failed
// ASSERT. unique_ptr doesn't call it for a null pointer, so a read that failed needs no case of
// its own.
struct DrawingDeleter {
  void operator()(tolvar_drawing* d) const { tolvar_free(d); }
};
using Drawing = std::unique_ptr<tolvar_drawing, DrawingDeleter>;

// Turns the class's UTF-16 strings into the UTF-8 that the C interface takes and gives. It serves
// both for expected values and for the paths handed to C.
std::string Utf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// A template because the C records share these field names but no common type. The class keeps the
// attributes in a nested att, while the C records carry them flat, which is why the two sides are
// passed differently. EXPECT rather than ASSERT lets one run report every field that differs.
template <class C>
void ExpectAttributes(const TJwwEntAttr& a, const C& c) {
  EXPECT_EQ(c.layer_group, a.LGrp);
  EXPECT_EQ(c.layer, a.Lay);
  EXPECT_EQ(c.colour, a.Col);
  EXPECT_EQ(c.line_type, a.Ltp);
  EXPECT_EQ(c.width, a.Wid);
  EXPECT_EQ(c.markers, a.Attr);
  EXPECT_EQ(c.point_no, a.IPNo);
}

// Also used for the line inside a dimension, so the attributes compared here are the line's own,
// not those of the entity around it.
void ExpectLine(const TJwwEntLine& e, const tolvar_line& c) {
  ExpectAttributes(e.att, c);
  EXPECT_EQ(c.curve, e.CrvNo);
  EXPECT_EQ(c.x1, e.x1);
  EXPECT_EQ(c.y1, e.y1);
  EXPECT_EQ(c.x2, e.x2);
  EXPECT_EQ(c.y2, e.y2);
}

// The class's second coordinate pair is a direction here, not an end point: x2 and y2 must come
// out as dx and dy. The strings are wrapped in std::string so that their contents are compared.
void ExpectText(const TJwwEntText& e, const tolvar_text& c) {
  ExpectAttributes(e.att, c);
  EXPECT_EQ(c.command, e.no);
  EXPECT_EQ(c.mbs, e.cc);
  EXPECT_EQ(c.kind, e.cn);
  EXPECT_EQ(c.char_width, e.mw);
  EXPECT_EQ(c.char_height, e.mh);
  EXPECT_EQ(c.char_depth, e.md);
  EXPECT_EQ(c.x, e.x1);
  EXPECT_EQ(c.y, e.y1);
  EXPECT_EQ(c.dx, e.x2);
  EXPECT_EQ(c.dy, e.y2);
  EXPECT_EQ(std::string(c.text), Utf8(e.st));
  EXPECT_EQ(std::string(c.font), Utf8(static_cast<std::u16string_view>(e.fo)));
}

// Takes the C record first, unlike the helpers above. The class side is a const reference, so the
// caller can pass a temporary built from loose values as well as an entry of the table.
void ExpectSameTextKind(const tolvar_text_kind& c, const TJwwMojisyu& m) {
  EXPECT_EQ(c.char_width, m.mw);
  EXPECT_EQ(c.char_height, m.mh);
  EXPECT_EQ(c.char_depth, m.md);
  EXPECT_EQ(c.colour, m.col);
}

// Every field of everything the class read, as the C interface gives it.
void ExpectSameModel(const TJGdata& jg, const tolvar_drawing* d) {
  // A failed ASSERT returns from this helper only, and the calling test then goes on with its next
  // drawing. The header is zeroed first so that a field the call leaves unset shows up as a plain
  // difference.
  tolvar_header h{};
  ASSERT_EQ(tolvar_get_header(d, &h), 0);
  EXPECT_EQ(std::string(h.file), Utf8(jg.ZumenFile));
  // Doubles are compared exactly, here and below, with no tolerance: both sides read the same
  // bytes, so even a last-digit difference means that C changed a value on the way.
  EXPECT_EQ(h.axis_angle, jg.Jikukaku);
  EXPECT_EQ(h.paper_width, jg.ZumenXsize);
  EXPECT_EQ(h.paper_height, jg.ZumenYsize);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(h.scale[k], jg.LGrpScale[static_cast<std::size_t>(k)]);
  // Flags come through C as integers, where any nonzero value counts as true, so they are reduced
  // to a bool before the comparison.
  EXPECT_EQ(h.utf8 != 0, jg.MojiCode);
  EXPECT_EQ(h.current_layer_group, jg.CurLGrp);
  EXPECT_EQ(h.current_layer, jg.CurLay);
  EXPECT_EQ(h.current_colour, jg.CurCol);
  EXPECT_EQ(h.current_line_type, jg.CurLtp);
  EXPECT_EQ(h.current_width, jg.CurWid);
  EXPECT_EQ(h.current_text_kind, jg.CurMjs);
  // The class holds the current free text size in four separate members. They are gathered in the
  // order width, height, depth, colour, which has to match the member order of TJwwMojisyu.
  ExpectSameTextKind(h.current_free_text, {jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC});
  EXPECT_EQ(std::string(h.current_font), Utf8(jg.CurFont));
  // The class's table is used from index 1, the C array from 0: kind 1 is text_kinds[0] and kind
  // 10 is text_kinds[9].
  for (int k = 1; k <= 10; ++k) ExpectSameTextKind(h.text_kinds[k - 1], jg.Mojisyu[k]);
  // Indicated points keep their numbers 1 to 99 on both sides, so n needs no shift here, unlike
  // the text kinds above.
  for (int n = 1; n <= 99; ++n) {
    tolvar_indicated_point p{};
    ASSERT_EQ(tolvar_get_indicated_point(d, n, &p), 0);
    const TJwwIndPoint& q = jg.IPoints[static_cast<std::size_t>(n)];
    EXPECT_EQ(p.given != 0, q.flg);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.kind, q.sta);
  }
  // The position in this table is the kind number given to tolvar_count, so the order of the
  // entries matters. Entry 0 is the total over the drawing, the same EntN that bounds the walk
  // through the drawing order below.
  const std::int32_t counts[16] = {jg.EntN,     jg.EntLineN, jg.EntCircN, jg.EntArcN,
                                   jg.EntTextN, jg.EntPntN,  jg.EntMarkN, jg.EntDimN,
                                   jg.EntBlkN,  jg.EntSld2N, jg.EntSld3N, jg.EntSld4N,
                                   jg.EntSldCN, jg.EntSldEN, jg.EntSldON, jg.EntSldGN};
  for (int kind = 0; kind <= 15; ++kind)
    EXPECT_EQ(tolvar_count(d, kind), static_cast<std::size_t>(counts[kind])) << "kind " << kind;
  // Every line's coordinates at once, as the lines one by one give them.
  std::vector<double> coordinates(4 * jg.Lines().size() + 1, -1);
  // The buffer holds four doubles a line and one more as a guard. With 3 lines it has 13 elements:
  // 0 to 11 get filled and element 12 must keep its -1. With no lines the guard alone remains, and
  // a count of 0 must still succeed.
  ASSERT_EQ(tolvar_get_line_coordinates(d, 0, jg.Lines().size(), coordinates.data()), 0);
  for (std::size_t k = 0; k < jg.Lines().size(); ++k) {
    const TJwwEntLine& l = jg.Lines()[k];
    EXPECT_EQ(std::vector<double>(coordinates.begin() + 4 * k, coordinates.begin() + 4 * k + 4),
              (std::vector<double>{l.x1, l.y1, l.x2, l.y2}));
  }
  EXPECT_EQ(coordinates.back(), -1);  // nothing past the last
  // The drawing order mixes the kinds: each entry names a kind and a number within that kind.
  // Comparing both proves that C keeps the sequence of the entities and not just the contents of
  // each kind.
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntN); ++k) {
    int kind = 0;
    std::size_t of = 0;
    ASSERT_EQ(tolvar_get_order(d, k, &kind, &of), 0);
    EXPECT_EQ(kind, jg.EntNo[k].yn);
    EXPECT_EQ(of, static_cast<std::size_t>(jg.EntNo[k].no));
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntLineN); ++k) {
    tolvar_line c{};
    ASSERT_EQ(tolvar_get_line(d, k, &c), 0);
    ExpectLine(jg.EntLine[k], c);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntCircN); ++k) {
    tolvar_circle c{};
    ASSERT_EQ(tolvar_get_circle(d, k, &c), 0);
    const TJwwEntCircle& e = jg.EntCirc[k];
    ExpectAttributes(e.att, c);
    EXPECT_EQ(c.cx, e.cx);
    EXPECT_EQ(c.cy, e.cy);
    EXPECT_EQ(c.r, e.cr);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntArcN); ++k) {
    tolvar_arc c{};
    ASSERT_EQ(tolvar_get_arc(d, k, &c), 0);
    const TJwwEntArc& e = jg.EntArc[k];
    ExpectAttributes(e.att, c);
    EXPECT_EQ(c.cx, e.cx);
    EXPECT_EQ(c.cy, e.cy);
    EXPECT_EQ(c.r, e.cr);
    EXPECT_EQ(c.start, e.sa);
    EXPECT_EQ(c.end, e.ea);
    EXPECT_EQ(c.flatness, e.he);
    EXPECT_EQ(c.tilt, e.ka);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntTextN); ++k) {
    tolvar_text c{};
    ASSERT_EQ(tolvar_get_text(d, k, &c), 0);
    ExpectText(jg.EntText[k], c);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntPntN); ++k) {
    tolvar_point c{};
    ASSERT_EQ(tolvar_get_point(d, k, &c), 0);
    ExpectAttributes(jg.EntPnt[k].att, c);
    EXPECT_EQ(c.x, jg.EntPnt[k].px);
    EXPECT_EQ(c.y, jg.EntPnt[k].py);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntMarkN); ++k) {
    tolvar_mark c{};
    ASSERT_EQ(tolvar_get_mark(d, k, &c), 0);
    const TJwwEntMark& e = jg.EntMark[k];
    ExpectAttributes(e.att, c);
    EXPECT_EQ(c.x, e.px);
    EXPECT_EQ(c.y, e.py);
    EXPECT_EQ(c.scale, e.bai);
    EXPECT_EQ(c.angle, e.ang);
    EXPECT_EQ(c.code, e.cod);
  }
  // A dimension carries three sets of attributes: its own, its line's and its text's. Each is
  // compared separately, since they need not be equal.
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntDimN); ++k) {
    tolvar_dimension c{};
    ASSERT_EQ(tolvar_get_dimension(d, k, &c), 0);
    ExpectAttributes(jg.EntDim[k].att, c);
    ExpectLine(jg.EntDim[k].lin, c.line);
    ExpectText(jg.EntDim[k].txt, c.text);
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntBlkN); ++k) {
    tolvar_block c{};
    ASSERT_EQ(tolvar_get_block(d, k, &c), 0);
    ExpectAttributes(jg.EntBlk[k].att, c);
    EXPECT_EQ(c.x, jg.EntBlk[k].px);
    EXPECT_EQ(c.y, jg.EntBlk[k].py);
    EXPECT_EQ(std::string(c.name), Utf8(jg.EntBlk[k].nam));
  }
  // One C record serves solids of two, three and four corners, while the class has a type for
  // each. The caller therefore passes the coordinates as a flat list of x, y pairs, and its length
  // gives the expected corner count: 8 numbers are 4 corners.
  auto expectCorners = [&](int kind, std::size_t k, const auto& e,
                           std::initializer_list<double> xy) {
    tolvar_solid c{};
    ASSERT_EQ(tolvar_get_solid(d, kind, k, &c), 0);
    ExpectAttributes(e.att, c);
    EXPECT_EQ(c.colour_value, e.Color);
    EXPECT_EQ(c.corners, static_cast<int>(xy.size() / 2));
    std::size_t i = 0;
    // The iterator moves by two while i moves by one. For a triangle, i = 1 compares x[1] and y[1]
    // with elements 2 and 3 of the list, which are x2 and y2.
    for (auto it = xy.begin(); it != xy.end(); it += 2, ++i) {
      EXPECT_EQ(c.x[i], *it);
      EXPECT_EQ(c.y[i], *(it + 1));
    }
  };
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntSld2N); ++k) {
    const auto& e = jg.EntSld2[k];
    expectCorners(TOLVAR_SOLID2, k, e, {e.x1, e.y1, e.x2, e.y2});
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntSld3N); ++k) {
    const auto& e = jg.EntSld3[k];
    expectCorners(TOLVAR_SOLID3, k, e, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntSld4N); ++k) {
    const auto& e = jg.EntSld4[k];
    expectCorners(TOLVAR_SOLID4, k, e, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
  }
  // The four round solids share one C record, but their class types differ in one member: some
  // have fl, the others ri. The caller passes both values and gives 0 for the one its type lacks,
  // so C must report 0 there.
  auto expectArcSolid = [&](int kind, std::size_t k, const auto& e, std::int32_t code, double ri) {
    tolvar_solid_arc c{};
    ASSERT_EQ(tolvar_get_solid_arc(d, kind, k, &c), 0);
    ExpectAttributes(e.att, c);
    EXPECT_EQ(c.colour_value, e.Color);
    EXPECT_EQ(c.cx, e.cx);
    EXPECT_EQ(c.cy, e.cy);
    EXPECT_EQ(c.r, e.cr);
    EXPECT_EQ(c.flatness, e.he);
    EXPECT_EQ(c.tilt, e.ka);
    EXPECT_EQ(c.start, e.sa);
    // Solids give their extent as a sweep from the start, whereas the plain arcs above are
    // compared by an end angle.
    EXPECT_EQ(c.sweep, e.da);
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(c.inner_r, ri);
  };
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntSldCN); ++k)
    expectArcSolid(TOLVAR_SOLID_SECTOR, k, jg.EntSldC[k], jg.EntSldC[k].fl, 0);
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntSldEN); ++k)
    expectArcSolid(TOLVAR_SOLID_ARC, k, jg.EntSldE[k], jg.EntSldE[k].fl, 0);
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntSldON); ++k)
    expectArcSolid(TOLVAR_SOLID_RING, k, jg.EntSldO[k], 0, jg.EntSldO[k].ri);
  for (std::size_t k = 0; k < static_cast<std::size_t>(jg.EntSldGN); ++k)
    expectArcSolid(TOLVAR_SOLID_RING_ARC, k, jg.EntSldG[k], 0, jg.EntSldG[k].ri);
}

TEST(ExchangeC, ReadsWhatTheClassReadsOnEveryFixture) {
  for (const char* name : {"every-line-kind.txt", "two-layers-cp932.txt", "empty-drawing.txt"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(TOLVAR_TEST_DATA) + "/" + name;
    TJGdata jg;
    // The class and the C interface each open the file themselves, one by a UTF-16 path and the
    // other by a UTF-8 path, so path handling is covered along with the parsing.
    ASSERT_TRUE(jg.OpenTempFile(platform::Utf8ToUtf16(path)));
    const Drawing d(tolvar_read(path.c_str()));
    ASSERT_NE(d, nullptr) << tolvar_last_error();
    ExpectSameModel(jg, d.get());
  }
}

TEST(ExchangeC, ReadsWhatTheClassReadsOnGeneratedDrawings) {
  for (std::uint64_t seed : {1u, 7u}) {
    SCOPED_TRACE(seed);
    const GeneratedExchange g = GenerateExchange(3000, seed);
    std::string bytes;
    for (const std::u16string& line : g.lines) bytes += platform::Utf16ToUtf8(line) + "\r\n";
    // The byte order mark has to come before the first line, so it is added once the lines are
    // joined. Both readers then get the very same buffer.
    bytes = "\xEF\xBB\xBF" + bytes;
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempBytes(bytes));
    const Drawing d(tolvar_read_bytes(bytes.data(), bytes.size()));
    ASSERT_NE(d, nullptr) << tolvar_last_error();
    ExpectSameModel(jg, d.get());
  }
}

// The same writes through the class and through C give the same file.
TEST(ExchangeC, WritesWhatTheClassWritesByteForByte) {
  TempFolder folder;
  const std::string viaC = Utf8(folder.File(u"c.txt")), viaClass = Utf8(folder.File(u"class.txt"));
  // The C calls here and the class calls further down form pairs in the same order. A call added,
  // dropped or moved on one side needs the same change on the other, or the files differ.
  tolvar_writer* w = tolvar_writer_new();
  ASSERT_NE(w, nullptr);
  // The corners in order are (0,0), (10,0), (10,5) and (0,5). The solid and the polyline both use
  // them.
  const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 5, 5};
  ASSERT_EQ(tolvar_set_layer_group(w, 2), 0);
  ASSERT_EQ(tolvar_set_layer(w, 11), 0);
  ASSERT_EQ(tolvar_set_colour(w, 5), 0);
  ASSERT_EQ(tolvar_set_line_type(w, 2), 0);
  ASSERT_EQ(tolvar_set_width(w, 13), 0);
  ASSERT_EQ(tolvar_write_line(w, 0, 0, 10, 5), 0);
  ASSERT_EQ(tolvar_write_circle(w, 1, 2, 3), 0);
  ASSERT_EQ(tolvar_write_arc(w, 1, 2, 3, 10, 80, 0.5, 30), 0);
  ASSERT_EQ(tolvar_set_point_colour(w, 0), 0);
  ASSERT_EQ(tolvar_write_point(w, 4, 4), 0);
  ASSERT_EQ(tolvar_write_mark(w, 4, 4, 2, 45, 3), 0);
  ASSERT_EQ(tolvar_set_text_kind(w, 3), 0);
  ASSERT_EQ(tolvar_set_font(w, "ＭＳ ゴシック"), 0);
  ASSERT_EQ(tolvar_write_text(w, 1, 1, "外壁 A"), 0);
  ASSERT_EQ(tolvar_write_text_towards(w, 1, 1, 0, 1, "up"), 0);
  ASSERT_EQ(tolvar_set_text_size(w, 4, 5, 0.5, 2), 0);
  ASSERT_EQ(tolvar_write_dimension(w, 0, 0, 10, 0, 5, 1, 1, 0, ""), 0);
  ASSERT_EQ(tolvar_set_solid_colour(w, 0x336699), 0);
  ASSERT_EQ(tolvar_write_solid(w, 4, xs, ys), 0);
  ASSERT_EQ(tolvar_set_markers(w, 1 | 4), 0);
  ASSERT_EQ(tolvar_write_polyline(w, 4, xs, ys), 0);
  ASSERT_EQ(tolvar_write_comment(w, "made through C"), 0);
  ASSERT_EQ(tolvar_writer_save(w, viaC.c_str()), 0) << tolvar_last_error();
  tolvar_writer_free(w);

  TJGdata jg;
  // Stands against tolvar_writer_new: both sides start from a fresh state, with no drawing read
  // before.
  jg.S_Init();
  jg.S_LGrp(2);
  jg.S_Lay(11);
  // The class takes a second argument that C does not have. It is 0 for colour 5 here, but 1 where
  // colour 0 is set, as in S_PCol below, so the C function must supply it itself.
  jg.S_Col(5, 0);
  jg.S_Ltp(2, 0);
  jg.S_Wid(13);
  jg.S_Line(0, 0, 10, 5);
  jg.S_Circle(1, 2, 3);
  jg.S_Arc(1, 2, 3, 10, 80, 0.5, 30);
  jg.S_PCol(0, 1);
  jg.S_Ten(4, 4);
  jg.S_Mark(4, 4, 2, 45, 3);
  jg.S_Mjs(3, 0, 0, 0, 0, 0);
  jg.S_Font(u"ＭＳ ゴシック");
  // Plain text in C has no direction argument and must equal the class's direction (1, 0). The
  // next text gives (0, 1) explicitly through tolvar_write_text_towards.
  jg.S_Text(0, 1, 1, 1, 0, u"外壁 A");
  jg.S_Text(0, 1, 1, 0, 1, u"up");
  // Setting sizes through C equals choosing kind 0 together with the four values, whereas kind 3
  // above passes zeros for them.
  jg.S_Mjs(0, 4, 5, 0.5, 2, 0);
  jg.S_Dim(0, 0, 10, 0, 5, 1, 1, 0, u"");
  jg.S_SCol(0x336699);
  jg.S_Solid4(0, 0, 10, 0, 10, 5, 0, 5);
  // The same value as 1 | 4 on the C side.
  jg.S_Attr(5);
  // Four points make three segments here, and the last point is not joined back to the first. The
  // reset comes before the first segment so that the polyline starts empty.
  jg.S_PLineReset();
  jg.S_PLineSet(0, 0, 10, 0);
  jg.S_PLineSet(10, 0, 10, 5);
  jg.S_PLineSet(10, 5, 0, 5);
  jg.S_PLine();
  jg.S_Comment(u"made through C");
  ASSERT_TRUE(jg.SaveTempFile(folder.File(u"class.txt")));
  // Whole files are compared as bytes, so encoding, line ends and number formatting count as much
  // as the entities.
  EXPECT_EQ(ReadBytes(fs::path(folder.File(u"c.txt"))),
            ReadBytes(fs::path(folder.File(u"class.txt"))));
}

// Written for a drawing that was read: its current attributes and its
// encoding, as the class's own writer of that model has them.
TEST(ExchangeC, AWriterForADrawingWritesInItsAttributesAndEncoding) {
  TempFolder folder;
  const std::string path = std::string(TOLVAR_TEST_DATA) + "/two-layers-cp932.txt";
  const Drawing d(tolvar_read(path.c_str()));
  ASSERT_NE(d, nullptr);
  // The drawing is declared before the writer and lives to the end of the test, so this does not
  // show whether a writer may outlive its drawing.
  tolvar_writer* w = tolvar_writer_for(d.get());
  ASSERT_EQ(tolvar_set_colour(w, 0), 0);
  ASSERT_EQ(tolvar_write_text(w, 0, 0, "寸法"), 0);
  const std::string out = Utf8(folder.File(u"out.txt"));
  ASSERT_EQ(tolvar_writer_save(w, out.c_str()), 0);
  tolvar_writer_free(w);
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(platform::Utf8ToUtf16(path)));
  // Called after the file is read, as the counterpart of tolvar_writer_for: the model's attributes
  // and encoding must already be there when writing starts.
  jg.S_Init();
  jg.S_Col(0, 1);
  jg.S_Text(0, 0, 0, 1, 0, u"寸法");
  ASSERT_TRUE(jg.SaveTempFile(folder.File(u"class.txt")));
  EXPECT_EQ(ReadBytes(fs::path(folder.File(u"out.txt"))),
            ReadBytes(fs::path(folder.File(u"class.txt"))));
}

// Bad input is an error that says why, never a crash, never a file half
// written.
TEST(ExchangeC, BadInputIsAnErrorThatSaysWhy) {
  TempFolder folder;
  const std::string missing = Utf8(folder.File(u"missing.txt"));
  const std::string fixture = std::string(TOLVAR_TEST_DATA) + "/every-line-kind.txt";
  struct Case {
    const char* label;
    bool failed;
    const char* says;
  };
  tolvar_line line{};
  tolvar_solid solid{};
  const Drawing d(tolvar_read(fixture.c_str()));
  ASSERT_NE(d, nullptr);
  // Valid indices run from 0 to lines - 1, so this count is itself the first index past the end.
  const std::size_t lines = tolvar_count(d.get(), TOLVAR_LINE);
  // The calls run while the array is being initialised, before the loop starts. The loop only
  // reports the outcomes under their labels.
  const Case cases[] = {
      {"a missing file", tolvar_read(missing.c_str()) == nullptr, "no such file"},
      {"a folder", tolvar_read(Utf8(folder.Path().u16string()).c_str()) == nullptr,
       "not a regular file"},
      {"a null path", tolvar_read(nullptr) == nullptr, "a null argument"},
      {"a path not UTF-8", tolvar_read("\xFF\xFE") == nullptr, "not UTF-8"},
      {"an index past the end", tolvar_get_line(d.get(), lines, &line) != 0, "past the end"},
      {"a null record", tolvar_get_line(d.get(), 0, nullptr) != 0, "a null argument"},
      {"a null drawing", tolvar_get_line(nullptr, 0, &line) != 0, "a null argument"},
      {"a kind that is no solid", tolvar_get_solid(d.get(), TOLVAR_LINE, 0, &solid) != 0,
       "is not a solid"},
      {"an indicated point 100", tolvar_get_indicated_point(d.get(), 100, nullptr) != 0,
       "a null argument"},
      {"a null writer", tolvar_write_line(nullptr, 0, 0, 1, 1) != 0, "a null argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(c.failed);
  }
  // Each says its own reason, read right after the call.
  EXPECT_EQ(tolvar_read(missing.c_str()), nullptr);
  EXPECT_STREQ(tolvar_last_error(), "no such file");
  EXPECT_NE(tolvar_get_line(d.get(), lines, &line), 0);
  EXPECT_EQ(std::string(tolvar_last_error()), "index " + std::to_string(lines) + " past the end: " +
                                                  std::to_string(lines) + " lines");
  tolvar_indicated_point p{};
  EXPECT_NE(tolvar_get_indicated_point(d.get(), 100, &p), 0);
  EXPECT_STREQ(tolvar_last_error(), "indicated point 100 is not 1 to 99");
  // Coordinates up to the last line, and not one past it.
  std::vector<double> xy(4 * (lines + 1));
  EXPECT_EQ(tolvar_get_line_coordinates(d.get(), 1, lines - 1, xy.data()), 0);
  // An empty range starting right at the end is valid and may come with a null buffer. A start one
  // further on fails below even though its count is 0.
  EXPECT_EQ(tolvar_get_line_coordinates(d.get(), lines, 0, nullptr), 0);
  EXPECT_NE(tolvar_get_line_coordinates(d.get(), 1, lines, xy.data()), 0);
  EXPECT_EQ(std::string(tolvar_last_error()),
            std::to_string(lines) +
                " lines from line 1 run past the end: " + std::to_string(lines) + " lines");
  EXPECT_NE(tolvar_get_line_coordinates(d.get(), lines + 1, 0, xy.data()), 0);
  // Four times this count overflows a size_t, so the range has to be rejected by the number of
  // lines and not by a computed size.
  EXPECT_NE(tolvar_get_line_coordinates(d.get(), 0, SIZE_MAX, xy.data()), 0);
  EXPECT_NE(tolvar_get_line_coordinates(d.get(), 0, 1, nullptr), 0);
  // A count has no error value to return, so a null drawing and a kind beyond 15 both give 0.
  EXPECT_EQ(tolvar_count(nullptr, TOLVAR_LINE), 0u);
  EXPECT_EQ(tolvar_count(d.get(), 16), 0u);
  // A file of random bytes reads as what the reader makes of it.
  const std::string noise = "\x01\x02\xFF\xFE garbage\r\n\x80\x81";
  const Drawing n(tolvar_read_bytes(noise.data(), noise.size()));
  // Only the existence of a drawing is required; what the noise turns into is left open.
  EXPECT_NE(n, nullptr);
  // A text that is not UTF-8 writes nothing; a save into a folder that is
  // missing says so and leaves no file.
  tolvar_writer* w = tolvar_writer_new();
  // This byte announces a two-byte UTF-8 character, and the string ends before the second byte.
  EXPECT_NE(tolvar_write_text(w, 0, 0, "\xC3"), 0);
  EXPECT_STREQ(tolvar_last_error(), "the text is not UTF-8");
  // Kind 0 without its sizes would write texts of no size; 1 is the table's.
  EXPECT_NE(tolvar_set_text_kind(w, 0), 0);
  EXPECT_EQ(tolvar_set_text_kind(w, 1), 0);
  const std::string nowhere = Utf8(folder.File(u"no/such/folder/out.txt"));
  EXPECT_NE(tolvar_writer_save(w, nowhere.c_str()), 0);
  EXPECT_STREQ(tolvar_last_error(), "the folder does not exist");
  EXPECT_EQ(tolvar_writer_save(w, nullptr), -1);
  tolvar_writer_free(w);
  // Freeing null must do nothing, for writers and drawings alike.
  tolvar_writer_free(nullptr);
  tolvar_free(nullptr);
  // The number is written out so that changing the version means changing this line too. The next
  // check ties the library's answer to the header this test was compiled with.
  EXPECT_EQ(tolvar_version(), 10300);
  EXPECT_EQ(tolvar_version(), TOLVAR_HEADER_VERSION);
}

}  // namespace
