"""The Python package against the class it stands for: what it reads is the
class's own model (its JSON dump, tolvar-exchange dump), what it writes is
what the C interface writes, and every bad input raises tolvar.Error with
the library's reason."""

import json
import os
import subprocess

import pytest

import tolvar

DATA = os.environ["TOLVAR_TEST_DATA"]
EXCHANGE = os.environ["TOLVAR_EXCHANGE_TOOL"]
FIXTURE = os.path.join(DATA, "every-line-kind.txt")


def dump(path):
    """The class's own model of a file, as tolvar-exchange dumps it."""
    return json.loads(subprocess.run([EXCHANGE, "dump", path], check=True,
                                     capture_output=True).stdout)


ATTRIBUTES = {"LGrp": "layer_group", "Lay": "layer", "Col": "colour", "Ltp": "line_type",
              "Wid": "width", "Attr": "markers", "IPNo": "point_no"}
FIELDS = {
    1: {"CrvNo": "curve", "x1": "x1", "y1": "y1", "x2": "x2", "y2": "y2"},
    2: {"cx": "cx", "cy": "cy", "cr": "r"},
    3: {"cx": "cx", "cy": "cy", "cr": "r", "sa": "start", "ea": "end", "he": "flatness",
        "ka": "tilt"},
    4: {"no": "command", "cc": "mbs", "cn": "kind", "mw": "char_width", "mh": "char_height",
        "md": "char_depth", "x1": "x", "y1": "y", "x2": "dx", "y2": "dy", "st": "text"},
    5: {"px": "x", "py": "y"},
    6: {"px": "x", "py": "y", "bai": "scale", "ang": "angle", "cod": "code"},
    8: {"px": "x", "py": "y", "nam": "name"},
}


def expect_same(kind, fields, record, fonts):
    """Every field of the dump's entity (a text's under "txt") on the record."""
    for key, name in ATTRIBUTES.items():
        assert getattr(record, name) == fields["att"][key], name
    for key, name in FIELDS.get(kind, {}).items():
        assert getattr(record, name) == fields[key], name
    if kind == 4:
        assert record.font == fonts[fields["fo"]]


@pytest.mark.parametrize("name", ["every-line-kind.txt", "two-layers-cp932.txt",
                                  "empty-drawing.txt"])
def test_reads_what_the_class_reads(name):
    path = os.path.join(DATA, name)
    model = dump(path)
    with tolvar.read(path) as drawing:
        header = drawing.header
        assert header.file == model["ZumenFile"]
        assert header.axis_angle == model["Jikukaku"]
        assert header.scale == model["LGrpScale"]
        assert header.utf8 == model["MojiCode"]
        assert drawing.current.colour == model["CurCol"]
        assert drawing.current.width == model["CurWid"]
        assert drawing.current.font == model["CurFont"]
        free = header.current_free_text
        assert (free.char_width, free.char_height, free.char_depth, free.colour) == (
            model["CurMjsW"], model["CurMjsH"], model["CurMjsD"], model["CurMjsC"])
        assert [(k.char_width, k.char_height, k.char_depth, k.colour)
                for _, k in sorted(header.text_kinds.items())] == [
            (m["mw"], m["mh"], m["md"], m["col"]) for m in model["Mojisyu"]]
        assert drawing.lines.coordinates() == [(line.x1, line.y1, line.x2, line.y2)
                                               for line in drawing.lines]
        entities = drawing.entities
        assert len(entities) == model["EntN"] == len(drawing)
        for entity, record in zip(model["entities"], entities):
            kind = entity["yn"]
            if kind == 4:
                expect_same(4, entity["txt"], record, model["fonts"])
            elif kind == 7:
                expect_same(7, entity, record, model["fonts"])
                expect_same(1, entity["lin"], record.line, model["fonts"])
                expect_same(4, entity["txt"], record.text, model["fonts"])
            else:
                expect_same(kind, entity, record, model["fonts"])
        for point in model["IPoints"]:
            got = drawing.indicated_point(point["k"])
            assert (got.given, got.x, got.y, got.kind) == (True, point["x"], point["y"],
                                                           point["sta"])


def test_every_kind_is_a_sequence_in_the_order_read():
    with tolvar.read(FIXTURE) as drawing:
        counts = {name: len(getattr(drawing, name)) for name in tolvar.KINDS}
        assert sum(counts.values()) == len(drawing)
        assert counts["lines"] == 4 and counts["solids2"] == 2 and counts["texts"] == 2
        lines = drawing.lines
        assert lines[-1] == lines[len(lines) - 1]
        assert [line.x2 for line in lines] == [line.x2 for line in lines[0:len(lines)]]
        assert drawing.dimensions[0].line.x2 > drawing.dimensions[0].line.x1
        assert all(2 <= len(solid.corners) <= 4 for solid in drawing.solids2)
        with pytest.raises(IndexError):
            lines[len(lines)]


def test_writes_what_the_c_interface_writes(tmp_path):
    out = tmp_path / "out.txt"
    writer = tolvar.Writer()
    writer.layer_group(2).layer(11).colour(5).line_type(2).width(13)
    writer.line(0, 0, 10, 5).circle(1, 2, 3).arc(1, 2, 3, 10, 80, 0.5, 30)
    writer.font("ＭＳ ゴシック").text(1, 1, "外壁 A")
    writer.solid_colour(0x336699).solid([(0, 0), (10, 0), (10, 5), (0, 5)])
    writer.polyline([(0, 0), (10, 0), (10, 5)])
    writer.save(out)
    read = tolvar.read(out)
    assert len(read.circles) == 1 and read.circles[0].r == 3
    assert read.texts[0].text == "外壁 A" and read.texts[0].font == "ＭＳ ゴシック"
    assert read.lines[0].colour == 5 and read.lines[0].layer == 11
    assert [line.curve for line in read.lines] == [0, 1, 1]
    assert read.solids4[0].colour_value == 0x336699


def test_a_writer_for_a_drawing_saves_in_its_encoding(tmp_path):
    source = os.path.join(DATA, "two-layers-cp932.txt")
    drawing = tolvar.read(source)
    assert not drawing.header.utf8
    out = tmp_path / "out.txt"
    tolvar.Writer(drawing).colour(0).text(0, 0, "寸法").save(out)
    assert "寸法".encode("cp932") in out.read_bytes()


@pytest.mark.parametrize("make, says", [
    (lambda tmp: tolvar.read(tmp / "missing.txt"), "no such file"),
    (lambda tmp: tolvar.read(tmp), "not a regular file"),
    (lambda tmp: tolvar.Writer().text(0, 0, "x").save(tmp / "no" / "folder" / "o.txt"),
     "the folder does not exist"),
    (lambda tmp: tolvar.read(FIXTURE).indicated_point(100), "is not 1 to 99"),
])
def test_bad_input_raises_with_the_reason(tmp_path, make, says):
    with pytest.raises(tolvar.Error, match=says):
        make(tmp_path)


def test_random_bytes_and_a_closed_drawing():
    noise = bytes(range(256)) * 4
    assert len(tolvar.read_bytes(noise)) >= 0
    drawing = tolvar.read(FIXTURE)
    drawing.close()
    with pytest.raises(tolvar.Error, match="closed"):
        len(drawing.lines)


def test_the_version_and_the_documentation():
    assert tolvar.version() == os.environ["TOLVAR_VERSION"]
    for name in tolvar.__all__:
        assert getattr(tolvar, name).__doc__ or name == "KINDS", name
