# The browser build's zoom, held to the zoom library on the desktop.
target_sources(test_web_zoom PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/zoom_stand_in.cpp)
