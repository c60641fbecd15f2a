#include "lumaplot/screen/status_line.h"

#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

constexpr char ItemMark = '$';  // separates the items of a menu bar

int StatusTop() { return GetMaxY() - (StatusHeight - 1); }

// The items of a menu bar: item k is the text between the k-th and the
// (k+1)-th "$", drawn from the column after its opening "$".
struct MenuItems {
  std::vector<std::string> Texts;  // [k - 1] is item k
  std::vector<int> Columns;        // text column of item k, [k - 1]

  MenuItems(const std::string& title, const std::string& items) {
    const std::string s = Cut(items);
    std::vector<std::size_t> marks;
    for (std::size_t p = 0; p < s.size(); ++p) {
      if (s[p] == ItemMark) marks.push_back(p);
    }
    for (std::size_t k = 0; k + 1 < marks.size(); ++k) {
      Texts.push_back(s.substr(marks[k] + 1, marks[k + 1] - marks[k] - 1));
      // The character at position p (from 1) of the items string falls on
      // column length(title) + p; the item starts at its "$" position + 1.
      Columns.push_back(static_cast<int>(title.size() + marks[k] + 2));
    }
  }
  int Count() const { return static_cast<int>(Texts.size()); }
  void Draw(int k, Byte attr) const {
    if (k >= 1 && k <= Count()) StatusText(Columns[k - 1], Texts[k - 1], attr);
  }
};

}  // namespace

void FullViewPort() { SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn); }

std::int16_t MapColor(std::int16_t color) {
  switch (GraphDriver) {
    case CGA:
    case MCGA:
    case HercMono:
    case ATT400:
      return color == 0 ? 0 : static_cast<std::int16_t>(GetMaxColor());
    case EGAMono:
      return color != 0 && color % 2 == 0 ? static_cast<std::int16_t>(color + 1) : color;
    default:
      return color;
  }
}

int ColumnX(int column) { return (column - 1) * CharWidth; }
int RowY(int row) { return (row - 1) * CharHeight; }

void ClearStatusLine(Byte attr) {
  FullViewPort();
  SetFillStyle(SolidFill, MapColor(attr / 16));
  Bar(0, StatusTop(), GetMaxX(), GetMaxY());
}

void StatusText(int col, const std::string& text, Byte attr) {
  FullViewPort();
  if (text.empty()) return;
  // Whatever runs past the right edge is clipped by the viewport.
  const std::string shown = Cut(text);
  const int x = ColumnX(col);
  SetFillStyle(SolidFill, MapColor(attr / 16));
  Bar(x, StatusTop(), x + TextWidth(shown) - 1, GetMaxY());
  SetColor(MapColor(attr % 16));
  SetTextJustify(LeftText, TopText);
  OutTextXY(x, GetMaxY() - CharHeight, shown);
}

void StatusMessage(int col, const std::string& text, Byte attr) {
  ClearStatusLine(attr);
  StatusText(col, text, attr);
}

void SaveStatusArea() {
  if (StatusLineOn) return;
  FullViewPort();
  const int top = StatusTop();
  StatusSaveSize = static_cast<std::uint16_t>(ImageSize(0, top, GetMaxX(), GetMaxY()));
  GetMemory(StatusSave, StatusSaveSize);
  GetImage(0, top, GetMaxX(), GetMaxY(), StatusSave);
}

void RestoreStatusArea() {
  // StatusLineOn may have been switched on while the question was open: the
  // saved block is still put back and freed.
  if (StatusSave == nullptr) return;
  FullViewPort();
  PutImage(0, StatusTop(), StatusSave, CopyPut);
  FreeMemory(StatusSave, StatusSaveSize);
  StatusSaveSize = 0;
}

bool AskYesNo(const std::string& prompt) {
  SaveStatusArea();
  StatusMessage(2, prompt, MenuAttr);
  bool answer = false;
  for (;;) {
    const std::uint16_t key = GetKey(true);
    if (key == 'y' || key == 'Y') {
      answer = true;
      break;
    }
    if (key == 'n' || key == 'N') break;
  }
  RestoreStatusArea();
  return answer;
}

void CheckBreakKey(std::uint16_t key, const std::string& prefix, bool& stop) {
  stop = false;
  if (GetKey(false) == key) stop = AskYesNo(prefix + "Terminate Y/N ?");
}

std::uint16_t MenuBar(const std::string& title, const std::string& items) {
  const MenuItems menu(title, items);
  const int count = menu.Count();
  for (;;) {
    StatusMessage(1, title, TitleAttr);
    for (int k = count; k >= 3; --k) menu.Draw(k, MenuAttr);
    // Item 2 is drawn by the first highlighting step, as the "previous" item.
    int selected = 1;
    int previous = 2;
    std::uint16_t key = 0;
    do {
      menu.Draw(previous, MenuAttr);
      menu.Draw(selected, HiliteAttr);
      previous = selected;
      key = GetKey(true);
      if (count == 0) continue;
      if (key == KeyRight) selected = selected == count ? 1 : selected + 1;
      if (key == KeyLeft) selected = selected == 1 ? count : selected - 1;
    } while (key != KeyEnter && key != KeyAltX);
    if (key == KeyEnter) return static_cast<std::uint16_t>(count == 0 ? 0 : selected);
    if (AskYesNo("Terminate programm  Y/N ?")) {
      CloseGraphics();
      EndProgram(0);
    }
  }
}

}  // namespace lumaplot
