# The engine libraries as other programs see them, whether they link the installed package or add
# this tree as a subproject: Quorvane::<name> aliases, C++20 and the namespaced include path as
# usage requirements, and, in a shared build, only the public API exported.
#
# Works on the targets named in QUORVANE_ENGINE_TARGETS, after they are created; nothing here
# depends on how the folders define them.

# The umbrella of every public header in its in-tree form. Forced into each source of a shared
# engine library (built with hidden visibility), it makes whatever the public headers declare
# visible and leaves every other symbol local to the library, without marking up the headers.
# The internal headers that one engine library reads from another are in it too
# (QUORVANE_CROSS_LIBRARY_INTERNAL_HEADERS, cmake/public_headers.cmake).
set(QUORVANE_EXPORTED_API_HEADER ${PROJECT_BINARY_DIR}/generated/quorvane_exported_api.h)
set(umbrella "// Generated: every public engine header, declared with default visibility.\n")
string(APPEND umbrella "#pragma GCC visibility push(default)\n")
foreach(header ${QUORVANE_PUBLIC_HEADERS} ${QUORVANE_CROSS_LIBRARY_INTERNAL_HEADERS})
  string(APPEND umbrella "#include \"${header}\"\n")
endforeach()
string(APPEND umbrella "#pragma GCC visibility pop\n")
file(CONFIGURE OUTPUT ${QUORVANE_EXPORTED_API_HEADER} CONTENT "${umbrella}")

foreach(target ${QUORVANE_ENGINE_TARGETS})
  string(REGEX REPLACE "^quorvane_" "" name ${target})
  add_library(Quorvane::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
    set_target_properties(${target} PROPERTIES
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  target_compile_features(${target} ${scope} cxx_std_20)

  # The tree's own include paths hold internal headers and exist only here; users get the
  # namespaced copies (<quorvane/table/table.h>), in the build tree as once installed.
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(usage_dirs)
  foreach(dir ${dirs})
    if(dir MATCHES "^\\$<")
      list(APPEND usage_dirs "${dir}")
    elseif(dir)
      list(APPEND usage_dirs "$<BUILD_INTERFACE:${dir}>")
    endif()
  endforeach()
  list(APPEND usage_dirs "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${usage_dirs}")
  target_link_libraries(${target} INTERFACE $<BUILD_INTERFACE:quorvane_public_include>)

  if(type STREQUAL "SHARED_LIBRARY")
    # Installed side by side, the libraries find each other wherever the prefix is.
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden INSTALL_RPATH "$ORIGIN")
    target_compile_options(${target} PRIVATE "SHELL:-include ${QUORVANE_EXPORTED_API_HEADER}")
  endif()
endforeach()
