// The part of reading a line that needs nothing of the model: whether a line
// of ASCII is a segment (and its four numbers), holds nothing, or must be
// split and classified. The one-thread reader calls it on each line; the
// parallel reader on many lines at once, before the model sees them.
#pragma once

namespace jww {

enum class NumberLine {
  kSegment,  // four numbers: a line segment (or a dimension's line)
  kNothing,  // blanks alone, or numbers that are no segment
  kOther,    // anything else: split it and try every row
};

// A line that starts like a number, from its first unit that is no blank;
// `v` holds the four numbers of a segment. `end` has the reader's read-ahead
// after it: a short segment line is taken whole.
NumberLine ScanNumberLine(const char* p, const char* end, double (&v)[4]);
// The same, field after field: what taking a line whole must agree with.
NumberLine ScanNumberLineFieldByField(const char* p, const char* end, double (&v)[4]);
// The same with the whole-line path every x86-64 processor has, whichever
// ScanNumberLine uses; and whether it uses the one for AVX2 and BMI2.
NumberLine ScanNumberLineBaseline(const char* p, const char* end, double (&v)[4]);
bool WideSegmentScanInUse();
// Any line of ASCII; `end` has the reader's read-ahead after it.
NumberLine ScanAsciiLine(const char* p, const char* end, double (&v)[4]);

}  // namespace jww
