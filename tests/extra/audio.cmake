# Audio: the tests that listen to the mixer link the disk-driver listener; the module writer's own
# tests and the check that the committed sounds and music are what the tools make.
foreach(t test_audio test_audio_media)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE kelvaro_disk_capture)
  endif()
endforeach()

add_test(NAME audio_tools
  COMMAND /usr/bin/python3 -m unittest discover -s ${CMAKE_SOURCE_DIR}/tools/audio -p "test_*.py"
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tools/audio)

# The pictures and the song table of docs/audio.md are what the renderer and sox make. The
# pictures were drawn by SoX 14.4.2; another version may draw other bytes, so only that one checks.
# They show the music as the build machine's mixer plays it: the armhf mixer library ends some
# notes a few frames differently (two 61-frame spans in a minute of zo_gra2.mod, where a bell
# sample is cut by its next note), so a cross build leaves this check to the native build.
find_program(SOX_PROGRAM sox)
if(SOX_PROGRAM AND TARGET kelvaro_render_music AND NOT CMAKE_CROSSCOMPILING)
  execute_process(COMMAND ${SOX_PROGRAM} --version OUTPUT_VARIABLE SOX_VERSION ERROR_QUIET)
  if(SOX_VERSION MATCHES "v14\\.4\\.2")
    add_test(NAME audio_docs COMMAND ${CMAKE_SOURCE_DIR}/tools/audio/make_docs.sh --check)
    set_tests_properties(audio_docs PROPERTIES
      ENVIRONMENT "KELVARO_RENDER=$<TARGET_FILE:kelvaro_render_music>")
  endif()
endif()
