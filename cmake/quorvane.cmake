# quorvane_library(<target> [DEPS <targets>...])
#
# Builds the folder's *.cc files (tests, fuzzers and benchmarks excluded) into one library (static;
# an engine library follows BUILD_SHARED_LIBS), and its *_test.cc files into one GoogleTest executable registered with CTest.
# Sources are globbed so that adding a file needs no edit here.
function(quorvane_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "(_test|_fuzz|_bench|_main|/main)\\.cc$")
  if(sources OR ARG_EXTRA_SOURCES)
    if(target IN_LIST QUORVANE_ENGINE_TARGETS)
      set(type "")
    else()
      set(type STATIC)
    endif()
    add_library(${target} ${type} ${sources} ${ARG_EXTRA_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # A folder with headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()

  if(QUORVANE_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
    if(tests)
      add_executable(${target}_test ${tests})
      target_link_libraries(${target}_test PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
      gtest_discover_tests(${target}_test
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        DISCOVERY_TIMEOUT 60
        # One variable only: gtest_discover_tests splits a list value into separate properties.
        PROPERTIES ENVIRONMENT "QUORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
  endif()
endfunction()
