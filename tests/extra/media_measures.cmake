# The media held to what players need, measured the way tools/ measures them (docs/accessibility.md,
# docs/audio.md): tile colours apart under colour-blindness simulations, every text at 4.5:1,
# and the music's loudness, brightness, balance and likeness. They need Debian's numpy and scipy
# (scripts/setup.sh installs them).
execute_process(COMMAND /usr/bin/python3 -c "import numpy, scipy"
                RESULT_VARIABLE KELVARO_NUMPY_MISSING OUTPUT_QUIET ERROR_QUIET)
if(KELVARO_NUMPY_MISSING EQUAL 0)
  add_test(NAME tile_colours
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/gfx/measure_colours.py --check)
  add_test(NAME text_contrast
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/gfx/measure_contrast.py --check
            --render $<TARGET_FILE:kelvaro_layout_shots>)
  if(TARGET kelvaro_render_music)
    add_test(NAME music_measures
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/audio/measure_audio.py --check
              --render $<TARGET_FILE:kelvaro_render_music>)
    set_tests_properties(music_measures PROPERTIES TIMEOUT 600)
  endif()
  set_tests_properties(text_contrast PROPERTIES TIMEOUT 900)
endif()
