"""lengths, in Python: the total length of the lines and arcs of each layer.

A quantity take-off: the script reads the exchange file "JWC_TEMP.TXT"
beside it and adds up the length of every line (polylines included), arc and
circle by layer group and layer. It writes one text a layer, such as
"2-5 長さ 1234.56", in the host's current layer, text kind and font, in a
column just below the drawing's lower left, and prints the same table.
"""

import math
import sys

import tolvar


def arc_length(r, start, end, flatness, steps=720):
    """The length of an arc from start to end degrees (anticlockwise), of
    radius r across and r * flatness along its minor axis: summed over short
    chords, as an elliptic arc has no closed form."""
    sweep = (end - start) % 360.0 or 360.0
    if abs(flatness - 1.0) < 1e-12:
        return r * math.radians(sweep)
    total, px, py = 0.0, None, None
    for k in range(steps + 1):
        t = math.radians(start + sweep * k / steps)
        x, y = r * math.cos(t), r * flatness * math.sin(t)
        if px is not None:
            total += math.hypot(x - px, y - py)
        px, py = x, y
    return total


def lengths_by_layer(drawing):
    """{(layer group, layer): total length}, for the layers that have any."""
    totals = {}

    def add(record, length):
        key = (record.layer_group, record.layer)
        totals[key] = totals.get(key, 0.0) + length

    for line in drawing.lines:
        add(line, math.hypot(line.x2 - line.x1, line.y2 - line.y1))
    for circle in drawing.circles:
        add(circle, 2 * math.pi * circle.r)
    for arc in drawing.arcs:
        add(arc, arc_length(arc.r, arc.start, arc.end, arc.flatness))
    return totals


def number(value):
    """A length as the host shows one: two decimals at most, no trailing 0."""
    return ("%.2f" % value).rstrip("0").rstrip(".")


def lower_left(drawing):
    """The lowest left point the lines, circles, arcs, texts and points reach."""
    xs, ys = [], []
    for line in drawing.lines:
        xs += [line.x1, line.x2]
        ys += [line.y1, line.y2]
    for round_ in list(drawing.circles) + list(drawing.arcs):
        xs.append(round_.cx - round_.r)
        ys.append(round_.cy - round_.r)
    for thing in list(drawing.texts) + list(drawing.points):
        xs.append(thing.x)
        ys.append(thing.y)
    return min(xs), min(ys)


def main():
    path = tolvar.exchange_file()
    try:
        drawing = tolvar.read(path)
    except tolvar.Error as e:
        print("lengths: cannot read JWC_TEMP.TXT beside the script: %s" % e, file=sys.stderr)
        return 1
    totals = lengths_by_layer(drawing)
    writer = tolvar.Writer(drawing)
    if totals:
        current = drawing.current
        size = current.text_size
        writer.layer_group(current.layer_group).layer(current.layer)
        writer.font("")  # the current font
        if 1 <= current.text_kind <= 10:
            writer.text_kind(current.text_kind)
        else:  # the free kind, with its own sizes
            writer.text_size(size.char_width, size.char_height, size.char_depth, size.colour)
        left, bottom = lower_left(drawing)
        for row, (group, layer) in enumerate(sorted(totals)):
            text = "%X-%X 長さ %s" % (group, layer, number(totals[group, layer]))
            print(text)
            writer.text(left, bottom - 1.5 * size.char_height * (row + 1), text)
    try:
        writer.save(path)
    except tolvar.Error as e:
        print("lengths: cannot write JWC_TEMP.TXT: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
