# The rules the tree keeps, checked on every test run: the one-way layering of
# the folders, error codes by name, and a name for every case of every
# parameterised suite. (The format check runs before the build: make
# format-check.)
set(rules_dir "${CMAKE_CURRENT_SOURCE_DIR}/rules")
add_test(NAME rules.Layering COMMAND bash "${rules_dir}/check_layering.sh" "${PROJECT_SOURCE_DIR}")
add_test(NAME rules.ErrorCodesByName
  COMMAND bash "${rules_dir}/check_error_codes.sh" "${PROJECT_SOURCE_DIR}")
get_property(gtest_programs GLOBAL PROPERTY LUMAPLOT_GTEST_PROGRAMS)
set(gtest_files)
foreach(program IN LISTS gtest_programs)
  list(APPEND gtest_files "$<TARGET_FILE:${program}>")
endforeach()
add_test(NAME rules.ParameterisedCasesAreNamed
  COMMAND bash "${rules_dir}/check_test_names.sh" ${gtest_files})
