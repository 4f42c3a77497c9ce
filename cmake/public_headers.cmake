# The engine's public headers as programs include them: <quorvane/table/table.h> and so on.
#
# The public headers are those the engine libraries declare in their HDRS (quorvane_cc_library
# collects them, cmake/quorvane.cmake); so this file comes after the engine's folders. Each is
# copied to ${QUORVANE_PUBLIC_INCLUDE_DIR}/quorvane/, with its includes of other engine headers
# rewritten to the same namespaced form. The examples compile against these copies, the installed package
# ships exactly them, and the header test compiles each of them alone; internal headers are not
# among them, so a public header that needs one fails to build here first, unless the header is
# named in QUORVANE_SHIPPED_INTERNAL_HEADERS below.
set(QUORVANE_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

get_property(QUORVANE_PUBLIC_HEADERS GLOBAL PROPERTY QUORVANE_PUBLIC_HEADERS)

# Internal headers that public templates and inline functions cannot do without (the value
# conversion's concepts and formatters that `Table`'s templates use, and the sections `Table`
# stores, its row store among them): copied, checked and installed with the public headers so that those compile in a
# program, but no part of the API, so kept out of QUORVANE_PUBLIC_HEADERS.
set(QUORVANE_SHIPPED_INTERNAL_HEADERS table/internal/convert.h table/internal/row_store.h
    table/internal/stored.h)
set(QUORVANE_SHIPPED_HEADERS ${QUORVANE_PUBLIC_HEADERS} ${QUORVANE_SHIPPED_INTERNAL_HEADERS})

set(copies)
foreach(header ${QUORVANE_SHIPPED_HEADERS})
  set(copy ${QUORVANE_PUBLIC_INCLUDE_DIR}/quorvane/${header})
  add_custom_command(
    OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${header} -DOUT=${copy}
            -P ${PROJECT_SOURCE_DIR}/cmake/rewrite_header.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${header} ${PROJECT_SOURCE_DIR}/cmake/rewrite_header.cmake
    VERBATIM)
  list(APPEND copies ${copy})
endforeach()
# Always built: installing copies them from here.
add_custom_target(quorvane_public_headers ALL DEPENDS ${copies})

# quorvane_public_include: the include path of the copies, for programs in this tree
# that use the engine the way an installed program does.
add_library(quorvane_public_include INTERFACE)
target_include_directories(quorvane_public_include INTERFACE ${QUORVANE_PUBLIC_INCLUDE_DIR})
add_dependencies(quorvane_public_include quorvane_public_headers)

# Every shipped header compiles on its own, included the way a program includes it (twice, so a
# missing include guard shows too). Built with the tests: a failure here fails the build.
if(QUORVANE_TESTS)
  set(checks)
  foreach(header ${QUORVANE_SHIPPED_HEADERS})
    set(check ${PROJECT_BINARY_DIR}/header_check/${header}.cc)
    file(CONFIGURE OUTPUT ${check}
      CONTENT "#include <quorvane/${header}>\n#include <quorvane/${header}>\n")
    list(APPEND checks ${check})
  endforeach()
  add_library(quorvane_public_header_check OBJECT ${checks})
  target_link_libraries(quorvane_public_header_check PRIVATE quorvane_public_include)
endif()
