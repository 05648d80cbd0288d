# Installation: the game, its media sets (read-only, shared), a `kelvaro` command that keeps each
# player's settings and saves in their own folder, a desktop entry and an icon.
include(GNUInstallDirs)

set(KELVARO_SHARE ${CMAKE_INSTALL_FULL_DATADIR}/kelvaro)
set(KELVARO_LIBEXEC ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kelvaro)

# The installed program is always stripped, as `cmake --install --strip` would make it: players
# have no use for the debugging symbols of a development build.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS kelvaro RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelvaro)
install(DIRECTORY media/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvaro/media-sets/desktop
        PATTERN "opt.tll" EXCLUDE PATTERN "cont.tll" EXCLUDE PATTERN "*.tmp" EXCLUDE)
install(DIRECTORY media-sets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvaro/media-sets
        PATTERN "opt.tll" EXCLUDE PATTERN "cont.tll" EXCLUDE PATTERN "*.tmp" EXCLUDE)

configure_file(dist/kelvaro.sh.in ${CMAKE_BINARY_DIR}/kelvaro-command @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/kelvaro-command DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME kelvaro)
install(FILES dist/kelvaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/kelvaro.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
        OPTIONAL)
