# The demonstration's tests link the demo's own code, and run the plotshow
# program end to end (headless, and in a real window under Xvfb).
if(TARGET ${target})
  target_link_libraries(${target} PRIVATE plotshow_core)
  add_dependencies(${target} plotshow)
  target_compile_definitions(${target} PRIVATE
    LUMAPLOT_PLOTSHOW="$<TARGET_FILE:plotshow>"
    LUMAPLOT_DEMO_FILE="${CMAKE_SOURCE_DIR}/demo/Demoe.txt"
    LUMAPLOT_DEMO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/demo/data")
endif()
