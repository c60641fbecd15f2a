# The converters are run as the user runs them: tools_tests knows where the
# built programs are, and links their readers for the cases that need them.
add_dependencies(tools_tests scr2png escp2png)
target_link_libraries(tools_tests PRIVATE lumaplot_tools)
target_compile_definitions(tools_tests PRIVATE
  LUMAPLOT_SCR2PNG="$<TARGET_FILE:scr2png>"
  LUMAPLOT_ESCP2PNG="$<TARGET_FILE:escp2png>")
