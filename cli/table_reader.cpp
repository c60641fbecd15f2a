#include "cli/table_reader.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <thread>

namespace lumaplot::cli {
namespace {

// A large file is read by several threads, each a stretch of at least this
// many bytes, at most this many threads.
constexpr std::int64_t MinStretchBytes = std::int64_t{2} << 20;
constexpr int MaxReaders = 4;
// The threads take pieces of the file in turn, this many a thread, so that a
// thread the system holds back leaves less for the others to wait for.
constexpr int PiecesPerReader = 4;

// Lines with more fields read than this are left to the general reader.
constexpr int MaxPlainFields = 64;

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
    buffer_ = NewBuffer();
  }
  // Bytes from..to of the file another Input has open.
  Input(const Input& file, std::int64_t from, std::int64_t to)
      : path_(file.path_), fd_(file.fd_), offset_(from), end_offset_(to) {
    buffer_ = NewBuffer();
  }
  ~Input() {
    if (owned_) ::close(fd_);
  }
  // Bytes from..to of the same file from now on, in the same buffer.
  void Restart(std::int64_t from, std::int64_t to) {
    offset_ = from;
    end_offset_ = to;
    begin_ = end_ = 0;
    eof_ = false;
  }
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

  // The whole lines buffered from the current position on, reading more
  // when none is whole: [first, last) ends with a line end (given to a last
  // line that has none), and the 16 bytes after `last` may be read. False at
  // the end of the input. Consume(p) then says where reading goes on.
  bool NextLines(const char*& first, const char*& last) {
    for (;;) {
      char* start = buffer_.get() + begin_;
      if (begin_ < end_) {
        if (const void* nl = ::memrchr(start, '\n', end_ - begin_)) {
          first = start;
          last = static_cast<const char*>(nl) + 1;
          return true;
        }
        if (eof_) {
          buffer_[end_++] = '\n';  // the padding has room for it
          first = start;
          last = buffer_.get() + end_;
          return true;
        }
      } else if (eof_) {
        return false;
      }
      Fill();
    }
  }
  void Consume(const char* p) { begin_ = static_cast<std::size_t>(p - buffer_.get()); }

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
  static constexpr std::size_t Capacity = std::size_t{1} << 20;  // the longest line
  // Reads take this much at a time, so that the part of the buffer in use
  // stays in the processor's cache: a longer line takes more of the buffer.
  static constexpr std::size_t Piece = std::size_t{256} << 10;
  static constexpr std::size_t Padding = 64;  // NextLines' line end and the bytes after it

  static std::unique_ptr<char[]> NewBuffer() {
    auto b = std::make_unique_for_overwrite<char[]>(Capacity + Padding);
    std::memset(b.get() + Capacity, 0, Padding);
    return b;
  }

