# The media player component (interface and the libmpv implementation). MIDI songs are rendered
# with fluidsynth first, since mpv cannot play them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET GLOBAL mpv)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET GLOBAL fluidsynth)

target_sources(tonvelle_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mediaplayer.h
  ${CMAKE_CURRENT_LIST_DIR}/midirender.cpp ${CMAKE_CURRENT_LIST_DIR}/midirender.h
  ${CMAKE_CURRENT_LIST_DIR}/mpvmediaplayer.cpp ${CMAKE_CURRENT_LIST_DIR}/mpvmediaplayer.h
  ${CMAKE_CURRENT_LIST_DIR}/mpvplayerview.cpp ${CMAKE_CURRENT_LIST_DIR}/mpvplayerview.h
)
target_link_libraries(tonvelle_ui PUBLIC Qt6::OpenGLWidgets PRIVATE PkgConfig::MPV PkgConfig::FLUIDSYNTH)
