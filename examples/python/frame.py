"""frame, in Python: draws a rectangle around everything the host handed over.

The host writes its exchange file "JWC_TEMP.TXT" into this script's folder
and starts the script (through a batch file: see the guide). The script
reads the file, measures the extent of every entity in it, and writes back
the rectangle around that extent as one polyline, in the host's current
layer group, layer, colour, line type and width. When the script has ended,
the host reads the file back and adds what it holds. The C++ and C frames
do the same.
"""

import sys

import tolvar


def extent(drawing):
    """The box (left, bottom, right, top) around every entity, or None."""
    xs, ys = [], []

    def add(x, y):
        xs.append(x)
        ys.append(y)

    def add_round(cx, cy, r, flatness=1.0):
        # A circle, an arc or a circular solid lies within the box of its
        # whole circle, widened by the flatness ratio when that is above 1.
        reach = r * max(1.0, abs(flatness))
        add(cx - reach, cy - reach)
        add(cx + reach, cy + reach)

    for line in drawing.lines:
        add(line.x1, line.y1)
        add(line.x2, line.y2)
    for circle in drawing.circles:
        add_round(circle.cx, circle.cy, circle.r)
    for arc in drawing.arcs:
        add_round(arc.cx, arc.cy, arc.r, arc.flatness)
    for thing in list(drawing.texts) + list(drawing.points) + list(drawing.marks) + list(
            drawing.blocks):
        add(thing.x, thing.y)  # a text's place
    for dimension in drawing.dimensions:
        add(dimension.line.x1, dimension.line.y1)
        add(dimension.line.x2, dimension.line.y2)
        add(dimension.text.x, dimension.text.y)
    for solids in (drawing.solids2, drawing.solids3, drawing.solids4):
        for solid in solids:
            for x, y in solid.corners:
                add(x, y)
    for solids in (drawing.solid_sectors, drawing.solid_arcs, drawing.solid_rings,
                   drawing.solid_ring_arcs):
        for solid in solids:
            add_round(solid.cx, solid.cy, solid.r, solid.flatness)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def main():
    path = tolvar.exchange_file()
    try:
        drawing = tolvar.read(path)
    except tolvar.Error as e:
        print("frame: cannot read JWC_TEMP.TXT beside the script: %s" % e, file=sys.stderr)
        return 1
    box = extent(drawing)
    writer = tolvar.Writer(drawing)
    if box:
        left, bottom, right, top = box
        current = drawing.current
        writer.layer_group(current.layer_group).layer(current.layer)
        writer.colour(current.colour).line_type(current.line_type).width(current.width)
        writer.polyline([(left, bottom), (right, bottom), (right, top), (left, top),
                         (left, bottom)])
    # Nothing written saves "hq": the host then adds nothing.
    try:
        writer.save(path)
    except tolvar.Error as e:
        print("frame: cannot write JWC_TEMP.TXT: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
