# Proportional layout of the resizable windows.
target_sources(tonvelle_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/proportionallayout.cpp ${CMAKE_CURRENT_LIST_DIR}/proportionallayout.h
)
