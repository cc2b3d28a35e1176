# The Debian package: `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/package.sh does both). Everything in it comes from the install rules; the
# dependencies on libraries are read from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonvelle)
set(CPACK_PACKAGE_VENDOR Tonvelle)
set(CPACK_PACKAGE_CONTACT "${TONVELLE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert, make and re-time lyric and subtitle files")
set(CPACK_PACKAGE_DESCRIPTION
    "Tonvelle is a desktop program with a Chinese interface for people who\n"
    "prepare timed lyrics for songs and timed subtitles for videos. It converts\n"
    "LRC, SRT, UTF, SSA, ASS, SMI, KSC, KRC, QLY and SNC files into each other\n"
    "and into TXT, makes LRC lyrics and SRT subtitles by timing lines against a\n"
    "playing song or video, re-times subtitles line by line, offers four LRC\n"
    "tools and plays a song with its lyrics shown in time.\n"
    "\n"
    "The command-line programs tonvelle-convert and tonvelle-lrctool share its\n"
    "conversion core.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(NOT TONVELLE_WEB_PAGE STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TONVELLE_WEB_PAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The media interface library lives beside the plug-ins, found through the programs' RUNPATH.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_LIBDIR}/tonvelle)
# What the binaries do not name: the window system plug-in of Qt, the Simplified/Traditional
# tables, the en-US hyphenation patterns that cut English words into syllables, a sound font for
# MIDI songs and a Chinese font for the interface.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libopencc-data, hyphen-en-us, timgm6mb-soundfont | fluid-soundfont-gm, fonts-wqy-zenhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-arphic-gkai00mp, fonts-arphic-gbsn00lp, fonts-hanazono, qt6-translations-l10n, libqt6svg6, xdg-utils")
include(CPack)
