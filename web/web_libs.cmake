# The media libraries of the browser build, from the prefix web/build_libs.sh fills, and the page's
# stand-ins for the image and zoom libraries (src/platform/web).
set(KELVARO_WEB_LIBS "${CMAKE_SOURCE_DIR}/build-web/libs/prefix" CACHE PATH
    "Prefix of the browser's media libraries (web/build_libs.sh)")
if(NOT EXISTS ${KELVARO_WEB_LIBS}/lib/libSDL.a)
  message(FATAL_ERROR "No browser media libraries in ${KELVARO_WEB_LIBS}: run web/build_libs.sh first")
endif()
add_library(kelvaro_web_media STATIC src/platform/web/media_stand_ins.cpp src/platform/web/zoom_stand_in.cpp)
target_include_directories(kelvaro_web_media PUBLIC src ${KELVARO_WEB_LIBS}/include)
foreach(lib SDL_mixer mikmod SDL jpeg png16 z)
  target_link_libraries(kelvaro_web_media PUBLIC ${KELVARO_WEB_LIBS}/lib/lib${lib}.a)
endforeach()
set(KELVARO_MEDIA_LIBS kelvaro_web_media)
