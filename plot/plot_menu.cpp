#include "plot/plot_menu.h"

#include "plot/settings.h"
#include "screen/status_line.h"

namespace lumaplot {
namespace {

enum MainMenuItem : int {
  ContinueItem = 1,
  EditItem = 2,
  PrintItem = 3,
  SaveScreenItem = 4,
  LoadScreenItem = 5,
  RestoreItem = 6,
};

}  // namespace

void PlotMenu(DrawRoutine draw) {
  InitGraphMode();
  draw();
  [[maybe_unused]] const bool canRestore = Redrawable;
  if (!StatusLineOn) return;

  // FIXME: EraseText (the graphic text of an earlier picture is dropped) and
  // the default file names "Text.txt" / "Plot.scr" come with the plot-menu
  // issue, together with the text editor.
  for (;;) {
    const int choice =
        MenuBar(" Main menu: ", "$ Continue $ Edit $ Print $ SaveScreen $ LoadScreen $ Restore $");
    switch (choice) {
      case ContinueItem:
        return;
      case EditItem:   // FIXME: the edit loop (EditText and the " Edit menu: "), plot-menu issue.
      case PrintItem:  // FIXME: PrintScreen(false, 6, false), plot-menu issue.
      case SaveScreenItem:  // FIXME: AskLine for the file name, then SaveScreen, plot-menu issue.
      case LoadScreenItem:  // FIXME: AskLine / FileExists loop, LoadScreen, plot-menu issue.
      case RestoreItem:  // FIXME: redraw with draw when canRestore, else error 12, plot-menu issue.
      default:
        break;
    }
  }
}

}  // namespace lumaplot
