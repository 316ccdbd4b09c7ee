// The exchange reader beside readers of two other drawing formats, on the
// same generated drawing written three ways: the exchange file (UTF-8), an
// OBJ file read by tinyobjloader and a DXF file read by dxflib (Debian's
// libtinyobjloader-dev and libdxflib-dev). Every reader builds a model in
// memory: ours the TJGdata model, tinyobjloader its vertex and line arrays,
// dxflib the data of each LINE, CIRCLE, ARC and TEXT stored in vectors.
// Interleaved runs, best and median of each; the peers' times against our
// reader with the default threads and with one, per file and per entity.
// No goal is set for the peers: their figures are context.
//   bench_peers [ENTITIES...]   (default 100000 1000000 4000000)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <tiny_obj_loader.h>

#include "common/TextFile.h"
#include "exchange/JwwGaibu.h"
#include "platform/Encoding.h"
#include "support/exchange-views/ExchangeGenerator.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what, const fs::path& path) {
  std::fprintf(stderr, "bench_peers: %s %s\n", what, path.c_str());
  std::exit(1);
}

// A file written through a buffer of a megabyte, numbers in their shortest
// round-trip form.
class TextOut {
 public:
  explicit TextOut(const fs::path& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) Fail("cannot write", path);
  }
  ~TextOut() {
    Flush();
    if (std::fclose(file_) != 0) Fail("cannot write", path_);
  }
  TextOut& operator<<(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= (1u << 20)) Flush();
    return *this;
  }
  TextOut& operator<<(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }
  TextOut& operator<<(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

 private:
  void Flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      Fail("cannot write", path_);
    buffer_.clear();
  }
  fs::path path_;
  std::FILE* file_;
  std::string buffer_;
};

// A point on a curve, rounded to 0.001 as the generator's coordinates are.
double Rounded(double v) {
  return std::round(v * 1000) / 1000;
}

// The drawing as OBJ, in drawing order: each line segment (single or of a
// curve) two vertices and an "l" element; each circle a closed polyline of 8
// segments, each arc a polyline of 4. Every other kind has no counterpart in
// OBJ and is left out. Returns the number of entities written.
std::int64_t WriteObj(const TJGdata& jg, const fs::path& path) {
  TextOut out(path);
  std::int64_t vertices = 0, entities = 0;
  auto polyline = [&](double cx, double cy, double r, double start, double sweep, int segments) {
    const bool closed = sweep >= 360;
    const int points = closed ? segments : segments + 1;
    for (int k = 0; k < points; ++k) {
      const double a = (start + sweep * k / segments) * std::numbers::pi / 180;
      out << "v " << Rounded(cx + r * std::cos(a)) << " " << Rounded(cy + r * std::sin(a))
          << " 0\n";
    }
    out << "l";
    for (int k = 0; k < points; ++k) out << " " << vertices + 1 + k;
    if (closed) out << " " << vertices + 1;
    out << "\n";
    vertices += points;
  };
  for (int i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo at = jg.EntNo[i];
    if (at.yn == kKindLine) {
      const TJwwEntLine& l = jg.EntLine[at.no];
      out << "v " << l.x1 << " " << l.y1 << " 0\nv " << l.x2 << " " << l.y2 << " 0\nl "
          << vertices + 1 << " " << vertices + 2 << "\n";
      vertices += 2;
    } else if (at.yn == kKindCircle) {
      const TJwwEntCircle& c = jg.EntCirc[at.no];
      polyline(c.cx, c.cy, c.cr, 0, 360, 8);
    } else if (at.yn == kKindArc) {
      const TJwwEntArc& a = jg.EntArc[at.no];
      double sweep = std::fmod(a.ea - a.sa, 360.0);
      if (sweep <= 0) sweep += 360;
      polyline(a.cx, a.cy, a.cr, a.sa, std::min(sweep, 359.0), 4);
    } else {
      continue;
    }
    ++entities;
  }
  return entities;
}

