/*
 * Turns a text file or standard input into a Table of number columns. ReadTable uses the first
 * line with content to settle the separator, a possible line of names and the columns, and builds
 * a RowReader that applies those choices to the rest. ParseRows pulls lines from an Input and
 * tries the quick ReadPlain before the general Read. A large regular file is parsed as two
 * stretches in parallel, each with its own Input and Rows, and joined in file order. Lines are
 * views into an Input's buffer, so one must be used up before the next is asked for.
 */
#include "cli/table_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace lumaplot::cli {
namespace {

// Files from this size on are read by two threads.
constexpr std::int64_t SplitFileBytes = std::int64_t{4} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only a is folded to lower case, so b must be given in lower case already. The folding covers
// ASCII letters and does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// Blanks has no single separator character; the space returned for it is a filler, since
// FieldWalker and ReadPlain handle that case on their own.
char SeparatorChar(Separator sep) {
  switch (sep) {
    case Separator::Tab:
      return '\t';
    case Separator::Comma:
      return ',';
    case Separator::Semicolon:
      return ';';
    case Separator::Blanks:
      break;
  }
  return ' ';
}

// Walks the fields of a line: runs of blanks between fields, or one
// separator character with blanks around the fields trimmed.
class FieldWalker {
 public:
  FieldWalker(std::string_view line, Separator sep) : line_(line), sep_(sep) {}

  // With blanks, empty fields cannot occur. With a separator character they can: "1,,3" gives "1",
  // "" and "3", and "1,2," ends with an empty third field, which later reads as missing.
  bool Next(std::string_view& field) {
    if (sep_ == Separator::Blanks) {
      while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
      if (pos_ >= line_.size()) return false;
      const std::size_t start = pos_;
      while (pos_ < line_.size() && !IsBlank(line_[pos_])) ++pos_;
      field = line_.substr(start, pos_ - start);
      return true;
    }
    // pos_ reaching the end of the line is not enough to stop on, because a trailing separator
    // still owes one empty field. done_ is set once the field after the last separator has been
    // handed out.
    if (done_) return false;
    const char sep = SeparatorChar(sep_);
    const std::size_t at = line_.find(sep, pos_);
    if (at == std::string_view::npos) {
      field = Trim(line_.substr(pos_));
      done_ = true;
    } else {
      field = Trim(line_.substr(pos_, at - pos_));
      pos_ = at + 1;
    }
    return true;
  }

