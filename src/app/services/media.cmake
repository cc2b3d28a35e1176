# The media player component. MIDI songs are rendered with fluidsynth first, since mpv cannot
# play them.
#
# The interface (and its meta-object) is a small shared library of its own, used by the program
# and by the player library alike. The player on libmpv is a second shared library that the
# factory loads on first use: libmpv brings some two hundred libraries, and the program should
# not load them all before it has shown a window.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET GLOBAL mpv)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET GLOBAL fluidsynth)
include(GNUInstallDirs)

set(media_lib_dir ${CMAKE_INSTALL_LIBDIR}/tonvelle)

add_library(tonvelle_mediaapi SHARED ${CMAKE_CURRENT_LIST_DIR}/mediaplayer.h ${CMAKE_CURRENT_LIST_DIR}/mediaplayer.cpp)
target_include_directories(tonvelle_mediaapi PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tonvelle_mediaapi PUBLIC Qt6::Core)
set_target_properties(tonvelle_mediaapi PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_library(tonvelle_mpv SHARED
  ${CMAKE_CURRENT_LIST_DIR}/midirender.cpp ${CMAKE_CURRENT_LIST_DIR}/midirender.h
  ${CMAKE_CURRENT_LIST_DIR}/mpvmediaplayer.cpp ${CMAKE_CURRENT_LIST_DIR}/mpvmediaplayer.h
  ${CMAKE_CURRENT_LIST_DIR}/mpvplayerview.cpp ${CMAKE_CURRENT_LIST_DIR}/mpvplayerview.h
)
target_include_directories(tonvelle_mpv PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tonvelle_mpv PUBLIC tonvelle_mediaapi Qt6::Widgets Qt6::OpenGLWidgets
                      PRIVATE PkgConfig::MPV PkgConfig::FLUIDSYNTH)
set_target_properties(tonvelle_mpv PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                      INSTALL_RPATH "$ORIGIN")

target_sources(tonvelle_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mpvfactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/refusingmediaplayer.h)
target_link_libraries(tonvelle_ui PUBLIC tonvelle_mediaapi Qt6::OpenGLWidgets)
target_compile_definitions(tonvelle_ui PRIVATE
  TONVELLE_MPV_BUILD_PATH="${CMAKE_BINARY_DIR}/bin/libtonvelle_mpv.so"
  TONVELLE_MPV_INSTALL_DIR="${media_lib_dir}")
# Built whenever the program is, though nothing links it.
add_dependencies(tonvelle_ui tonvelle_mpv)

install(TARGETS tonvelle_mediaapi tonvelle_mpv LIBRARY DESTINATION ${media_lib_dir})
