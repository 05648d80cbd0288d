# The Debian package: `cpack -G DEB` in a release build configured with KELVARO_GAMES_LAYOUT
# (see the README) makes kelvaro_VERSION_ARCH.deb of what `cmake --install` installs.
set(KELVARO_MAINTAINER "The Kelvaro team <team@kelvaro.org>" CACHE STRING "The package's maintainer")

set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KELVARO_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages, as dpkg-shlibdeps finds them from the program itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The control files get the permissions Debian's own tools give them; folders are 755.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grid puzzle: clear the board cell by cell and reach the goal")
# The long description, after the summary line; cpack indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kelvaro is a grid puzzle for handhelds and desktops. Walk a marker across a
board of ten by ten cells and clear it: every cell you leave is worn down,
and the goal opens only when nothing else is left. Numbered cells, arrows and
teleport pairs make eighty levels in eight worlds, with music and effects of
their own.

The game lays itself out for an 800 x 600 window and for the 320 x 240,
240 x 320 and 480 x 272 screens of handhelds.")
set(CPACK_GENERATOR DEB)
# A .deb must install into /usr/games: a package made without the games layout is refused.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_check.cmake)
set(CPACK_KELVARO_GAMES_LAYOUT ${KELVARO_GAMES_LAYOUT})
include(CPack)
