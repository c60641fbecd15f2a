# The demonstration's tests link the demo's own code, and run the plotshow
# program end to end (headless, and in a real window under Xvfb).
if(TARGET ${target})
  target_link_libraries(${target} PRIVATE plotshow_core)
  add_dependencies(${target} plotshow)
  target_compile_definitions(${target} PRIVATE
    LUMAPLOT_PLOTSHOW="$<TARGET_FILE:plotshow>"
    LUMAPLOT_DEMO_FILE="${PROJECT_SOURCE_DIR}/demo/Demoe.txt"
    LUMAPLOT_DEMO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/demo/data")
endif()

# The real window: the tour under Xvfb, driven by xdotool, its screenshots
# compared with the headless snapshots of the same pages.
add_executable(demo_window_compare "${CMAKE_CURRENT_SOURCE_DIR}/demo/window_compare.cpp")
target_link_libraries(demo_window_compare PRIVATE lumaplot_test_support)
target_compile_options(demo_window_compare PRIVATE ${LUMAPLOT_WARNINGS})
add_test(NAME demo.WindowTour
  COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/demo/window_tour.sh" "$<TARGET_FILE:plotshow>"
          "${PROJECT_SOURCE_DIR}/demo/Demoe.txt" "$<TARGET_FILE:demo_window_compare>"
          "${CMAKE_CURRENT_BINARY_DIR}/demo_window_tour")
set_tests_properties(demo.WindowTour PROPERTIES TIMEOUT 120)

# The tour in a real window when the display goes from under it: a scale too
# large for the screen, the window destroyed by another client, the X server
# ending.
add_test(NAME demo.WindowFaults
  COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/demo/window_faults.sh" "$<TARGET_FILE:plotshow>"
          "${PROJECT_SOURCE_DIR}/demo/Demoe.txt" "${CMAKE_CURRENT_BINARY_DIR}/demo_window_faults")
set_tests_properties(demo.WindowFaults PROPERTIES TIMEOUT 120)

# An installed plotshow, run from a directory without Demoe.txt and from one
# with a Demoe.txt of its own.
add_test(NAME demo.InstalledPlotshow
  COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/demo/installed_run.sh" "${PROJECT_BINARY_DIR}"
          "${CMAKE_CURRENT_BINARY_DIR}/demo_installed")
set_tests_properties(demo.InstalledPlotshow PROPERTIES TIMEOUT 120
  RESOURCE_LOCK lumaplot_install_manifest)
