# The page's folder, ${CMAKE_BINARY_DIR}/site: index.html, the program (kelvaro.js, kelvaro.wasm)
# and one media pack per layout, fetched by the page for the layout it plays: media-desktop.data
# and media-console.data, each with its loader (.js). Serve the folder over HTTP to play.
set(SITE ${CMAKE_BINARY_DIR}/site)
add_executable(kelvaro_web src/platform/web/web_main.cpp src/platform/web/web_saves.cpp)
target_link_libraries(kelvaro_web PRIVATE kelvaro_game)
# The EM_ASM blocks are JavaScript inside C++ macros: their $0 and empty argument lists are not
# ours to warn about.
target_compile_options(kelvaro_web PRIVATE -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
set_target_properties(kelvaro_web PROPERTIES OUTPUT_NAME kelvaro SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${SITE})
target_link_options(kelvaro_web PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=['UTF8ToString']
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js")
# The linker's JavaScript optimizer needs Debian's acorn (node-acorn), which a Node.js of another
# release does not look for by itself.
set_property(TARGET kelvaro_web PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
set_property(TARGET kelvaro_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/page.js)

configure_file(web/index.html ${SITE}/index.html COPYONLY)

# A layout's media as the game reads them: media/ below the program's folder. The player's own
# files (opt.tll, cont.tll, hint.tll) are never packed; the page keeps them in its storage.
find_program(FILE_PACKAGER NAMES file_packager file_packager.py
  HINTS ${EMSCRIPTEN_ROOT_PATH}/tools /usr/share/emscripten/tools REQUIRED)
set(packs)
foreach(pair "desktop=media" "console=media-sets/console")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 layout)
  list(GET pair 1 folder)
  file(GLOB media_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*)
  add_custom_command(OUTPUT ${SITE}/media-${layout}.data ${SITE}/media-${layout}.js
    COMMAND ${FILE_PACKAGER} media-${layout}.data --preload ${CMAKE_SOURCE_DIR}/${folder}@/media
            --exclude "*/opt.tll" "*/cont.tll" "*/hint.tll" "*.tmp" --js-output=media-${layout}.js --no-node >/dev/null
    WORKING_DIRECTORY ${SITE}
    DEPENDS ${media_files}
    COMMENT "Packing the ${layout} layout's media for the page")
  list(APPEND packs ${SITE}/media-${layout}.data)
endforeach()
add_custom_target(kelvaro_web_media_packs ALL DEPENDS ${packs})
add_dependencies(kelvaro_web kelvaro_web_media_packs)
