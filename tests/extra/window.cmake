# The real game in a real window under Xvfb, from the build and from an installation. A cross
# build's game would need the emulator and the target's X libraries: its window is the native
# build's to test.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
add_test(NAME window
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/window/window_test.py
          --game $<TARGET_FILE:kelvaro> --media ${CMAKE_SOURCE_DIR}/media)
add_test(NAME install_window
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/window/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
# One at a time: two X servers started side by side could both settle on one display number,
# and the first test to finish then took the other's display away with its own.
set_tests_properties(window install_window PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb)
# Pointer motion while keys drive the menu; Escape, F11 and a cell click; the window at --scale 2;
# a window covering the game's and gone again.
foreach(case motion keys scale cover)
  add_test(NAME window_${case}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/window/window_test.py --case ${case}
            --game $<TARGET_FILE:kelvaro> --media ${CMAKE_SOURCE_DIR}/media
            --media-sets ${CMAKE_SOURCE_DIR}/media-sets)
  set_tests_properties(window_${case} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK xvfb)
endforeach()
