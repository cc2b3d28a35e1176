# Addresses the program shows to users; set them when packaging a release. Each one left empty
# leaves out the sentence or field that would show it (error messages, about box, SSA header,
# package, AppStream data), so that no user is ever sent to an address nobody reads.
set(TONVELLE_SUPPORT_EMAIL "" CACHE STRING "Address users may send an unreadable file to (empty: none)")
set(TONVELLE_WEB_PAGE "" CACHE STRING "Home page: about box, SSA header, package, AppStream (empty: none)")
set(TONVELLE_MAINTAINER "" CACHE STRING
    "Package maintainer, \"Name <address>\" (empty: whoever builds it, from DEBFULLNAME and DEBEMAIL)")
# AppStream id and desktop file name: the home page's domain reversed, then the program.
set(TONVELLE_APP_ID "" CACHE STRING "Application id (AppStream, desktop file; empty: from the home page)")
# Build folders configured before these settings had defaults kept the old placeholders.
foreach(setting TONVELLE_SUPPORT_EMAIL TONVELLE_WEB_PAGE TONVELLE_APP_ID)
  if("${${setting}}" MATCHES "example\\.com|com\\.example")
    set_property(CACHE ${setting} PROPERTY VALUE "")
  endif()
endforeach()
# Without either, the desktop file is plain "tonvelle" and no AppStream data is installed: its id
# must be a reversed domain the release owns, which software centres keep for good.
set(TONVELLE_APPSTREAM ON)
if(TONVELLE_APP_ID STREQUAL "")
  set(TONVELLE_APP_ID tonvelle)
  set(TONVELLE_APPSTREAM OFF)
  if(TONVELLE_WEB_PAGE MATCHES "^[a-zA-Z]+://([^/:]+)")
    string(TOLOWER "${CMAKE_MATCH_1}" host)
    string(REPLACE "." ";" parts "${host}")
    list(REVERSE parts)
    list(REMOVE_ITEM parts www)
    list(GET parts -1 last)
    if(NOT last STREQUAL "tonvelle")
      list(APPEND parts tonvelle)
    endif()
    list(JOIN parts "." TONVELLE_APP_ID)
    set(TONVELLE_APPSTREAM ON)
  endif()
endif()
# A package must name its maintainer. Unless the release names one, that is whoever builds the
# package when Debian's own tools know them (DEBFULLNAME and DEBEMAIL); otherwise an address in
# the reserved .invalid domain, which says plainly that there is none to write to (a login at
# the build host would be a made-up address, and lintian refuses it).
set(TONVELLE_PACKAGE_MAINTAINER "${TONVELLE_MAINTAINER}")
if(TONVELLE_PACKAGE_MAINTAINER STREQUAL "")
  if(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(TONVELLE_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(TONVELLE_PACKAGE_MAINTAINER "Tonvelle <maintainer-not-set@tonvelle.invalid>")
  endif()
endif()
