# The media player component (interface and the libmpv implementation).
target_sources(tonvelle_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mediaplayer.h
)
