# The real window under Xvfb: window_probe is the program that the window test
# (window_test.cpp, in platform_tests) starts in window mode, types into with
# xdotool, photographs with xwd and closes as a window manager would (X11).
add_executable(window_probe "${CMAKE_CURRENT_SOURCE_DIR}/platform/window_probe.cpp")
target_link_libraries(window_probe PRIVATE lumaplot)
target_compile_options(window_probe PRIVATE ${LUMAPLOT_WARNINGS})

# display_probe says which display a run got and which shared objects it
# mapped to get it (a headless run maps nothing of SDL2).
add_executable(display_probe "${CMAKE_CURRENT_SOURCE_DIR}/platform/display_probe.cpp")
target_link_libraries(display_probe PRIVATE lumaplot)
target_compile_options(display_probe PRIVATE ${LUMAPLOT_WARNINGS})

# The same probe linked fully static, where the build links programs so.
add_executable(static_display_probe "${CMAKE_CURRENT_SOURCE_DIR}/platform/display_probe.cpp")
target_link_libraries(static_display_probe PRIVATE lumaplot)
target_compile_options(static_display_probe PRIVATE ${LUMAPLOT_WARNINGS})
lumaplot_headless_program(static_display_probe)
get_target_property(static_probe static_display_probe LUMAPLOT_FULLY_STATIC)
if(static_probe)
  target_compile_definitions(platform_tests PRIVATE
    LUMAPLOT_STATIC_DISPLAY_PROBE="$<TARGET_FILE:static_display_probe>")
endif()

find_package(X11 REQUIRED)
add_dependencies(platform_tests window_probe display_probe static_display_probe)
target_link_libraries(platform_tests PRIVATE X11::X11)
# The window's key translation is tested on SDL's key events: its headers only.
target_include_directories(platform_tests SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
target_compile_definitions(platform_tests PRIVATE
  LUMAPLOT_WINDOW_PROBE="$<TARGET_FILE:window_probe>"
  LUMAPLOT_DISPLAY_PROBE="$<TARGET_FILE:display_probe>")

# The assertion tests expect assert() on when the build keeps it on.
if(LUMAPLOT_ASSERTIONS)
  target_compile_definitions(platform_tests PRIVATE LUMAPLOT_ASSERTIONS_EXPECTED=1)
endif()
