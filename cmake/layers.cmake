# Every build first checks which folders each source may include (cmake/checklayers.cmake), so a
# window that reaches into the shell, or core code that reaches into a window, fails the build.
add_custom_target(tonvelle_layers
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src -P ${PROJECT_SOURCE_DIR}/cmake/checklayers.cmake
  COMMENT "Checking the include layers"
  VERBATIM)
