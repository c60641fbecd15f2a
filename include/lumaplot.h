// Lumaplot: scientific plotting routines on an emulated EGA screen.
// A host program includes this one header and links the library.
#pragma once

// The emulated platform: types, the graphics device, keys, ending the program.
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/types.h"

// Real matrices and the data-access hooks they are read through.
#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/data_hooks.h"

// Screen services: status line, errors, utilities, range strings, graphic text,
// PNG pictures of the screen.
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/picture_writers.h"
#include "lumaplot/screen/range_strings.h"
#include "lumaplot/screen/screen_pdf.h"
#include "lumaplot/screen/screen_png.h"
#include "lumaplot/screen/screen_svg.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/utils.h"

// The plot engine: settings and start-up, limits, axes, curve attributes, Plot.
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/plot/plot.h"
#include "lumaplot/plot/plot_menu.h"
#include "lumaplot/plot/settings.h"

// Charts: the label hook, pie chart, bar chart, histogram.
#include "lumaplot/charts/bar_chart.h"
#include "lumaplot/charts/chart_labels.h"
#include "lumaplot/charts/histogram.h"
#include "lumaplot/charts/pie_chart.h"

// Splines through data points; function windows and dynamic plotting.
#include "lumaplot/spline/spline_plot.h"
#include "lumaplot/windows/function_windows.h"
