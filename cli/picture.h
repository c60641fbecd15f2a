// From the tables read to the picture: the cells of the picture with their
// data and limits, every check that keeps the library's fatal errors from a
// user's data, the library's settings from the options, and the output (a
// window with the plot menu, or a picture file).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/columns.h"
#include "cli/options.h"
#include "cli/table_reader.h"

namespace lumaplot::cli {

// One cell of the picture: the whole plot area, or one cell of --subplot.
struct Cell {
  int Index = 1;  // the SubPlot cell, from 1
  ColumnSet X, Y;
  std::vector<std::unique_ptr<Column>> Owned;  // columns made for this cell (pie, bar)
  std::vector<std::string> Labels;             // pie sectors, bar categories (code page 437)
  std::string Title, XLabel, YLabel;           // code page 437
  // The limits handed to Axis; MissingValue leaves an end to the library.
  Real XMin = MissingValue, XMax = MissingValue, YMin = MissingValue, YMax = MissingValue;
};

struct Picture {
  std::vector<std::unique_ptr<Table>> Tables;
  std::vector<std::unique_ptr<Cell>> Cells;
};

// Reads the files and lays out the cells. Throws UserError for a file or a
// value the picture cannot be drawn from, before graphics mode starts.
Picture PreparePicture(const Options& o);

// Draws the picture: to the -o file, or in a window with the plot menu.
// Returns the exit status.
int ShowPicture(const Options& o, Picture& picture);

// The library's settings from the options (before graphics mode starts).
void ApplySettings(const Options& o);

// The settings that graphics mode fixes for itself (status colours): after
// InitGraphMode.
void ApplyGraphicsSettings(const Options& o);

// UTF-8 text in the screen's code page 437; characters it lacks become '?'.
std::string ToCodePage437(const std::string& utf8);

// The limits of one axis: the data's extremes, the user's fixed ends, widened
// when they meet, checked against what the library can lay out. `what` names
// the data in messages, `option` the range option.
struct AxisLimits {
  Real Min = 0, Max = 0;
};
struct Extremes {
  bool Any = false;
  Real Min = 0, Max = 0;
};
AxisLimits ChooseLimits(const Extremes& data, const AxisRange& user, const std::string& what,
                        const std::string& option, int digits, int intervals, bool minOnTick,
                        bool maxOnTick);

// Present values of every column of s.
Extremes ExtremesOf(const ColumnSet& s);

// Picture writers by file extension; nullptr for an extension none writes.
using PictureWriter = bool (*)(const std::string& path, std::string* error);
PictureWriter WriterFor(const std::string& path);
// Throws UserError when -o names a file no writer takes.
void CheckOutputName(const std::string& path);

// Opens graphics mode for the options (headless with -o) and refuses a
// headless run that nobody can answer keys for. Throws UserError.
void StartGraphics(const Options& o);

// Writes the screen to the -o file (or `path`). Throws UserError.
void WritePicture(const std::string& path);

}  // namespace lumaplot::cli