// The drawing as DXF (CR LF, as the CAD programs on Windows write it): a
// header that names the version (AC1021, whose strings are UTF-8), then an
// ENTITIES section in drawing order of each line segment as a LINE, circle
// as a CIRCLE, arc as an ARC (circular: the generator's arcs are) and text
// as a TEXT, each with its layer ("group-layer") and colour. Points, marks,
// dimensions, blocks and solids are left out. Returns the number of entities
// written.
std::int64_t WriteDxf(const TJGdata& jg, const fs::path& path) {
  TextOut out(path);
  out << "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1021\r\n"
         "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  auto begin = [&](const char* kind, const TJwwEntAttr& att) {
    const std::int64_t colour = att.Col >= 1 && att.Col <= 255 ? att.Col : 256;
    out << "  0\r\n"
        << kind << "\r\n  8\r\n"
        << std::int64_t{att.LGrp} << "-" << std::int64_t{att.Lay} << "\r\n 62\r\n"
        << colour << "\r\n";
  };
  std::int64_t entities = 0;
  for (int i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo at = jg.EntNo[i];
    if (at.yn == kKindLine) {
      const TJwwEntLine& l = jg.EntLine[at.no];
      begin("LINE", l.att);
      out << " 10\r\n"
          << l.x1 << "\r\n 20\r\n"
          << l.y1 << "\r\n 11\r\n"
          << l.x2 << "\r\n 21\r\n"
          << l.y2 << "\r\n";
    } else if (at.yn == kKindCircle) {
      const TJwwEntCircle& c = jg.EntCirc[at.no];
      begin("CIRCLE", c.att);
      out << " 10\r\n" << c.cx << "\r\n 20\r\n" << c.cy << "\r\n 40\r\n" << c.cr << "\r\n";
    } else if (at.yn == kKindArc) {
      const TJwwEntArc& a = jg.EntArc[at.no];
      begin("ARC", a.att);
      out << " 10\r\n"
          << a.cx << "\r\n 20\r\n"
          << a.cy << "\r\n 40\r\n"
          << a.cr << "\r\n 50\r\n"
          << a.sa << "\r\n 51\r\n"
          << a.ea << "\r\n";
    } else if (at.yn == kKindText) {
      const TJwwEntText& t = jg.EntText[at.no];
      const double height = t.cn >= 1 && t.cn <= 10 ? jg.Mojisyu[t.cn].mh : t.mh;
      begin("TEXT", t.att);
      out << " 10\r\n"
          << t.x1 << "\r\n 20\r\n"
          << t.y1 << "\r\n 40\r\n"
          << height << "\r\n  1\r\n"
          << platform::Utf16ToUtf8(t.st) << "\r\n";
      const double angle = Rounded(std::atan2(t.y2, t.x2) * 180 / std::numbers::pi);
      if (angle != 0) out << " 50\r\n" << angle << "\r\n";
    } else {
      continue;
    }
    ++entities;
  }
  out << "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return entities;
}

// dxflib's side of the model: the data of every entity it reports.
struct DxfModel : DL_CreationAdapter {
  std::vector<DL_LineData> lines;
  std::vector<DL_CircleData> circles;
  std::vector<DL_ArcData> arcs;
  std::vector<DL_TextData> texts;
  void addLine(const DL_LineData& d) override { lines.push_back(d); }
  void addCircle(const DL_CircleData& d) override { circles.push_back(d); }
  void addArc(const DL_ArcData& d) override { arcs.push_back(d); }
  void addText(const DL_TextData& d) override { texts.push_back(d); }
  std::int64_t Entities() const {
    return static_cast<std::int64_t>(lines.size() + circles.size() + arcs.size() + texts.size());
  }
};

struct Drawing {
  fs::path exchange, obj, dxf;
  std::int64_t entities = 0, objEntities = 0, dxfEntities = 0, objLineElements = 0;
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Check(bool ok, const char* what, const fs::path& path) {
  if (!ok) Fail(what, path);
}

// Each reader once, into a fresh model that is dropped after the clock stops;
// each checks that its model holds the whole drawing.
double TimeOurs(const Drawing& d, int threads) {
  const auto start = std::chrono::steady_clock::now();
  auto jg = std::make_unique<TJGdata>();
  jg->SetReadThreads(threads);
  const bool read = jg->OpenTempFile(d.exchange.u16string());
  const double t = Seconds(start);
  Check(read && jg->EntN == d.entities, "our reader misread", d.exchange);
  return t;
}

double TimeTinyObj(const Drawing& d) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = false;
  config.vertex_color = false;
  const auto start = std::chrono::steady_clock::now();
  auto reader = std::make_unique<tinyobj::ObjReader>();
  const bool read = reader->ParseFromFile(d.obj.string(), config);
  const double t = Seconds(start);
  Check(read && reader->GetShapes().size() == 1 &&
            static_cast<std::int64_t>(reader->GetShapes()[0].lines.num_line_vertices.size()) ==
                d.objLineElements,
        "tinyobjloader misread", d.obj);
  return t;
}

double TimeDxflib(const Drawing& d) {
  const auto start = std::chrono::steady_clock::now();
  auto model = std::make_unique<DxfModel>();
  DL_Dxf dxf;
  const bool read = dxf.in(d.dxf.string(), model.get());
  const double t = Seconds(start);
  Check(read && model->Entities() == d.dxfEntities, "dxflib misread", d.dxf);
  return t;
}

