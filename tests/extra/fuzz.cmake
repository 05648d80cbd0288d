# The file readers' fuzz targets: libFuzzer programs with KELVARO_FUZZ, corpus replays otherwise.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../fuzz ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
