# One way to register a test program: its sources, libraries and the
# properties every test shares (the offscreen platform, a time limit, the
# folder it runs in). GoogleTest programs give one CTest entry per test,
# Qt Test programs one per test function.
include(GoogleTest)

set(AMPELORA_TEST_TIMEOUT 120)
set(AMPELORA_QTEST_DISCOVERY ${CMAKE_CURRENT_LIST_DIR}/QtTestDiscovery.cmake)

# ampelora_test(<target> GTEST|QTEST SOURCES <names or globs, relative to the folder>
#               [EXCLUDE <names>] [LIBRARIES ...] [INCLUDES ...] [DEFINITIONS ...] [DEPENDS ...]
#               [WRAPPED])
# Every program learns AMPELORA_RUN_DIR, the laboratory's working folder.
# WRAPPED: a Qt Test program that runs only through ampelora_test_command.
function(ampelora_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST;QTEST;WRAPPED" "" "SOURCES;EXCLUDE;LIBRARIES;INCLUDES;DEFINITIONS;DEPENDS")
  set(sources)
  foreach(pattern IN LISTS arg_SOURCES)
    cmake_path(ABSOLUTE_PATH pattern NORMALIZE)
    file(GLOB matched CONFIGURE_DEPENDS ${pattern})
    list(APPEND sources ${matched})
  endforeach()
  foreach(excluded IN LISTS arg_EXCLUDE)
    cmake_path(ABSOLUTE_PATH excluded NORMALIZE)
    list(REMOVE_ITEM sources ${excluded})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${target}: no sources match ${arg_SOURCES}")
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
  target_include_directories(${target} PRIVATE ${arg_INCLUDES})
  target_compile_definitions(${target} PRIVATE AMPELORA_RUN_DIR="${AMPELORA_RUN_DIR}" ${arg_DEFINITIONS})
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()
  if(arg_GTEST)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${AMPELORA_TEST_TIMEOUT})
  elseif(arg_QTEST)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    # moc's output is Qt's code, not ours: no warnings from it.
    target_include_directories(${target} SYSTEM PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
    if(NOT arg_WRAPPED)
      _ampelora_discover_qt_tests(${target})
    endif()
  else()
    message(FATAL_ERROR "${target}: say GTEST or QTEST")
  endif()
endfunction()

# ampelora_test_command(<name> COMMAND ... [ENVIRONMENT ...]): a test that runs
# a program through a wrapper (a private X server, a packaging script). Such
# scripts exit with 77 where their tools are missing: the test is skipped.
function(ampelora_test_command name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;ENVIRONMENT")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${arg_ENVIRONMENT}"
    SKIP_RETURN_CODE 77
    TIMEOUT ${AMPELORA_TEST_TIMEOUT}
    WORKING_DIRECTORY ${AMPELORA_RUN_DIR})
endfunction()

# After each build the program lists its test functions (-functions) and a
# CTest entry is written for each, as gtest_discover_tests does.
function(_ampelora_discover_qt_tests target)
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_functions.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_TARGET=${target}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D TEST_WORKING_DIRECTORY=${AMPELORA_RUN_DIR}
      -D TEST_TIMEOUT=${AMPELORA_TEST_TIMEOUT}
      -D CTEST_FILE=${listed}
      -P ${AMPELORA_QTEST_DISCOVERY}
    BYPRODUCTS ${listed}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${listed}\")\n"
    "  include(\"${listed}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
