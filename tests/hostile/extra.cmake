# The hostile-input tests run real programs: hostile_host (a host program of the
# library, driven by key scripts) and plotshow.
add_executable(hostile_host "${CMAKE_CURRENT_SOURCE_DIR}/hostile/hostile_host.cpp")
target_link_libraries(hostile_host PRIVATE lumaplot)
target_compile_options(hostile_host PRIVATE ${LUMAPLOT_WARNINGS})
if(TARGET ${target})
  add_dependencies(${target} hostile_host)
  target_compile_definitions(${target} PRIVATE
    LUMAPLOT_HOSTILE_HOST="$<TARGET_FILE:hostile_host>")
  if(TARGET plotshow)
    # The explanation box is drawn here too, to compare with plotshow's.
    target_link_libraries(${target} PRIVATE plotshow_core)
    add_dependencies(${target} plotshow)
    target_compile_definitions(${target} PRIVATE LUMAPLOT_PLOTSHOW="$<TARGET_FILE:plotshow>"
      LUMAPLOT_DEMO_FILE="${PROJECT_SOURCE_DIR}/demo/Demoe.txt")
  endif()
endif()
