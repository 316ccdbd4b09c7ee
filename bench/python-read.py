"""The Python package against its floors, on a generated drawing of about a
million entities (a benchmark: never run as a test).

1. tolvar.read against the C++ reader (bench_read_once, TJGdata::OpenTempFile
   timed inside its own process), interleaved, best of nine each: the model
   stays in the library, so the two should differ by the call alone (goal:
   at most 1.2 times).
2. Visiting every line's four coordinates from Python, best of three: by the
   sequence drawing.lines (a record made for each line) and by
   drawing.lines.coordinates() (one call for them all).
3. The same drawing as DXF through ezdxf (Debian's python3-ezdxf, when
   installed): ezdxf.readfile and the visit of every LINE's start and end.

    python3 python-read.py GENERATOR READ_ONCE WORKDIR [ENTITIES]
"""

import os
import subprocess
import sys
import time

import tolvar


def best(runs, f):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    generator, read_once, work = sys.argv[1:4]
    entities = int(sys.argv[4]) if len(sys.argv) > 4 else 1000000
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "drawing-%d.txt" % entities)
    subprocess.run([generator, "--encoding", "utf8", str(entities), path], check=True)
    size = os.path.getsize(path)
    print("-- a drawing of %d entities, %.1f MB (UTF-8)" % (entities, size / 1e6))

    # 1. The read, interleaved with the C++ reader's.
    cpp, py = [], []
    for _ in range(9):
        out = subprocess.run([read_once, path], check=True, capture_output=True, text=True).stdout
        cpp.append(float(out.split()[0]))
        start = time.perf_counter()
        drawing = tolvar.read(path)
        py.append(time.perf_counter() - start)
        drawing.close()
    ratio = min(py) / min(cpp)
    print("tolvar.read %.3f s, the C++ reader %.3f s: %.2f times (goal: at most 1.2)%s" %
          (min(py), min(cpp), ratio, "" if ratio <= 1.2 else "  ** over its goal"))

    # 2. Every line's coordinates, from Python.
    drawing = tolvar.read(path)
    lines = len(drawing.lines)

    def by_records():
        total = 0.0
        for line in drawing.lines:
            total += line.x1 + line.y1 + line.x2 + line.y2
        return total

    def by_coordinates():
        total = 0.0
        for x1, y1, x2, y2 in drawing.lines.coordinates():
            total += x1 + y1 + x2 + y2
        return total

    records = best(3, by_records)
    bulk = best(3, by_coordinates)
    print("visiting the four coordinates of %d lines: %.3f s by records (%.2f us a line), "
          "%.3f s by lines.coordinates() (%.2f us a line)" %
          (lines, records, 1e6 * records / lines, bulk, 1e6 * bulk / lines))

    # 3. ezdxf on the same drawing as DXF.
    try:
        import ezdxf
    except ImportError:
        print("ezdxf is not installed (python3-ezdxf): no comparison")
        return 0
    dxf = os.path.join(work, "drawing-%d.dxf" % entities)
    if not os.path.exists(dxf):
        doc = ezdxf.new()
        msp = doc.modelspace()
        for line in drawing.lines:
            msp.add_line((line.x1, line.y1), (line.x2, line.y2))
        for circle in drawing.circles:
            msp.add_circle((circle.cx, circle.cy), circle.r)
        for arc in drawing.arcs:
            msp.add_arc((arc.cx, arc.cy), arc.r, arc.start, arc.end)
        for text in drawing.texts:
            msp.add_text(text.text, dxfattribs={"insert": (text.x, text.y)})
        for point in drawing.points:
            msp.add_point((point.x, point.y))
        doc.saveas(dxf)
    print("-- the same drawing as DXF, %.1f MB" % (os.path.getsize(dxf) / 1e6))
    start = time.perf_counter()
    doc = ezdxf.readfile(dxf)
    read_dxf = time.perf_counter() - start

    def dxf_lines():
        total = 0.0
        for e in doc.modelspace().query("LINE"):
            s, t = e.dxf.start, e.dxf.end
            total += s.x + s.y + t.x + t.y
        return total

    visit_dxf = best(3, dxf_lines)
    print("ezdxf.readfile %.3f s (%.1f times tolvar.read); visiting its lines %.3f s "
          "(%.1f times tolvar's records, %.1f times lines.coordinates())" %
          (read_dxf, read_dxf / min(py), visit_dxf, visit_dxf / records, visit_dxf / bulk))
    return 0


if __name__ == "__main__":
    sys.exit(main())