 private:
  std::string_view line_;
  Separator sep_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

// Quotes a field for an error message, cut to 40 bytes so that a huge field does not flood the
// terminal.
std::string Shown(std::string_view field) {
  std::string s(field.substr(0, 40));
  if (field.size() > 40) s += "...";
  return "\"" + s + "\"";
}

// [SECTION] Reading a file in blocks

// The lines of a file, or of a byte range of it (read with pread, so that
// two readers can share the file), or of standard input.
class Input {
 public:
  explicit Input(const std::string& path) : path_(path) {
    if (path == "-") {
      fd_ = STDIN_FILENO;
    } else {
      do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      } while (fd_ < 0 && errno == EINTR);
      if (fd_ < 0) throw UserError(path + ": cannot open: " + std::strerror(errno));
      owned_ = true;
    }
    buffer_ = std::make_unique<char[]>(Capacity);
  }
  // Bytes from..to of the file another Input has open.
  Input(const Input& file, std::int64_t from, std::int64_t to)
      : path_(file.path_), fd_(file.fd_), offset_(from), end_offset_(to) {
    buffer_ = std::make_unique<char[]>(Capacity);
  }
  ~Input() {
    // An Input made over a byte range borrows the descriptor and leaves it open, so the Input that
    // opened the file must outlive it. Standard input is not closed either.
    if (owned_) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The size of a regular file, else -1.
  std::int64_t RegularFileSize() const {
    struct stat st {};
    // Pipes and terminals give -1, which falls below SplitFileBytes in ReadTable and so keeps them
    // to a single reader.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
  }

  // Reads only up to byte `to` from now on (a file split at `to`).
  void StopAt(std::int64_t to) { end_offset_ = to; }
  std::int64_t Offset() const { return offset_; }

  // The next line without its line end; false at the end of the input.
  bool NextLine(std::string_view& line) {
    // Looks for a line end among the unread bytes and refills until one turns up or the input
    // ends. The view handed out points into buffer_, and the next call may move those bytes.
    for (;;) {
      const char* start = buffer_.get() + begin_;
      const auto* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      if (nl != nullptr) {
        line = std::string_view(start, static_cast<std::size_t>(nl - start));
        begin_ = static_cast<std::size_t>(nl - buffer_.get()) + 1;
        return true;
      }
      if (eof_) {
        if (begin_ == end_) return false;
        line = std::string_view(start, end_ - begin_);  // a last line without a line end
        begin_ = end_;
        return true;
      }
      Fill();
    }
  }

  // Where the first line after byte `at` starts, or -1 when none does.
  std::int64_t LineStartAfter(std::int64_t at) const {
    // Uses its own chunk and pread, so neither buffer_ nor the reading position changes and a line
    // already handed out stays valid. If the newline is the file's last byte, the result equals
    // the file size, a case the caller has to check for.
    char chunk[4096];
    for (;;) {
      const ssize_t got = ::pread(fd_, chunk, sizeof chunk, at);
      // A read error also ends up as -1; ReadTable then does not split the file.
      if (got <= 0) return -1;
      if (const void* nl = std::memchr(chunk, '\n', static_cast<std::size_t>(got))) {
        return at + (static_cast<const char*>(nl) - chunk) + 1;
      }
      at += got;
    }
  }

 private:
  static constexpr std::size_t Capacity = std::size_t{1} << 20;

  void Fill() {
    // Moves the unfinished line to the front to make room behind it. This is the step that
    // invalidates views returned earlier by NextLine.
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    // Nothing is left to move out and the buffer is still full, so a single line fills all 1048576
    // bytes without a line end.
    if (end_ == Capacity) {
      throw UserError(path_ + ": a line longer than " + std::to_string(Capacity) + " bytes");
    }
    std::size_t want = Capacity - end_;
    // offset_ must not be past end_offset_ here, as a negative remainder would turn into a huge
    // size. ReadTable keeps to this by splitting only when the reader is still short of the middle
    // of the file.
    if (end_offset_ >= 0)
      want = static_cast<std::size_t>(
          std::min<std::int64_t>(static_cast<std::int64_t>(want), end_offset_ - offset_));
    ssize_t got = 0;
    // At the end of a byte range want is 0, so got stays 0 and is taken as the end of the input
    // below.
    if (want > 0) {
      do {
        // Standard input may be a pipe, which has no positions, so it is read in sequence.
        // Elsewhere pread takes an explicit offset and leaves the shared file position alone,
        // which lets two threads use one descriptor.
        got = fd_ == STDIN_FILENO && end_offset_ < 0
                  ? ::read(fd_, buffer_.get() + end_, want)
                  : ::pread(fd_, buffer_.get() + end_, want, offset_);
      } while (got < 0 && errno == EINTR);
    }
    if (got < 0) {
      throw UserError((path_ == "-" ? std::string("standard input") : path_) +
                      ": cannot read: " + std::strerror(errno));
    }
    if (got == 0) eof_ = true;
    end_ += static_cast<std::size_t>(got);
    offset_ += got;
  }

  std::string path_;
  int fd_ = -1;
  bool owned_ = false;
  std::int64_t offset_ = 0;
  std::int64_t end_offset_ = -1;  // -1: to the end
  std::unique_ptr<char[]> buffer_;
  // The unread bytes are buffer_[begin_, end_).
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
};

// The rows of one stretch of a file.
struct Rows {
  Column X;
  std::vector<Column> Y;
  std::vector<std::string> XText;
  std::vector<std::int64_t> Lines;
  std::size_t Count = 0;
  std::int64_t LinesSeen = 0;  // lines of the stretch, rows or not
  std::string Error;           // "LINE:COLUMN: why" with the stretch's line number
  std::int64_t ErrorLine = 0;
  int ErrorColumn = 0;
};

// Parses every line of `in` into rows until the end or the first field that
// cannot be used; `content` is the stretch's first line of content, if any.
void ParseRows(Input& in, const RowReader& reader, bool xText, bool keepLines,
               std::string_view content, std::int64_t lineNumber, Rows& rows) {
  // The caller must have sized rows.Y to the number of Y columns, since the pushes below index it
  // directly.
  std::vector<Real> y(static_cast<std::size_t>(reader.Width()));
  std::string text;
  std::string why;
  std::string_view line;
  // When X is the row number, nothing is stored per row; ReadTable sets the count at the end.
  const bool plainX = !rows.X.IsRowNumbers();
  for (;;) {
    Real x = 0;
    if (content.empty()) {
      if (!in.NextLine(line)) break;
      ++lineNumber;
      // ReadPlain may already have filled part of x and y when it gives up. That does no harm,
      // because Read then starts over from the beginning of the line.
      if (reader.ReadPlain(line, x, y.data())) {
        if (plainX) rows.X.Push(x);
        for (std::size_t j = 0; j < y.size(); ++j) rows.Y[j].Push(y[j]);
        if (keepLines) rows.Lines.push_back(lineNumber);
        ++rows.Count;
        continue;
      }
      content = ContentOf(line);
      // Blank lines and comments make no row but have been counted, so reported line numbers match
      // the file.
      if (content.empty()) continue;
    }
    int badColumn = 0;
    if (!reader.Read(content, x, xText ? &text : nullptr, y.data(), badColumn, why)) {
      rows.Error = why;
      rows.ErrorLine = lineNumber;
      rows.ErrorColumn = badColumn;
      break;
    }
    if (plainX) rows.X.Push(x);
    for (std::size_t j = 0; j < y.size(); ++j) rows.Y[j].Push(y[j]);
    if (xText) rows.XText.push_back(text);
    if (keepLines) rows.Lines.push_back(lineNumber);
    ++rows.Count;
    // An empty content makes the next turn fetch a new line; without this the same row would be
    // read forever.
    content = std::string_view();
  }
  // Includes the lineNumber passed in, so for the first stretch this is the count from the top of
  // the file, and ReadTable adds it to the second stretch's numbers.
  rows.LinesSeen = lineNumber;
}

}  // namespace

namespace {
// Powers of ten up to 1e22 are exact as doubles, and 1e23 is not. This is why ScanPlainDecimal
// refuses more than 22 digits after the point.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace

namespace {

// Reads a plain decimal at p ("-12.375": no sign but a minus, no exponent, at
// most 19 digits making a mantissa up to 2^53, at most 22 after the point).
// Returns where it ends, or nullptr when there is none there.
inline const char* ScanPlainDecimal(const char* p, const char* end, Real& v) {
  // For "-12.375" the digits give m = 12375 with fraction = 3, then 12375 / 1000 = 12.375 is
  // negated. The sign is applied last, so "-0" keeps its negative zero.
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t m = 0;
  int digits = 0;
  int fraction = 0;
  // A character below '0' becomes a huge unsigned value, so one comparison rejects both sides of
  // the digit range.
  while (p != end && static_cast<unsigned>(*p - '0') < 10) {
    m = m * 10 + static_cast<unsigned>(*p++ - '0');
    ++digits;
  }
  if (p != end && *p == '.') {
    ++p;
    while (p != end && static_cast<unsigned>(*p - '0') < 10) {
      m = m * 10 + static_cast<unsigned>(*p++ - '0');
      ++digits;
      ++fraction;
    }
  }
  // Anything else (an exponent, more digits than fit) is from_chars' work.
  if (digits == 0 || digits > 19 || m > (std::uint64_t{1} << 53) || fraction > 22) return nullptr;
  // m and 10^fraction are exact doubles, and one division rounds correctly:
  // the same double from_chars gives.
  v = static_cast<Real>(m);
  if (fraction != 0) v /= ExactPowersOfTen[fraction];
  if (negative) v = -v;
  return p;
}

// The whole of p..end must be the number: "12abc" scans as 12 but stops early and is refused.
inline bool PlainDecimal(const char* p, const char* end, Real& v) {
  return ScanPlainDecimal(p, end, v) == end;
}

}  // namespace

bool ReadPlainDecimal(const char* p, const char* end, Real& v) { return PlainDecimal(p, end, v); }

// [SECTION] Fields

namespace {

FieldValue ReadOtherField(std::string_view field, Separator sep, Real& v);

inline FieldValue Field(std::string_view field, Separator sep, Real& v) {
  if (PlainDecimal(field.data(), field.data() + field.size(), v)) {
    // A real number that happens to equal the missing mark is moved to the neighbouring double, so
    // that it is not taken for a gap.
    if (v == MissingValue) v = std::nextafter(MissingValue, 2 * MissingValue);
    return FieldValue::Number;
  }
  return ReadOtherField(field, sep, v);
}

// Missing marks, signs, exponents, decimal commas.
FieldValue ReadOtherField(std::string_view field, Separator sep, Real& v) {
  if (field.empty() || field == "?" || field == "-" || EqualsNoCase(field, "nan") ||
      EqualsNoCase(field, "na")) {
    v = MissingValue;
    return FieldValue::Missing;
  }
  const char* first = field.data();
  const char* last = field.data() + field.size();
  // from_chars does not accept a leading plus.
  if (*first == '+') ++first;
  char decimal[64];
  // A comma can only be a decimal comma when the fields are separated by semicolons. Fields of 64
  // bytes or more do not fit the copy and keep their comma, where from_chars stops, so they count
  // as not a number.
  if (sep == Separator::Semicolon && field.find(',') != std::string_view::npos &&
      field.size() < sizeof decimal) {
    // "1,5;2,25": a decimal comma.
    const auto n = static_cast<std::size_t>(last - first);
    std::memcpy(decimal, first, n);
    std::replace(decimal, decimal + n, ',', '.');
    first = decimal;
    last = decimal + n;
  }
  const auto [end, ec] = std::from_chars(first, last, v);
  // from_chars also reads words such as "inf", so the result must be finite as well as use up the
  // whole field.
  if (ec != std::errc() || end != last || first == last || !std::isfinite(v)) {
    return FieldValue::NotANumber;
  }
  if (v == MissingValue) v = std::nextafter(MissingValue, 2 * MissingValue);
  return FieldValue::Number;
}

}  // namespace

FieldValue ReadField(std::string_view field, Separator sep, Real& v) {
  return Field(field, sep, v);
}

std::string_view ContentOf(std::string_view line) {
  // Cuts the comment before trimming, so blanks in front of the '#' go too and a line with nothing
  // but a comment becomes empty.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) line.remove_suffix(1);
  // A byte-order mark at the start of a file.
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line;
}

// The order matters: "1,5;2,25" must be split at the semicolon, leaving the commas as decimal
// commas. ReadTable asks once, for the first line with content, and the answer holds for the whole
// input.
Separator FindSeparator(std::string_view content) {
  if (content.find(';') != std::string_view::npos) return Separator::Semicolon;
  if (content.find(',') != std::string_view::npos) return Separator::Comma;
  if (content.find('\t') != std::string_view::npos) return Separator::Tab;
  return Separator::Blanks;
}

std::vector<std::string_view> SplitFields(std::string_view content, Separator sep) {
  std::vector<std::string_view> fields;
  FieldWalker walk(content, sep);
  std::string_view f;
  while (walk.Next(f)) fields.push_back(f);
  return fields;
}

// One field that is neither a number nor a missing mark is enough: "1,abc" is a line of names,
// while "?,2" is data.
bool IsHeader(std::string_view content, Separator sep) {
  for (std::string_view f : SplitFields(content, sep)) {
    Real v = 0;
    if (ReadField(f, sep, v) == FieldValue::NotANumber) return true;
  }
  return false;
}

void ResolveColumns(const ColumnRequest& request, int fields, const std::string& where,
                    int& xColumn, std::vector<int>& yColumns) {
  if (request.X.Given) {
    xColumn = request.X.Column;
  } else {
    // Column 0 stands for no X column, and row numbers are used instead. A single column is
    // therefore plotted as Y unless X was asked for.
    xColumn = !request.Stream && fields >= 2 ? 1 : 0;
  }
  yColumns = request.Y;
  if (yColumns.empty()) {
    for (int c = 1; c <= fields; ++c) {
      if (c == xColumn) continue;
      yColumns.push_back(c);
      // Without a request for Y every column but X is plotted, or just the first such column in
      // these two cases.
      if (request.YDefaultsToFirst || request.Stream) break;
    }
  }
  const auto lacks = [&](int c, const char* option) {
    throw UserError(where + ": column " + std::to_string(c) + " is asked for (" + option +
                    "), but the first data line has " + std::to_string(fields) +
                    (fields == 1 ? " column" : " columns"));
  };
  if (xColumn > fields) lacks(xColumn, "--x");
  // Reached only with one column that was also asked for as X; a larger X column has been refused
  // just above.
  if (yColumns.empty()) {
    throw UserError(where + ": no column to plot: the first data line has " +
                    std::to_string(fields) + " column, taken as X (--x none plots it)");
  }
  for (int c : yColumns) {
    if (c > fields) lacks(c, "--y");
  }
}

RowReader::RowReader(Separator sep, int xColumn, const std::vector<int>& yColumns, bool xAsText)
    : sep_(sep), xColumn_(xColumn), yColumns_(yColumns), xAsText_(xAsText) {
  lastColumn_ = xColumn;
  for (int c : yColumns) lastColumn_ = std::max(lastColumn_, c);
  // For each column, the slots its value goes to: 0 for X and j + 1 for yColumns[j]. One column
  // may serve several slots.
  std::vector<std::vector<int>> uses(static_cast<std::size_t>(lastColumn_) + 1);
  if (xColumn > 0) uses[static_cast<std::size_t>(xColumn)].push_back(0);
  for (std::size_t j = 0; j < yColumns.size(); ++j) {
    uses[static_cast<std::size_t>(yColumns[j])].push_back(static_cast<int>(j) + 1);
  }
  bool single = !xAsText;
  for (const std::vector<int>& u : uses) single = single && u.size() <= 1;
  // plainSlot_ is filled only if no column has two uses and X is not text; left empty, it turns
  // ReadPlain off. X in column 1 and Y in column 3 give -1, 0, -1, 1.
  if (single) {
    for (const std::vector<int>& u : uses) plainSlot_.push_back(u.empty() ? -1 : u[0]);
  }
  // Flattens the lists: the slots of column k are useList_[useStart_[k]] up to useStart_[k + 1].
  // With X = 1 and Y = 2, 2, 3 useStart_ is 0, 0, 1, 3, 4 and useList_ is 0, 1, 2, 3.
  useStart_.push_back(0);
  for (const std::vector<int>& u : uses) {
    useList_.insert(useList_.end(), u.begin(), u.end());
    useStart_.push_back(static_cast<int>(useList_.size()));
  }
}

bool RowReader::Read(std::string_view content, Real& x, std::string* xText, Real* y, int& badColumn,
                     std::string& why) const {
  FieldWalker walk(content, sep_);
  std::string_view field;
  int k = 0;
  while (k < lastColumn_) {
    if (!walk.Next(field)) {
      badColumn = k + 1;
      // Names the first missing column that is really used. If columns 1 and 4 are wanted and the
      // line has two, the message speaks of column 4, not 3.
      for (int c = k + 1; c <= lastColumn_; ++c) {
        if (UseCount(c) != 0) {
          badColumn = c;
          break;
        }
      }
      why = "the line has " + std::to_string(k) + (k == 1 ? " column" : " columns") + ", column " +
            std::to_string(badColumn) + " is asked for";
      return false;
    }
    ++k;
    const int* use = useList_.data() + useStart_[static_cast<std::size_t>(k)];
    const int* useEnd = useList_.data() + useStart_[static_cast<std::size_t>(k) + 1];
    // Unused columns are not parsed, so they may hold any text.
    if (use == useEnd) continue;
    if (k == xColumn_ && xAsText_) {
      if (xText != nullptr) xText->assign(field);
      // A text X that is also plotted as Y has a second use and goes on to be parsed as a number.
      if (useEnd - use == 1) continue;
    }
    Real v = 0;
    if (Field(field, sep_, v) == FieldValue::NotANumber) {
      badColumn = k;
      why = Shown(field) + " is not a number (nor a missing mark: empty, NaN, ?, -, NA)";
      return false;
    }
    for (; use != useEnd; ++use) {
      if (*use == 0) {
        if (!xAsText_) x = v;
      } else {
        y[*use - 1] = v;
      }
    }
  }
  return true;
}

// Reads a line straight from its raw bytes, without ContentOf or FieldWalker. False means only
// that the line is not plain, not that it is wrong: comments, missing marks, exponents and short
// lines are left to Read.
bool RowReader::ReadPlain(std::string_view line, Real& x, Real* y) const {
  if (plainSlot_.empty()) return false;
  const char sep = SeparatorChar(sep_);
  const bool blanks = sep_ == Separator::Blanks;
  const char* p = line.data();
  const char* const end = p + line.size();
  for (int k = 1; k <= lastColumn_; ++k) {
    while (p != end && (*p == ' ' || *p == '\t')) ++p;
    if (k > 1 && !blanks) {
      if (p == end || *p != sep) return false;
      ++p;
      while (p != end && (*p == ' ' || *p == '\t')) ++p;
    }
    Real v = 0;
    p = ScanPlainDecimal(p, end, v);
    // Unused columns are scanned too, so a text column before the last wanted one sends the line
    // to Read.
    if (p == nullptr) return false;
    if (blanks) {
      if (p != end && *p != ' ' && *p != '\t') return false;
    } else {
      // Blanks may follow a field, then its separator or the end of the line.
      while (p != end && (*p == ' ' || *p == '\t')) ++p;
      if (p != end && *p != sep) return false;
    }
    const int slot = plainSlot_[static_cast<std::size_t>(k)];
    if (slot < 0) continue;
    if (v == MissingValue) v = std::nextafter(MissingValue, 2 * MissingValue);
    if (slot == 0) {
      x = v;
    } else {
      y[slot - 1] = v;
    }
  }
  return true;
}

// [SECTION] Files

Table ReadTable(const std::string& path, const ColumnRequest& request, bool keepLines) {
  Table t;
  t.Name = path == "-" ? "standard input" : path;
  Input in(path);
  std::string_view line;
  std::int64_t lineNumber = 0;
  std::string_view content;
  // The loop leaves content empty if the input ends first, because it stops at the first line that
  // has any.
  while (in.NextLine(line)) {
    ++lineNumber;
    content = ContentOf(line);
    if (!content.empty()) break;
  }
  if (content.empty()) throw UserError(t.Name + ": no data (only blank lines and comments)");
  const Separator sep = FindSeparator(content);
  if (IsHeader(content, sep)) {
    for (std::string_view f : SplitFields(content, sep)) t.Header.emplace_back(f);
    content = std::string_view();
    while (in.NextLine(line)) {
      ++lineNumber;
      content = ContentOf(line);
      if (!content.empty()) break;
    }
    if (content.empty()) throw UserError(t.Name + ": no data after the line of names");
  }
  // Columns are counted on the first data line, not on the line of names, whose fields may differ
  // in number.
  const int fields = static_cast<int>(SplitFields(content, sep).size());
  ResolveColumns(request, fields, t.Name, t.XColumn, t.YColumns);
  // Done after ResolveColumns, so the X column is still left out of the default Y columns but its
  // values are neither read nor checked.
  if (request.XUnused) t.XColumn = 0;
  const bool xAsText = request.XAsText && t.XColumn > 0;
  const RowReader reader(sep, t.XColumn, t.YColumns, xAsText);

  const auto start = [&](Rows& rows) {
    rows.Y.resize(t.YColumns.size());
    // With text as X, the numeric X is the row number and the text goes to XText.
    if (t.XColumn == 0 || xAsText) rows.X = Column::RowNumbers();
  };
  Rows first;
  start(first);
  // A large file is read by two threads, one half each, split at a line end.
  Rows second;
  std::thread secondHalf;
  const std::int64_t size = in.RegularFileSize();
  // The first reader has already buffered some of the file. The split must lie beyond that, or
  // StopAt would come too late.
  if (size >= SplitFileBytes && std::thread::hardware_concurrency() >= 2 &&
      in.Offset() < size / 2) {
    const std::int64_t split = in.LineStartAfter(size / 2);
    // A split equal to the size would leave the second half empty.
    if (split > 0 && split < size) {
      in.StopAt(split);
      start(second);
      secondHalf = std::thread([&, split, size] {
        // Only the descriptor and path are shared; the second reader has its own buffer and offset
        // and writes to its own Rows. It counts lines from 0, since the length of the first half
        // is not known yet.
        Input half(in, split, size);
        ParseRows(half, reader, xAsText, keepLines, std::string_view(), 0, second);
      });
    }
  }
  // content still points into the buffer of in, so the first data line is parsed before any
  // further line is fetched.
  ParseRows(in, reader, xAsText, keepLines, content, lineNumber, first);
  if (secondHalf.joinable()) secondHalf.join();

  const auto fail = [&](const Rows& rows, std::int64_t lineOffset) {
    throw UserError(t.Name + ":" + std::to_string(rows.ErrorLine + lineOffset) + ":" +
                    std::to_string(rows.ErrorColumn) + ": " + rows.Error);
  };
  if (!first.Error.empty()) fail(first, 0);
  if (!second.Error.empty()) fail(second, first.LinesSeen);
  t.X = std::move(first.X);
  t.Y = std::move(first.Y);
  t.XText = std::move(first.XText);
  t.Lines = std::move(first.Lines);
  t.Rows = first.Count + second.Count;
  if (second.Count > 0) {
    // Row numbers have nothing to append; their count is set for the joined table below.
    if (!t.X.IsRowNumbers()) t.X.Append(std::move(second.X));
    for (std::size_t j = 0; j < t.Y.size(); ++j) t.Y[j].Append(std::move(second.Y[j]));
    for (std::string& s : second.XText) t.XText.push_back(std::move(s));
    for (std::int64_t l : second.Lines) t.Lines.push_back(l + first.LinesSeen);
  }
  if (t.Rows > static_cast<std::size_t>(INT32_MAX)) {
    throw UserError(t.Name + ": more rows than the library can count (2147483647)");
  }
  if (t.X.IsRowNumbers()) t.X.SetRowCount(t.Rows);
  return t;
}

}  // namespace lumaplot::cli
