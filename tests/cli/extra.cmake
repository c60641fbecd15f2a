# The command's tests run the real lumaplot program, and compare its pictures
# with those of a small host program drawing the same data through the API.
if(TARGET ${target})
  add_executable(cli_reference_host "${CMAKE_CURRENT_SOURCE_DIR}/cli/reference_host.cpp")
  target_link_libraries(cli_reference_host PRIVATE lumaplot)
  target_include_directories(cli_reference_host PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_options(cli_reference_host PRIVATE ${LUMAPLOT_WARNINGS})
  add_dependencies(${target} lumaplot_command cli_reference_host)
  target_link_libraries(${target} PRIVATE lumaplot_cli_core)
  target_compile_definitions(${target} PRIVATE
    LUMAPLOT_CLI="$<TARGET_FILE:lumaplot_command>"
    LUMAPLOT_CLI_HOST="$<TARGET_FILE:cli_reference_host>"
    LUMAPLOT_CLI_MANUAL="${PROJECT_SOURCE_DIR}/cli/lumaplot.1")
  if(LUMAPLOT_SANITIZE)
    target_compile_definitions(${target} PRIVATE LUMAPLOT_SANITIZED=1)
    target_compile_definitions(cli_reference_host PRIVATE LUMAPLOT_SANITIZED=1)
  endif()
endif()
