// The plot menu loop that every drawing routine of the library ends in.
#pragma once

namespace lumaplot {

// A drawing routine: repaints the complete picture from module state,
// including clearing its window and setting its viewports.
using DrawRoutine = void (*)();

// Starts graphics mode if needed and calls draw once; then, when StatusLineOn
// is set, runs the main menu " Main menu: " until the user chooses Continue.
// The caller stores what draw needs in global state first and sets Redrawable
// (unless draw does). Returns with graphics mode on and the picture left on
// the screen.
void PlotMenu(DrawRoutine draw);

}  // namespace lumaplot
