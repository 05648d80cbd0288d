# Read by cpack for each package it makes: a Debian package lays the game out as Debian's games.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_KELVARO_GAMES_LAYOUT)
  message(FATAL_ERROR "A .deb installs into /usr/games: configure the build with -DKELVARO_GAMES_LAYOUT=ON")
endif()