// The three files of one generated drawing of about `n` entities.
Drawing WriteDrawing(const fs::path& folder, std::int64_t n) {
  const std::string stem = std::to_string(n);
  Drawing d{folder / (stem + ".txt"), folder / (stem + ".obj"), folder / (stem + ".dxf")};
  {
    GeneratedExchange generated = GenerateExchange(n);
    d.entities = generated.entities;
    const std::string bytes = EncodeLines(generated.lines, TextEncoding::Utf8);
    generated = {};
    TextOut(d.exchange) << bytes;
  }
  TJGdata jg;
  Check(jg.OpenTempFile(d.exchange.u16string()) && jg.EntN == d.entities, "cannot read",
        d.exchange);
  d.objEntities = WriteObj(jg, d.obj);
  d.objLineElements = d.objEntities;
  d.dxfEntities = WriteDxf(jg, d.dxf);
  return d;
}

struct Times {
  std::vector<double> runs;
  double Best() const { return *std::min_element(runs.begin(), runs.end()); }
  double Median() const {
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

void PrintFile(const char* name, const fs::path& path, std::int64_t entities, const char* what) {
  const double bytes = static_cast<double>(fs::file_size(path));
  std::printf("  %-9s %7.1f MB  %8lld entities  %5.1f B/entity  (%s)\n", name, bytes / 1e6,
              static_cast<long long>(entities), bytes / static_cast<double>(entities), what);
}

void PrintTime(const char* name, const Times& t, std::int64_t entities) {
  std::printf("  %-27s %8.4f s best, %8.4f median  %7.1f ns/entity best;  runs:", name, t.Best(),
              t.Median(), 1e9 * t.Best() / static_cast<double>(entities));
  for (double r : t.runs) std::printf(" %.4f", r);
  std::printf("\n");
}

// A peer against one of ours: the time of the whole file, and the time per
// entity (each file holds its own number of them).
void PrintRatio(const char* peer, const char* ours, const Times& p, std::int64_t peerEntities,
                const Times& o, std::int64_t ourEntities) {
  const double perEntity = static_cast<double>(ourEntities) / static_cast<double>(peerEntities);
  std::printf("  %-15s / %-13s %6.1f best, %6.1f median;  per entity %6.1f best, %6.1f median\n",
              peer, ours, p.Best() / o.Best(), p.Median() / o.Median(),
              perEntity * p.Best() / o.Best(), perEntity * p.Median() / o.Median());
}

void Measure(const fs::path& folder, std::int64_t n) {
  const Drawing d = WriteDrawing(folder, n);
  std::printf("-- about %lld entities\n", static_cast<long long>(n));
  PrintFile("exchange", d.exchange, d.entities, "UTF-8, every entity");
  PrintFile("OBJ", d.obj, d.objEntities,
            "lines; circles and arcs as polylines of 8 and 4 segments; the rest left out");
  PrintFile("DXF", d.dxf, d.dxfEntities, "LINE, CIRCLE, ARC, TEXT; the rest left out");

  const int runs = n <= 100'000 ? 9 : n <= 1'000'000 ? 5 : 3;
  Times ours, oursOne, tinyObj, dxflib;
  // A first run of each, not counted, brings every file into the page cache.
  TimeOurs(d, 0);
  TimeTinyObj(d);
  TimeDxflib(d);
  for (int run = 0; run < runs; ++run) {
    ours.runs.push_back(TimeOurs(d, 0));
    oursOne.runs.push_back(TimeOurs(d, 1));
    tinyObj.runs.push_back(TimeTinyObj(d));
    dxflib.runs.push_back(TimeDxflib(d));
  }
  PrintTime("ours, default threads", ours, d.entities);
  PrintTime("ours, one thread", oursOne, d.entities);
  PrintTime("tinyobjloader (OBJ)", tinyObj, d.objEntities);
  PrintTime("dxflib (DXF)", dxflib, d.dxfEntities);
  PrintRatio("tinyobjloader", "ours default", tinyObj, d.objEntities, ours, d.entities);
  PrintRatio("tinyobjloader", "ours 1 thread", tinyObj, d.objEntities, oursOne, d.entities);
  PrintRatio("dxflib", "ours default", dxflib, d.dxfEntities, ours, d.entities);
  PrintRatio("dxflib", "ours 1 thread", dxflib, d.dxfEntities, oursOne, d.entities);
  fs::remove(d.exchange), fs::remove(d.obj), fs::remove(d.dxf);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int64_t> sizes;
  for (int k = 1; k < argc; ++k) sizes.push_back(std::atoll(argv[k]));
  if (sizes.empty()) sizes = {100'000, 1'000'000, 4'000'000};
  const fs::path folder = fs::temp_directory_path() / "tolvar-bench-peers";
  fs::create_directories(folder);
  std::printf(
      "The exchange reader beside tinyobjloader and dxflib on the same drawing (peer time / "
      "ours: above 1 is slower than ours). No goal is set for the peers: they are context.\n");
  for (std::int64_t n : sizes) {
    Measure(folder, n);
    std::fflush(stdout);
  }
  fs::remove_all(folder);
  return 0;
}