  void Fill() {
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ == Capacity) {
      throw UserError(path_ + ": a line longer than " + std::to_string(Capacity) + " bytes");
    }
    std::size_t want = std::min(Capacity - end_, std::max(Piece, end_));
    if (end_offset_ >= 0)
      want = static_cast<std::size_t>(
          std::min<std::int64_t>(static_cast<std::int64_t>(want), end_offset_ - offset_));
    ssize_t got = 0;
    if (want > 0) {
      do {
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

// The same, eight digits at a time, where the 16 bytes after p are readable
// (a reader's buffer): the common short decimals without a loop per digit.
constexpr std::uint64_t EveryByte = 0x0101010101010101;

[[gnu::always_inline]] inline std::uint64_t Load8(const char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// How many of the 8 bytes of w (the first in its lowest byte) are digits
// before the first one that is not (0..8).
[[gnu::always_inline]] inline int LeadingDigits(std::uint64_t w) {
  const std::uint64_t d = w ^ (0x30 * EveryByte);  // a digit's byte becomes 0..9
  // A byte is no digit when its high nibble is set or its low one exceeds 9
  // (adding 6 carries into bit 4; never into the next byte).
  const std::uint64_t no =
      (d & (0xF0 * EveryByte)) | (((d & (0x0F * EveryByte)) + 6 * EveryByte) & (0x10 * EveryByte));
  return no == 0 ? 8 : std::countr_zero(no) >> 3;
}

// The number the first k (1..7) digits of w spell. Shifted up, they are the
// last k of eight digits, the first 8 - k of them zeros; then pairs, fours and
// the eight are summed with one multiplication each.
[[gnu::always_inline]] inline std::uint64_t DigitsValue(std::uint64_t w, int k) {
  std::uint64_t x = (w ^ (0x30 * EveryByte)) << (8 * (8 - k));
  x = x * 10 + (x >> 8);  // byte 2i + 1: digits 2i, 2i + 1 as a number
  x = (((x & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
       (((x >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
      32;
  return x & 0xFFFFFFFF;
}

constexpr std::uint64_t IntegerPowersOfTen[] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};

// ScanPlainDecimal's result, from fewer steps: runs of at most 7 digits
// before and after the point (at most 14 in all, so the mantissa is exact and
// below 2^53) are read whole; longer ones go to ScanPlainDecimal.
[[gnu::always_inline]] inline const char* ScanPlainDecimalWide(const char* p, const char* end,
                                                               Real& v) {
  if constexpr (std::endian::native != std::endian::little) {
    return ScanPlainDecimal(p, end, v);
  }
  const char* const start = p;
  const bool negative = *p == '-';
  p += negative ? 1 : 0;
  std::uint64_t w = Load8(p);
  int k = LeadingDigits(w);
  if (k == 8) return ScanPlainDecimal(start, end, v);
  // One digit (a value below ten) needs no multiplying.
  std::uint64_t m = k == 1 ? (w & 0x0F) : k == 0 ? 0 : DigitsValue(w, k);
  int digits = k;
  int fraction = 0;
  p += k;
  if (*p == '.') {
    ++p;
    w = Load8(p);
    k = LeadingDigits(w);
    if (k == 8) return ScanPlainDecimal(start, end, v);
    if (k != 0) m = m * IntegerPowersOfTen[k] + DigitsValue(w, k);
    digits += k;
    fraction = k;
    p += k;
  }
  if (digits == 0) return nullptr;
  v = static_cast<Real>(m);
  if (fraction != 0) v /= ExactPowersOfTen[fraction];
  if (negative) v = -v;
  return p;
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

bool IsHeader(std::string_view content, Separator sep, int textColumn) {
  const std::vector<std::string_view> fields = SplitFields(content, sep);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (static_cast<int>(k) + 1 == textColumn) continue;
    Real v = 0;
    if (ReadField(fields[k], sep, v) == FieldValue::NotANumber) return true;
  }
  return false;
}

int XColumnOf(const ColumnRequest& request, int fields) {
  if (request.X.Given) return request.X.Column;
  return !request.Stream && fields >= 2 ? 1 : 0;
}

void ResolveColumns(const ColumnRequest& request, int fields, const std::string& where,
                    int& xColumn, std::vector<int>& yColumns) {
  xColumn = XColumnOf(request, fields);
  yColumns = request.Y;
  if (yColumns.empty()) {
    for (int c = 1; c <= fields; ++c) {
      if (c == xColumn) continue;
      yColumns.push_back(c);
      if (request.YDefaultsToFirst || request.Stream) break;
    }
  }
  const auto lacks = [&](int c, const char* option) {
    throw UserError(where + ": column " + std::to_string(c) + " is asked for (" + option +
                    "), but the first data line has " + std::to_string(fields) +
                    (fields == 1 ? " column" : " columns"));
  };
  if (xColumn > fields) lacks(xColumn, "--x");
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
  std::vector<std::vector<int>> uses(static_cast<std::size_t>(lastColumn_) + 1);
  if (xColumn > 0) uses[static_cast<std::size_t>(xColumn)].push_back(0);
  for (std::size_t j = 0; j < yColumns.size(); ++j) {
    uses[static_cast<std::size_t>(yColumns[j])].push_back(static_cast<int>(j) + 1);
  }
  bool single = !xAsText;
  for (const std::vector<int>& u : uses) single = single && u.size() <= 1;
  if (single) {
    for (const std::vector<int>& u : uses) plainSlot_.push_back(u.empty() ? -1 : u[0]);
    for (std::size_t k = 0; k < plainSlot_.size(); ++k) {
      if (plainSlot_[k] < 0) continue;
      usedColumns_.push_back(static_cast<int>(k));
      usedSlots_.push_back(plainSlot_[k]);
    }
  }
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

namespace {

// One bit test for a blank: bit c of BlankBits.
constexpr std::uint64_t BlankBits = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t');
bool IsBlankByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 64 && ((BlankBits >> u) & 1) != 0;
}

// One field at q for ScanLines: the blanks before it (and its separator,
// unless it is the line's first field), the number, and what may follow it.
// Returns where the field ends, nullptr when it is not a plain decimal
// between plain separators.
template <bool Blanks>
[[gnu::always_inline]] inline const char* PlainField(const char* q, bool firstField, char sep,
                                                     const char* last, Real& v) {
  while (IsBlankByte(*q)) ++q;
  if (!Blanks && !firstField) {
    if (*q != sep) return nullptr;
    ++q;
    while (IsBlankByte(*q)) ++q;
  }
  q = ScanPlainDecimalWide(q, last, v);
  if (q == nullptr) return nullptr;
  if (Blanks) {
    if (!IsBlankByte(*q) && *q != '\n') return nullptr;
  } else {
    while (IsBlankByte(*q)) ++q;
    if (*q != sep && *q != '\n') return nullptr;
  }
  return q;
}

// The line end at or after p: one lies before `last`, and the 16 bytes after
// it may be read.
[[gnu::always_inline]] inline const char* LineEnd(const char* p,
                                                  [[maybe_unused]] const char* last) {
#if defined(__SSE2__)
  const __m128i nl = _mm_set1_epi8('\n');
  for (;; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, nl)));
    if (found != 0) return p + std::countr_zero(found);
  }
#else
  return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(last - p)));
#endif
}

// RowReader::ScanPlainLines for one kind of separator (fields between runs
// of blanks, or between one separator character with blanks around it) and
// N fields read (0: any number up to MaxPlainFields), so that the common
// few keep their values and extremes in registers; Adjacent: the fields read
// are the first N, none skipped. column[j] is the j-th field read (from 1,
// rising), slot[j] its index in out, lo and hi.
template <bool Blanks, int N, bool Adjacent = false>
std::size_t ScanLines(const char*& pos, const char* last, std::size_t room, char sep, int count,
                      const int* column, const int* slot, Real* const* out, Real* lo, Real* hi) {
  constexpr int Size = N > 0 ? N : MaxPlainFields;
  const int fields = N > 0 ? N : count;
  Real* to[Size];
  Real low[Size], high[Size];
  int skip[Size];  // fields not read before field j
  for (int j = 0; j < fields; ++j) {
    to[j] = out[slot[j]];
    low[j] = lo[slot[j]];
    high[j] = hi[slot[j]];
    skip[j] = column[j] - (j > 0 ? column[j - 1] : 0) - 1;
  }
  const char* p = pos;
  std::size_t n = 0;
  for (; n < room && p < last; ++n) {
    // The line's end is found apart from its fields, so that the next line
    // need not wait for this one's: the processor reads several at once.
    const char* const end = LineEnd(p, last);
    const char* q = p;
    Real v[Size];
    bool firstField = true;
    for (int j = 0; j < fields; ++j) {
      if constexpr (Adjacent) {
        q = PlainField<Blanks>(q, j == 0, sep, last, v[j]);
        if (q == nullptr) goto done;
        continue;
      }
      for (int g = 0; g < skip[j]; ++g) {
        Real unused = 0;
        q = PlainField<Blanks>(q, firstField, sep, last, unused);
        if (q == nullptr) goto done;
        firstField = false;
      }
      q = PlainField<Blanks>(q, firstField, sep, last, v[j]);
      if (q == nullptr) goto done;
      firstField = false;
    }
    // The line is taken: only now do its values count (a line left to the
    // general reader may read them otherwise, a decimal comma for one).
    for (int j = 0; j < fields; ++j) {
      Real x = v[j];
      if (x == MissingValue) x = std::nextafter(MissingValue, 2 * MissingValue);
      to[j][n] = x;
      low[j] = x < low[j] ? x : low[j];
      high[j] = x > high[j] ? x : high[j];
    }
    // Fields after the last one read are not looked at (a field never
    // reaches past the line end).
    assert(q <= end);
    p = end + 1;
  }
done:
  for (int j = 0; j < fields; ++j) {
    lo[slot[j]] = low[j];
    hi[slot[j]] = high[j];
  }
  pos = p;
  return n;
}

template <bool Blanks>
std::size_t ScanLinesOf(const char*& p, const char* last, std::size_t room, char sep, int count,
                        const int* column, const int* slot, Real* const* out, Real* lo, Real* hi) {
  const bool adjacent = column[count - 1] == count;
  switch (count) {
    case 1:
      return adjacent
                 ? ScanLines<Blanks, 1, true>(p, last, room, sep, count, column, slot, out, lo, hi)
                 : ScanLines<Blanks, 1>(p, last, room, sep, count, column, slot, out, lo, hi);
    case 2:
      return adjacent
                 ? ScanLines<Blanks, 2, true>(p, last, room, sep, count, column, slot, out, lo, hi)
                 : ScanLines<Blanks, 2>(p, last, room, sep, count, column, slot, out, lo, hi);
    case 3:
      return ScanLines<Blanks, 3>(p, last, room, sep, count, column, slot, out, lo, hi);
    default:
      return ScanLines<Blanks, 0>(p, last, room, sep, count, column, slot, out, lo, hi);
  }
}

}  // namespace

std::size_t RowReader::ScanPlainLines(const char*& p, const char* last, std::size_t room,
                                      Real* const* out, Real* lo, Real* hi) const {
  const int count = static_cast<int>(usedSlots_.size());
  if (plainSlot_.empty() || count == 0 || count > MaxPlainFields) return 0;
  if (sep_ == Separator::Blanks) {
    return ScanLinesOf<true>(p, last, room, ' ', count, usedColumns_.data(), usedSlots_.data(), out,
                             lo, hi);
  }
  return ScanLinesOf<false>(p, last, room, SeparatorChar(sep_), count, usedColumns_.data(),
                            usedSlots_.data(), out, lo, hi);
}

// [SECTION] Files

namespace {

// ParseRows for rows of numbers alone (no labels, no line numbers kept): the
// buffered lines a stretch at a time through RowReader::ScanPlainLines,
// straight into the columns; a line it leaves goes to the general reader.
void ParseRowsInBulk(Input& in, const RowReader& reader, std::string_view content,
                     std::int64_t lineNumber, Rows& rows) {
  const auto width = static_cast<std::size_t>(reader.Width());
  const bool plainX = !rows.X.IsRowNumbers();
  std::vector<Real> y(width);
  std::vector<Real*> out(width + 1, nullptr);
  std::vector<Real> lo(width + 1), hi(width + 1);
  std::string why;
  const auto general = [&](std::string_view c) {
    Real x = 0;
    int badColumn = 0;
    if (!reader.Read(c, x, nullptr, y.data(), badColumn, why)) {
      rows.Error = why;
      rows.ErrorLine = lineNumber;
      rows.ErrorColumn = badColumn;
      return false;
    }
    if (plainX) rows.X.Push(x);
    for (std::size_t j = 0; j < width; ++j) rows.Y[j].Push(y[j]);
    ++rows.Count;
    return true;
  };
  rows.LinesSeen = lineNumber;
  if (!content.empty() && !general(content)) return;
  const char* p = nullptr;
  const char* last = nullptr;
  while (in.NextLines(p, last)) {
    while (p < last) {
      // As many rows as every column has room for in its block.
      std::size_t room = SIZE_MAX, r = 0;
      if (plainX) {
        out[0] = rows.X.Room(r);
        room = std::min(room, r);
      }
      for (std::size_t j = 0; j < width; ++j) {
        out[j + 1] = rows.Y[j].Room(r);
        room = std::min(room, r);
      }
      std::fill(lo.begin(), lo.end(), std::numeric_limits<Real>::infinity());
      std::fill(hi.begin(), hi.end(), -std::numeric_limits<Real>::infinity());
      const std::size_t n = reader.ScanPlainLines(p, last, room, out.data(), lo.data(), hi.data());
      if (plainX) rows.X.Wrote(n, lo[0], hi[0]);
      for (std::size_t j = 0; j < width; ++j) rows.Y[j].Wrote(n, lo[j + 1], hi[j + 1]);
      rows.Count += n;
      lineNumber += static_cast<std::int64_t>(n);
      if (n == room || p == last) continue;
      const auto* nl =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(last - p)));
      const std::string_view line(p, static_cast<std::size_t>(nl - p));
      p = nl + 1;
      ++lineNumber;
      content = ContentOf(line);
      if (!content.empty() && !general(content)) {
        rows.LinesSeen = lineNumber;
        return;
      }
    }
    in.Consume(p);
  }
  rows.LinesSeen = lineNumber;
}

// How many threads read a file of `size` bytes (-1: not a regular file): one
// a stretch of at least MinStretchBytes, no more than the processors this
// process may run on, nor than MaxReaders.
int ReaderCount(std::int64_t size) {
  if (size < 2 * MinStretchBytes) return 1;
  cpu_set_t set;
  CPU_ZERO(&set);
  int cpus = ::sched_getaffinity(0, sizeof set, &set) == 0
                 ? CPU_COUNT(&set)
                 : static_cast<int>(std::thread::hardware_concurrency());
  cpus = std::max(cpus, 1);
  return static_cast<int>(std::min<std::int64_t>({cpus, MaxReaders, size / MinStretchBytes}));
}

}  // namespace

Table ReadTable(const std::string& path, const ColumnRequest& request, bool keepLines) {
  Table t;
  t.Name = path == "-" ? "standard input" : path;
  Input in(path);
  std::string_view line;
  std::int64_t lineNumber = 0;
  std::string_view content;
  while (in.NextLine(line)) {
    ++lineNumber;
    content = ContentOf(line);
    if (!content.empty()) break;
  }
  if (content.empty()) throw UserError(t.Name + ": no data (only blank lines and comments)");
  const Separator sep = FindSeparator(content);
  // The labels of a pie or bar chart may be any text, names or not.
  const int textColumn =
      request.XAsText ? XColumnOf(request, static_cast<int>(SplitFields(content, sep).size())) : 0;
  if (IsHeader(content, sep, textColumn)) {
    for (std::string_view f : SplitFields(content, sep)) t.Header.emplace_back(f);
    content = std::string_view();
    while (in.NextLine(line)) {
      ++lineNumber;
      content = ContentOf(line);
      if (!content.empty()) break;
    }
    if (content.empty()) throw UserError(t.Name + ": no data after the line of names");
  }
  const int fields = static_cast<int>(SplitFields(content, sep).size());
  ResolveColumns(request, fields, t.Name, t.XColumn, t.YColumns);
  if (request.XUnused) t.XColumn = 0;
  const bool xAsText = request.XAsText && t.XColumn > 0;
  const RowReader reader(sep, t.XColumn, t.YColumns, xAsText);

  const auto start = [&](Rows& rows) {
    rows.Y.resize(t.YColumns.size());
    if (t.XColumn == 0 || xAsText) rows.X = Column::RowNumbers();
  };
  // A large file is read by several threads, in pieces split at line ends
  // that each thread takes in turn; the first piece goes on from what is read
  // already.
  const std::int64_t size = in.RegularFileSize();
  std::vector<std::int64_t> splits;  // where pieces 1.. start
  const int readers = ReaderCount(size);
  const int pieces = readers > 1 ? readers * PiecesPerReader : 1;
  for (int k = 1; k < pieces; ++k) {
    const std::int64_t at = std::max(in.Offset(), size / pieces * k);
    const std::int64_t split = in.LineStartAfter(at);
    if (split <= 0 || split >= size || (!splits.empty() && split <= splits.back())) break;
    splits.push_back(split);
  }
  std::vector<Rows> parts(splits.size() + 1);
  for (Rows& rows : parts) start(rows);
  const auto parse = [&](Input& input, std::string_view firstContent, std::int64_t firstLine,
                         Rows& rows) {
    if (keepLines || xAsText) {
      ParseRows(input, reader, xAsText, keepLines, firstContent, firstLine, rows);
    } else {
      ParseRowsInBulk(input, reader, firstContent, firstLine, rows);
    }
  };
  std::vector<std::exception_ptr> failures(parts.size());
  std::atomic<std::size_t> nextPiece{1};
  // Pieces 1.. as they come, in one buffer.
  const auto takePieces = [&] {
    std::unique_ptr<Input> input;
    for (std::size_t k = nextPiece++; k < parts.size(); k = nextPiece++) {
      const std::int64_t from = splits[k - 1], to = k < splits.size() ? splits[k] : size;
      try {
        if (input == nullptr) {
          input = std::make_unique<Input>(in, from, to);
        } else {
          input->Restart(from, to);
        }
        parse(*input, std::string_view(), 0, parts[k]);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    }
  };
  std::vector<std::jthread> threads;
  if (!splits.empty()) in.StopAt(splits.front());
  for (int k = 1; k < std::min<int>(readers, static_cast<int>(splits.size()) + 1); ++k) {
    threads.emplace_back(takePieces);
  }
  std::exception_ptr failure;
  try {
    parse(in, content, lineNumber, parts[0]);
  } catch (...) {
    failure = std::current_exception();
  }
  takePieces();
  for (std::jthread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);

  // The first field that cannot be used, in the file's order.
  std::int64_t linesBefore = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const Rows& rows = parts[k];
    if (!rows.Error.empty()) {
      throw UserError(t.Name + ":" + std::to_string(rows.ErrorLine + linesBefore) + ":" +
                      std::to_string(rows.ErrorColumn) + ": " + rows.Error);
    }
    if (failures[k]) std::rethrow_exception(failures[k]);
    linesBefore += rows.LinesSeen;
  }
  Rows& first = parts.front();
  t.X = std::move(first.X);
  t.Y = std::move(first.Y);
  t.XText = std::move(first.XText);
  t.Lines = std::move(first.Lines);
  t.Rows = first.Count;
  linesBefore = first.LinesSeen;
  for (std::size_t k = 1; k < parts.size(); ++k) {
    Rows& rows = parts[k];
    t.Rows += rows.Count;
    if (rows.Count > 0) {
      if (!t.X.IsRowNumbers()) t.X.Append(std::move(rows.X));
      for (std::size_t j = 0; j < t.Y.size(); ++j) t.Y[j].Append(std::move(rows.Y[j]));
      for (std::string& text : rows.XText) t.XText.push_back(std::move(text));
      for (std::int64_t l : rows.Lines) t.Lines.push_back(l + linesBefore);
    }
    linesBefore += rows.LinesSeen;
  }
  if (t.Rows > static_cast<std::size_t>(INT32_MAX)) {
    throw UserError(t.Name + ": more rows than the library can count (2147483647)");
  }
  if (t.X.IsRowNumbers()) t.X.SetRowCount(t.Rows);
  return t;
}

}  // namespace lumaplot::cli
