# cmake -DIN=<header> -DOUT=<copy> -P rewrite_header.cmake
#
# Copies one engine header into the public include tree, turning the includes of the tree's own
# headers ("table/x.h", "base/x.h") into their installed form (<quorvane/table/x.h>). The copy is
# rewritten only when its text changes, so that unchanged headers do not trigger rebuilds.
file(READ "${IN}" text)
string(REGEX REPLACE "#include \"((base|table)/[^\"]+)\"" "#include <quorvane/\\1>" text "${text}")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
