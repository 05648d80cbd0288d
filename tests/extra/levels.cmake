# The shipped level set: every level well formed, within the step limit and solvable.
if(TARGET leveltool)
  add_test(NAME levels_check COMMAND leveltool check ${CMAKE_SOURCE_DIR}/media/level.txt)
  set_tests_properties(levels_check PROPERTIES TIMEOUT 300)
endif()
