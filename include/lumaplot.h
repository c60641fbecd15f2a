// Lumaplot: scientific plotting routines on an emulated EGA screen.
// A host program includes this one header and links the library.
#pragma once

// The emulated platform: types, the graphics device, keys, ending the program.
#include "platform/types.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/program.h"

// Real matrices and the data-access hooks they are read through.
#include "matrix/real_matrix.h"
#include "plot/data_hooks.h"

// Screen services: status line, errors, utilities, range strings, graphic text,
// PNG pictures of the screen.
#include "screen/status_line.h"
#include "screen/errors.h"
#include "screen/utils.h"
#include "screen/range_strings.h"
#include "screen/text_buffer.h"
#include "screen/screen_png.h"

// The plot engine: settings and start-up, limits, axes, curve attributes, Plot.
#include "plot/settings.h"
#include "plot/limits.h"
#include "plot/axes.h"
#include "plot/attributes.h"
#include "plot/plot.h"
#include "plot/plot_menu.h"

// Charts: the label hook, pie chart, bar chart, histogram.
#include "charts/chart_labels.h"
#include "charts/pie_chart.h"
#include "charts/bar_chart.h"
#include "charts/histogram.h"

// Splines through data points; function windows and dynamic plotting.
#include "spline/spline_plot.h"
#include "windows/function_windows.h"
