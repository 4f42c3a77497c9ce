# quorvane_cc_library(NAME <target> [HDRS <headers>...] [TREE_HDRS <headers>...]
#                     [SRCS <sources>...] [DEPS <targets>...])
#
# One library with the sources and dependencies it names, so that the build says what each
# library is made of and what it may use, and a folder can hold more than one. Without sources it
# is a header-only (interface) library. Every library is static (the engine's shared library is
# made of the engine's archives, cmake/engine_library.cmake). HDRS are the library's public headers: an engine
# library's are the engine's API (collected in the global property QUORVANE_PUBLIC_HEADERS,
# cmake/public_headers.cmake, and installed). TREE_HDRS are headers the rest of this tree uses
# (the tool, the layers above) but a program using the engine does not: never installed, and
# what they declare is not exported. Headers under internal/ are named in neither.
function(quorvane_cc_library)
  cmake_parse_arguments(ARG "" "NAME" "HDRS;TREE_HDRS;SRCS;DEPS" ${ARGN})
  if(ARG_NAME IN_LIST QUORVANE_ENGINE_TARGETS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(header ${ARG_HDRS})
      set_property(GLOBAL APPEND PROPERTY QUORVANE_PUBLIC_HEADERS ${folder}/${header})
    endforeach()
  endif()
  if(ARG_SRCS)
    add_library(${ARG_NAME} STATIC ${ARG_SRCS} ${ARG_HDRS} ${ARG_TREE_HDRS})
    set(scope PUBLIC)
  else()
    add_library(${ARG_NAME} INTERFACE ${ARG_HDRS} ${ARG_TREE_HDRS})
    set(scope INTERFACE)
  endif()
  target_include_directories(${ARG_NAME} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${ARG_NAME} ${scope} ${ARG_DEPS})
endfunction()

# quorvane_cc_test(NAME <target> SRCS <sources>... [DEPS <targets>...])
#
# A GoogleTest executable, registered with CTest, run from its source folder (where the tests
# find their fixture files).
function(quorvane_cc_test)
  cmake_parse_arguments(ARG "" "NAME" "SRCS;DEPS" ${ARGN})
  if(NOT QUORVANE_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SRCS})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    # One variable only: gtest_discover_tests splits a list value into separate properties.
    PROPERTIES ENVIRONMENT "QUORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# quorvane_fuzz_target(NAME <target> SRCS <sources>... [LIBS <libraries>...])
#
# A libFuzzer target (QUORVANE_FUZZ, clang only) built from its own sources and those of the
# project libraries it names, so that all of them carry the fuzzer's coverage instrumentation.
# Name every library the target reaches, directly or not: only their sources are taken.
function(quorvane_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME" "SRCS;LIBS" ${ARGN})
  set(sources ${ARG_SRCS})
  foreach(lib ${ARG_LIBS})
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(lib_sources ${lib} SOURCES)
    foreach(source ${lib_sources})
      if(source MATCHES "\\.cc$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
        list(APPEND sources ${source})
      endif()
    endforeach()
  endforeach()
  add_executable(${ARG_NAME} ${sources})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${ARG_NAME} PRIVATE
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
