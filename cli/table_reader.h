// Reading text columns: blanks, tabs, commas or semicolons between fields (one
// separator per file, found from its first line), # comments, an optional
// first line of names, and the missing marks (empty, NaN, ?, -, NA).
//
// Numbers are read with std::from_chars, exactly; a leading + is allowed, and
// with semicolons between fields a decimal comma is read as a point. A real
// 32767 in the data is kept one unit in the last place above it, so that the
// library, for which 32767 marks a missing point, still draws it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/columns.h"
#include "cli/options.h"

namespace lumaplot::cli {

enum class Separator { Blanks, Tab, Comma, Semicolon };

enum class FieldValue { Number, Missing, NotANumber };

// The fast path of ReadField: a plain decimal ("-12.375", no exponent, at
// most 19 digits forming a mantissa below 2^53, at most 22 after the point),
// converted exactly as std::from_chars converts it. False for anything else.
bool ReadPlainDecimal(const char* first, const char* last, Real& v);

// One field as a value: the number in *v (MissingValue for a missing mark).
FieldValue ReadField(std::string_view field, Separator sep, Real& v);

// The line without its comment and line end; empty when nothing is left.
std::string_view ContentOf(std::string_view line);

// The separator of a file from its first line of content.
Separator FindSeparator(std::string_view content);

// The fields of a line of content.
std::vector<std::string_view> SplitFields(std::string_view content, Separator sep);

// Whether a first line is a line of names: some field is neither a number
// nor a missing mark. The field of textColumn (from 1; 0 none), a column of
// labels, is left out: "apples 12" is the first row of a pie, not its names.
bool IsHeader(std::string_view content, Separator sep, int textColumn = 0);

// Which columns a file is read for.
struct ColumnRequest {
  ColumnChoice X;
  std::vector<int> Y;
  bool YDefaultsToFirst = false;  // pie, hist: one column
  bool XAsText = false;           // pie, bar: the X column holds the labels
  bool XUnused = false;           // hist: the X column only decides the default Y
  bool Stream = false;            // defaults: column 1 against the line number
};

// The X column of a line of `fields` fields: the one asked for, else column 1
// when there are two or more (0: row numbers).
int XColumnOf(const ColumnRequest& request, int fields);

// The X and Y columns of a first data line of `fields` fields, the defaults
// filled in; throws UserError (naming `where`) for a column the line lacks.
void ResolveColumns(const ColumnRequest& request, int fields, const std::string& where,
                    int& xColumn, std::vector<int>& yColumns);

// Parses the chosen fields of a line of content: X into *x (unless xColumn is
// 0 or the X column is text, then its text into *xText), the Y columns into
// y[0..]. False with the column (from 1) and a reason for the first field that
// cannot be used.
class RowReader {
 public:
  RowReader(Separator sep, int xColumn, const std::vector<int>& yColumns, bool xAsText);
  bool Read(std::string_view content, Real& x, std::string* xText, Real* y, int& badColumn,
            std::string& why) const;
  // The same for a raw line (comment and line end still on it) when every
  // field it needs is a plain decimal between plain separators: the common
  // case, in one pass. False for anything else, which Read then takes.
  bool ReadPlain(std::string_view line, Real& x, Real* y) const;
  // ReadPlain over whole lines at once: reads the lines from p on while each
  // is one ReadPlain takes, at most `room` of them, row n's X into out[0][n]
  // (none without an X column) and Y column j into out[1 + j][n], and widens
  // lo[.] and hi[.] (the same indices) to their values. Returns the rows read;
  // p is left at the first line not read. The lines end at `last`, which
  // follows a line end, and the 16 bytes after `last` may be read (and are not
  // used).
  std::size_t ScanPlainLines(const char*& p, const char* last, std::size_t room, Real* const* out,
                             Real* lo, Real* hi) const;
  int Width() const { return static_cast<int>(yColumns_.size()); }

 private:
  // Per field k (from 1) for ReadPlain: -1 unused, 0 X, j + 1 Y column j;
  // empty when a field feeds more than one column or X is text.
  std::vector<int> plainSlot_;
  // The fields plainSlot_ uses (from 1, rising) and their slots.
  std::vector<int> usedColumns_;
  std::vector<int> usedSlots_;
  Separator sep_;
  int xColumn_;
  std::vector<int> yColumns_;
  bool xAsText_;
  int lastColumn_ = 0;
  // The uses of field k (from 1) are useList_[useStart_[k] .. useStart_[k + 1]):
  // 0 the X column, j + 1 Y column j (a field may feed several).
  std::vector<int> useStart_;
  std::vector<int> useList_;
  int UseCount(int k) const {
    return useStart_[static_cast<std::size_t>(k) + 1] - useStart_[static_cast<std::size_t>(k)];
  }
};

// A file read into columns.
struct Table {
  std::string Name;                 // as messages name it: the path, or "standard input"
  std::vector<std::string> Header;  // names of the columns, when the file has a header
  int XColumn = 0;                  // 0: row numbers
  std::vector<int> YColumns;
  Column X;
  std::vector<Column> Y;
  std::vector<std::string> XText;  // the X column's texts, when it holds labels
  std::size_t Rows = 0;
  std::vector<std::int64_t> Lines;  // line of each row, when asked for: the checks after
                                    // reading name the line (pie, bar, spline)

  // The header's name of column c (from 1), or "".
  std::string NameOf(int c) const {
    return c >= 1 && static_cast<std::size_t>(c) <= Header.size() ? Header[c - 1] : "";
  }
};

// Reads path ("-": standard input). Throws UserError "FILE:LINE:COLUMN: why"
// for a file that cannot be read or a field that cannot be used.
Table ReadTable(const std::string& path, const ColumnRequest& request, bool keepLines);

}  // namespace lumaplot::cli
