// The demonstration's start-up and its tour of the library, one page after
// another, each announced by an explanation box from "Demoe.txt".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumaplot {

inline constexpr std::int16_t NoBox = 0;  // a step without an explanation box

// One step of the tour: the explanation box that announces it, then what it
// sets and draws. The settings a step makes stay for the steps after it.
struct TourStep {
  int Number;            // the step's number in the tour, 2 to 17
  std::int16_t Section;  // the section of Demoe.txt shown first; NoBox for none
  bool ClearFirst;       // the box on a cleared screen, else over the picture
  void (*Run)();         // the settings and the drawing calls
};

// Steps 2 to 17 in their order: every page of the tour between the first boxes
// and the closing ones.
std::span<const TourStep> TourSteps();

// Shows the step's box (DemoText, waiting for a key), then runs it.
void RunTourStep(const TourStep& step);

// Everything before the first explanation box: the driver directory
// (LUMAPLOT_DRIVER_PATH, else the current directory), "Demoe.txt" (in the
// current directory, else in shareDir; missing: fatal error 8 on the text
// screen), the data sets, graphics mode and the warning on a display other than
// EGA.
void StartDemo(const std::string& shareDir);

// The tour's steps 2 to 18 (TourSteps, then the closing boxes); ends the
// program with status 0 after the last box.
[[noreturn]] void RunTour();

}  // namespace lumaplot
