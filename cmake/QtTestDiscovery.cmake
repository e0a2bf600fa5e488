# Run with cmake -P: writes one CTest entry per test function of a Qt Test
# program, named <target>.<function>. A function that only skipped (the
# window-system checks offscreen) is reported as skipped.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TEST_EXECUTABLE} -functions
  WORKING_DIRECTORY ${TEST_WORKING_DIRECTORY}
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} -functions failed (${result}):\n${output}${errors}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${output}")
if(NOT functions)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test functions:\n${output}")
endif()
set(script "")
foreach(function IN LISTS functions)
  string(REPLACE "()" "" function "${function}")
  set(name "${TEST_TARGET}.${function}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[${function}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES\n"
    "  ENVIRONMENT QT_QPA_PLATFORM=offscreen\n"
    "  TIMEOUT ${TEST_TIMEOUT}\n"
    "  WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]\n"
    "  SKIP_REGULAR_EXPRESSION [==[Totals: [0-9]+ passed, 0 failed, [1-9]]==])\n")
endforeach()
file(WRITE ${CTEST_FILE} "${script}")
