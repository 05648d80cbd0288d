# Installation: the game, its media sets (read-only, shared), a `kelvaro` command that keeps each
# player's settings and saves in their own folder, a desktop entry, icons, AppStream metadata, a
# manual page and the copyright file. With KELVARO_GAMES_LAYOUT, the paths of Debian's games
# (/usr/games, /usr/share/games), for the .deb that `cpack -G DEB` makes (cmake/package.cmake).
include(GNUInstallDirs)

option(KELVARO_GAMES_LAYOUT "Install the command into games/ and the media into share/games/kelvaro" OFF)
set(KELVARO_APP_ID org.kelvaro.Kelvaro) # the desktop entry's, icons' and metadata's name
# The program itself, which only the `kelvaro` command starts, lies in libexec/kelvaro.
set(KELVARO_INSTALL_EXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/kelvaro)
if(KELVARO_GAMES_LAYOUT)
  set(KELVARO_INSTALL_BINDIR games)
  set(KELVARO_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/games/kelvaro)
else()
  set(KELVARO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(KELVARO_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/kelvaro)
endif()

# The installed program is always stripped, as `cmake --install --strip` would make it: players
# have no use for the debugging symbols of a development build.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS kelvaro RUNTIME DESTINATION ${KELVARO_INSTALL_EXECDIR})
if(KELVARO_GAMES_LAYOUT)
  # Stripped as Debian's packaging tools strip a program: no symbols, no compilers' notes.
  install(CODE "
    set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KELVARO_INSTALL_EXECDIR}/kelvaro\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                            --remove-section=.note \"\${program}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Couldn't strip \${program}\")
    endif()")
  # What lintian may say of the package and why it is so (see the file).
  install(FILES dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvaro)
endif()
install(DIRECTORY media/ DESTINATION ${KELVARO_INSTALL_SHAREDIR}/media-sets/desktop
        PATTERN "opt.tll" EXCLUDE PATTERN "cont.tll" EXCLUDE PATTERN "*.tmp" EXCLUDE)
install(DIRECTORY media-sets/ DESTINATION ${KELVARO_INSTALL_SHAREDIR}/media-sets
        PATTERN "opt.tll" EXCLUDE PATTERN "cont.tll" EXCLUDE PATTERN "*.tmp" EXCLUDE)

# The command finds the media and the program from where it lies, so that an installation can be
# moved or staged (as the package's is): the paths below are relative to its own folder.
file(RELATIVE_PATH KELVARO_SHARE_FROM_BIN /${KELVARO_INSTALL_BINDIR} /${KELVARO_INSTALL_SHAREDIR})
file(RELATIVE_PATH KELVARO_EXEC_FROM_BIN /${KELVARO_INSTALL_BINDIR} /${KELVARO_INSTALL_EXECDIR})
configure_file(dist/kelvaro.sh.in ${CMAKE_BINARY_DIR}/kelvaro-command @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/kelvaro-command DESTINATION ${KELVARO_INSTALL_BINDIR}
        RENAME kelvaro)

install(FILES dist/${KELVARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${KELVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256)
  install(FILES dist/icons/kelvaro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KELVARO_APP_ID}.png)
endforeach()

# The manual page and the changelog compressed as Debian's tools do: best compression and no
# name or time stamp inside, so the same sources always give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(name kelvaro.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/${name} ${CMAKE_BINARY_DIR}/dist/${name}
    COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/dist/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${name} VERBATIM)
endforeach()
add_custom_target(kelvaro_dist_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/kelvaro.6.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/kelvaro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/copyright README.md ${CMAKE_BINARY_DIR}/dist/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
