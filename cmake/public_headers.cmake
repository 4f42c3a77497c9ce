# The engine's public headers as programs include them: <quorvane/table/table.h> and so on.
#
# Every engine header outside an internal/ folder is copied to
# ${QUORVANE_PUBLIC_INCLUDE_DIR}/quorvane/, with its includes of other engine headers rewritten
# to the same namespaced form. The examples compile against these copies, the installed package
# ships exactly them, and the header test compiles each of them alone; internal headers are not
# among them, so a public header that needs one fails to build here first.
set(QUORVANE_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

file(GLOB_RECURSE QUORVANE_PUBLIC_HEADERS RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/base/*.h ${PROJECT_SOURCE_DIR}/table/*.h)
# table/board is the tool's quotation table, not part of the engine.
list(FILTER QUORVANE_PUBLIC_HEADERS EXCLUDE REGEX "(^|/)(internal|testing)/|^table/board/")

set(copies)
foreach(header ${QUORVANE_PUBLIC_HEADERS})
  set(copy ${QUORVANE_PUBLIC_INCLUDE_DIR}/quorvane/${header})
  add_custom_command(
    OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${header} -DOUT=${copy}
            -P ${PROJECT_SOURCE_DIR}/cmake/rewrite_header.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${header} ${PROJECT_SOURCE_DIR}/cmake/rewrite_header.cmake
    VERBATIM)
  list(APPEND copies ${copy})
endforeach()
add_custom_target(quorvane_public_headers DEPENDS ${copies})

# quorvane_public_include: the include path of the copies, for programs in this tree
# that use the engine the way an installed program does.
add_library(quorvane_public_include INTERFACE)
target_include_directories(quorvane_public_include INTERFACE ${QUORVANE_PUBLIC_INCLUDE_DIR})
add_dependencies(quorvane_public_include quorvane_public_headers)
