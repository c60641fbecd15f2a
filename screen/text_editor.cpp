#include "lumaplot/screen/text_editor.h"

#include <algorithm>
#include <cassert>

#include "lumaplot/platform/graph.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/utils.h"
#include "lumaplot/screen/work_block.h"

namespace lumaplot {
namespace {

constexpr int MaxLineLength = sizeof(TextRecord::Chars);  // characters a TextBuffer line holds
constexpr char EditorStatus[] = "   Line:     Col:      Ins                   ESC -Quit edit";
constexpr int EscColumn = 46;   // where "ESC" stands in EditorStatus
constexpr int ModeColumn = 24;  // "Ins" / "Owr"
constexpr int LineNumberColumn = 9;
constexpr int ColumnNumberColumn = 18;

bool Typable(std::uint16_t key) { return (key >= 32 && key <= 175) || (key >= 224 && key <= 254); }

// A row or column number as the editor's status line shows it: two characters.
std::string StatusNumber(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

// One call of EditText: the area, the cursor and the mode.
class Editor {
 public:
  Editor(bool singleLine, int x1, int y1, int x2, int y2, Byte attr)
      : single_(singleLine),
        x1_(x1),
        y1_(y1),
        attr_(attr),
        offset_(singleLine ? -1 : 0),
        cursorSave_(static_cast<std::uint16_t>(ImageSize(1, 1, CharWidth, 1))) {
    assert(TextBuffer != nullptr && "the text editor needs graphics mode (InitGraphMode)");
    if (!single_) {
      StatusMessage(1, EditorStatus, MenuAttr);
      StatusText(EscColumn, "ESC", TitleAttr);
      StatusText(ModeColumn, "Ins", MenuAttr);
    }
    // Never more columns than a line holds, nor rows than the buffer has lines.
    cols_ = std::clamp((x2 - x1 + 1) / CharWidth, 1, MaxLineLength);
    rows_ = std::clamp((y2 - y1 + 1) / CharHeight, 1, std::max(1, TextLines - 1 - offset_));
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetFillStyle(EmptyFill, GetBkColor());
    SetTextJustify(LeftText, TopText);
    AreaViewPort();
  }

  ~Editor() {
    AreaViewPort();
    if (cursorShown_) PutImage(cursorX_, cursorY_, cursorSave_.Data(), CopyPut);
  }

  // Puts back the pixels under the old cursor, keeps those under the new one
  // and draws it: one row just below the current cell.
  void ShowCursor() {
    AreaViewPort();
    if (cursorShown_) PutImage(cursorX_, cursorY_, cursorSave_.Data(), CopyPut);
    cursorX_ = CellX(col_);
    cursorY_ = CellY(row_) + CharHeight;
    GetImage(cursorX_, cursorY_, cursorX_ + CharWidth - 1, cursorY_, cursorSave_.Data());
    SetColor(MapColor(attr_ % 16));
    Line(cursorX_, cursorY_, cursorX_ + CharWidth - 1, cursorY_);
    cursorShown_ = true;
    if (!single_) {
      StatusText(LineNumberColumn, StatusNumber(row_), MenuAttr);
      StatusText(ColumnNumberColumn, StatusNumber(col_), MenuAttr);
    }
  }

  void Act(std::uint16_t key) {
    AreaViewPort();
    switch (key) {
      case KeyLeft:
        Left();
        break;
      case KeyRight:
        Right();
        break;
      case KeyHome:
        col_ = 1;
        break;
      case KeyEnd:
        // Behind the last character.
        col_ = CurrentLine().Length;
        Right();
        break;
      case KeyUp:
        Up();
        break;
      case KeyDown:
        Down();
        break;
      case KeyEnter:
        Down();
        Left();
        break;
      case KeyBackspace:
        Left();
        Delete();
        break;
      case KeyDel:
        Delete();
        break;
      case KeyIns:
        insert_ = !insert_;
        if (!single_) StatusText(ModeColumn, insert_ ? "Ins" : "Owr", MenuAttr);
        break;
      default:
        if (Typable(key)) Type(static_cast<char>(key));
        break;
    }
  }

 private:
  TextRecord& CurrentLine() { return TextBuffer[row_ + offset_]; }
  static int CellX(int c) { return (c - 1) * CharWidth; }
  static int CellY(int r) { return (r - 1) * CharHeight; }
  void AreaViewPort() const { SetViewPort(x1_, y1_, GetMaxX(), GetMaxY(), ClipOn); }

  void Left() {
    if (col_ > 1) {
      --col_;
    } else {
      col_ = cols_;
      Up();
    }
  }
  void Right() {
    if (col_ < cols_) {
      ++col_;
    } else {
      col_ = 1;
      Down();
    }
  }
  void Up() { row_ = row_ > 1 ? row_ - 1 : rows_; }
  void Down() { row_ = row_ < rows_ ? row_ + 1 : 1; }

  void DrawingColours() const {
    SetColor(MapColor(attr_ % 16));
    SetFillStyle(SolidFill, attr_ / 16);
  }
  void ClearCell(int c) const {
    const int x = CellX(c);
    const int y = CellY(row_);
    Bar(x, y, x + CharWidth - 1, y + CharHeight);
  }
  // A cell as it shows the character position: a tab is an empty cell.
  void DrawCell(int c, char ch) const {
    if (ch == TabChar) {
      ClearCell(c);
    } else {
      DrawCharCell(CellX(c), CellY(row_), ch);
    }
  }

  void Type(char ch) {
    std::string line = CurrentLine().Text();
    const auto c = static_cast<std::size_t>(col_);
    if (line.size() >= static_cast<std::size_t>(cols_) && insert_) return;
    DrawingColours();
    if (line.size() < c) {
      line.resize(c - 1, TabChar);
    } else if (insert_) {
      // Positions c .. end move one cell to the right.
      for (std::size_t p = c; p <= line.size(); ++p) DrawCell(static_cast<int>(p + 1), line[p - 1]);
    } else {
      line.erase(c - 1, 1);
    }
    line.insert(c - 1, 1, ch);
    CurrentLine().Assign(line);
    DrawCharCell(CellX(col_), CellY(row_), ch);
    Right();
  }

  void Delete() {
    std::string line = CurrentLine().Text();
    const auto c = static_cast<std::size_t>(col_);
    if (line.size() < c) return;
    DrawingColours();
    if (line[c - 1] != TabChar) ClearCell(col_);
    // Positions c + 1 .. end move one cell to the left.
    for (std::size_t p = c + 1; p <= line.size(); ++p)
      DrawCell(static_cast<int>(p - 1), line[p - 1]);
    ClearCell(static_cast<int>(line.size()));
    line.erase(c - 1, 1);
    // The last visible character went: the tabs that led to it go too.
    if (line.size() < c) line.erase(line.find_last_not_of(TabChar) + 1);
    CurrentLine().Assign(line);
  }

  const bool single_;
  const int x1_, y1_;
  const Byte attr_;
  const int offset_;  // row r edits line r + offset_
  int cols_ = 1, rows_ = 1;
  int row_ = 1, col_ = 1;
  bool insert_ = true;
  WorkBlock cursorSave_;
  bool cursorShown_ = false;  // the old position starts outside the area
  int cursorX_ = 0, cursorY_ = 0;
};

}  // namespace

void EditText(bool singleLine, int x1, int y1, int x2, int y2, Byte attr, std::uint16_t exitKey1,
              std::uint16_t exitKey2, std::uint16_t& lastKey) {
  Editor editor(singleLine, x1, y1, x2, y2, attr);
  do {
    editor.ShowCursor();
    lastKey = GetKey(false);
    // An exit key with an action of its own (Enter) is acted on first.
    editor.Act(lastKey);
  } while (lastKey != exitKey1 && lastKey != exitKey2);
}

void ShowText() {
  if (TextBuffer == nullptr) return;
  FullViewPort();
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  SetColor(MapColor(EditTextColor));
  SetFillStyle(SolidFill, GetBkColor());
  for (int r = 1; r < TextLines; ++r) {
    const TextRecord& line = TextBuffer[r];
    const int length = std::min<int>(line.Length, MaxLineLength);
    for (int c = 1; c <= length; ++c) {
      if (line.Chars[c - 1] != TabChar) DrawCharCell(ColumnX(c), RowY(r), line.Chars[c - 1]);
    }
  }
}

void EraseText() {
  if (TextBuffer == nullptr) return;
  for (int r = 0; r < TextLines; ++r) TextBuffer[r].Length = 0;
}

void AskLine(const std::string& prompt, std::string& s, Byte attr, Byte fieldAttr, Byte maxLen,
             bool& cancelled) {
  StatusMessage(1, prompt, attr);
  StatusText(static_cast<int>(prompt.size()) + 1, " ", fieldAttr);
  const std::string extended = prompt + " ";
  const int screenColumns = (GetMaxX() + 1) / CharWidth;
  const int room = std::max(0, screenColumns - static_cast<int>(extended.size()));
  const int length = std::min<int>(maxLen, room);
  const std::string padded = PadRight(s, length);
  StatusText(static_cast<int>(extended.size()) + 1, padded, fieldAttr);
  TextBuffer[0].Assign(s);
  std::uint16_t key = 0;
  EditText(true, TextWidth(extended), GetMaxY() - CharHeight, TextWidth(extended + padded),
           GetMaxY(), fieldAttr, KeyEsc, KeyEnter, key);
  cancelled = key == KeyEsc;
  s = StripBlanks(TextBuffer[0].Text());
}

void DrawCharCell(int x, int y, char ch) {
  Bar(x, y, x + CharWidth - 1, y + CharHeight);
  OutTextXY(x, y, std::string(1, ch));
}

}  // namespace lumaplot
