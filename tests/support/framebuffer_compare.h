// Comparing pictures on the emulated screen: ASCII-art expectations, whole
// framebuffers, and PNG files of what differs.
//
// ASCII art: one text line per pixel row; blanks around a line and empty lines
// are ignored. '.' is colour 0, '0'-'9' and 'A'-'F' a colour index, '#' the
// ink colour passed to the comparison, '?' any colour.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lumaplot/platform/framebuffer.h"

namespace lumaplot::testing {

// Opens the emulated adapter (LUMAPLOT_ADAPTER is set to `adapter`) with the
// current directory as driver path; fails the test when InitGraph does.
void OpenTestScreen(const char* adapter = "ega");

// A copy of the screen as it is now.
Framebuffer ScreenCopy();

// The screen block at (x, y) (screen pixels) of the art's size, as art: '.' for
// colour 0, '#' for ink, a hex digit for any other colour.
std::string ScreenArt(int x, int y, int width, int height, int ink = 15);

// Compares the screen block at (x, y) with the art. On a mismatch: the first
// differing pixel, both pictures as art, and actual / expected / difference
// PNGs named after `name` (see MismatchDirectory).
::testing::AssertionResult ScreenMatchesArt(int x, int y, const std::string& art,
                                            const std::string& name, int ink = 15);

// Pixel by pixel; on a mismatch the first differing pixel, the count of
// differing pixels and the three PNGs.
::testing::AssertionResult FramebuffersEqual(const Framebuffer& actual, const Framebuffer& expected,
                                             const std::string& name);

// Writes the framebuffer (its palette's colours) as a PNG, each pixel scale x
// scale. False with a reason on failure.
bool WriteFramebufferPng(const Framebuffer& fb, const std::string& path, int scale = 1,
                         std::string* error = nullptr);

// Where mismatch pictures go: LUMAPLOT_TEST_OUTPUT, else "mismatches" in the
// current directory (created when needed).
std::string MismatchDirectory();

}  // namespace lumaplot::testing
