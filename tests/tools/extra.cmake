# The converters are run as the user runs them: tools_tests knows where the
# built programs are, and links their readers for the cases that need them.
add_dependencies(tools_tests scr2png escp2png)
target_link_libraries(tools_tests PRIVATE lumaplot_tools)
target_compile_definitions(tools_tests PRIVATE
  LUMAPLOT_SCR2PNG="$<TARGET_FILE:scr2png>"
  LUMAPLOT_ESCP2PNG="$<TARGET_FILE:escp2png>")

# The converters are installed with the library (tests/install installs the
# build into install/prefix) and run from there.
foreach(tool scr2png escp2png)
  add_test(NAME tools.Installed.${tool}
    COMMAND "${CMAKE_CURRENT_BINARY_DIR}/install/prefix/${CMAKE_INSTALL_BINDIR}/${tool}" --help)
  set_tests_properties(tools.Installed.${tool} PROPERTIES
    FIXTURES_REQUIRED lumaplot_installed
    PASS_REGULAR_EXPRESSION "usage: ${tool} ")
endforeach()
