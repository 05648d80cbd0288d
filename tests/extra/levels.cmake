# The shipped level set: every level well formed, within the step limit and solvable.
if(TARGET leveltool)
  add_test(NAME levels_check COMMAND leveltool check ${CMAKE_SOURCE_DIR}/media/level.txt)
  set_tests_properties(levels_check PROPERTIES TIMEOUT 300)
endif()

# A file that is no level set at all must fail the check (exit status 1).
if(TARGET leveltool)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/not_a_level_set.txt "not a level set\n")
  add_test(NAME levels_check_rejects_junk
           COMMAND leveltool check ${CMAKE_CURRENT_BINARY_DIR}/not_a_level_set.txt --quick)
  set_tests_properties(levels_check_rejects_junk PROPERTIES WILL_FAIL TRUE)
endif()
