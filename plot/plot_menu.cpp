/*
 * Draws a picture once and then, if the status line is on, runs a menu loop over it until the user
 * continues. The edit choice enters a nested loop for the text laid over the picture. Both loops
 * share one MenuState, whose Draw member is the routine that rebuilds the current picture: the
 * caller's at first, LoadScreen once an image has been loaded, and the caller's again after
 * Restore. File prompts report a cancel through InputCancelled, which is tested before a file is
 * saved or loaded.
 */
#include "lumaplot/plot/plot_menu.h"

#include <string>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/printing.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_editor.h"
#include "lumaplot/screen/text_files.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

// The numbers follow the order of the entries in MainMenuItems, so a change to one needs the same
// change in the other.
enum MainMenuItem : int {
  ContinueItem = 1,
  EditItem = 2,
  PrintItem = 3,
  SaveScreenItem = 4,
  LoadScreenItem = 5,
  RestoreItem = 6,
};

// Numbered in the order of EditMenuItems, like the main menu.
enum EditMenuItem : int {
  QuitItem = 1,
  ReplotItem = 2,
  EditAgainItem = 3,
  EraseTextItem = 4,
  SaveTextItem = 5,
  LoadTextItem = 6,
};

constexpr const char* MainMenuTitle = " Main menu: ";
constexpr const char* MainMenuItems =
    "$ Continue $ Edit $ Print $ SaveScreen $ LoadScreen $ Restore $";
constexpr const char* EditMenuTitle = " Edit menu: ";
constexpr const char* EditMenuItems = "$ Quit $ Replot $ Edit $  EraseText $ SaveText $ LoadText $";
constexpr const char* SavePrompt = " ESC - cancel      FileName to save :";
constexpr const char* LoadPrompt = " ESC - cancel      FileName to load :";
constexpr Byte FileNameLength = 20;
constexpr Byte PrintDensity = 6;

// The state of one run of the menu loop.
struct MenuState {
  DrawRoutine Draw;  // the routine in force: the caller's, or LoadScreen
  bool CanRestore;   // Redrawable after the first drawing
  // Names typed at the prompts are kept here and offered again until PlotMenu returns.
  std::string TextFileName = "Text.txt";
  std::string ScreenFileName = "Plot.scr";
};

void AskFileName(const char* prompt, std::string& name) {
  AskLine(prompt, name, MenuAttr, HiliteAttr, FileNameLength, InputCancelled);
}

void ReportCannotRestore() { NewError(false, "Question", "", ErrCannotRestore); }

bool GraphicTextIsEmpty() {
  for (int line = 1; line < TextLines; ++line) {
    if (TextBuffer[line].Length != 0) return false;
  }
  return true;
}

void EditLoop(MenuState& menu) {
  // Starting with the edit choice opens the editor before the menu is first shown.
  std::uint16_t choice = EditAgainItem;
  do {
    if (choice == EditAgainItem) {
      // The background goes in the high four bits: background 1 with text colour 14 gives 30.
      const Byte attr = static_cast<Byte>(GetBkColor() * 16 + EditTextColor);
      EditText(false, 0, 0, GetMaxX(), PlotBottom, attr, KeyEsc, KeyEsc, choice);
    }
    choice = MenuBar(EditMenuTitle, EditMenuItems);
    switch (choice) {
      case ReplotItem:
        if (Redrawable) {
          // The picture comes first, since drawing it afterwards would cover the text that
          // ShowText puts back.
          menu.Draw();
          ShowText();
        } else {
          ReportCannotRestore();
        }
        break;
      case EraseTextItem:
        if (Redrawable) {
          menu.Draw();
          EraseText();
        } else {
          ReportCannotRestore();
        }
        break;
      case SaveTextItem:
        if (GraphicTextIsEmpty()) {
          NewError(false, "SaveText", "", ErrNoText);
        } else {
          AskFileName(SavePrompt, menu.TextFileName);
          if (!InputCancelled) SaveText(menu.TextFileName);
        }
        break;
      case LoadTextItem:
        AskFileName(LoadPrompt, menu.TextFileName);
        if (!InputCancelled) LoadText(menu.TextFileName);
        break;
      default:  // Quit ends the loop; Edit edits again at the next pass
        break;
    }
  } while (choice != QuitItem);
}

void LoadScreenItemChosen(MenuState& menu) {
  bool exists = false;
  do {
    AskFileName(LoadPrompt, menu.ScreenFileName);
    // LoadScreen takes no argument, so the name reaches it through the library-wide variable.
    lumaplot::ScreenFileName = menu.ScreenFileName;
    exists = FileExists(menu.ScreenFileName);
    // A missing file is reported and asked for again; a cancel ends the loop without a message.
    if (!exists && !InputCancelled)
      NewError(false, "LoadScreen", menu.ScreenFileName, ErrFileNotFound);
  } while (!exists && !InputCancelled);
  if (InputCancelled) return;
  LoadScreen();
  menu.Draw = LoadScreen;  // Replot and EraseText load the image again
  EraseText();
}

}  // namespace

void PlotMenu(DrawRoutine draw) {
  InitGraphMode();
  draw();
  // Built only after draw() has run, because the drawing routine itself sets Redrawable, as
  // DrawPlot does from HoldPlot.
  MenuState menu{draw, Redrawable};
  if (!StatusLineOn) return;

  EraseText();  // the graphic text of an earlier picture is dropped
  for (;;) {
    switch (MenuBar(MainMenuTitle, MainMenuItems)) {
      case ContinueItem:
        return;
      case EditItem:
        EditLoop(menu);
        break;
      case PrintItem:
        PrintScreen(false, PrintDensity, false);
        break;
      case SaveScreenItem:
        AskFileName(SavePrompt, menu.ScreenFileName);
        if (!InputCancelled) SaveScreen(menu.ScreenFileName);
        break;
      case LoadScreenItem:
        LoadScreenItemChosen(menu);
        break;
      case RestoreItem:
        if (menu.CanRestore) {
          // Puts the caller's routine back in force, so a later Replot no longer loads the image.
          menu.Draw = draw;
          EraseText();
          draw();
        } else {
          ReportCannotRestore();
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace lumaplot
