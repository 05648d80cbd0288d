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
