# The engine libraries as other programs see them, whether they link the installed package or add
# this tree as a subproject: Quorvane::<name> aliases, C++20 and the namespaced include path as
# usage requirements, and only the public API visible outside the engine.
#
# Works on the targets named in QUORVANE_ENGINE_TARGETS, after they are created; nothing here
# depends on how the folders define them.
#
# The engine is built once, as static libraries of position-independent code. The tool and the
# tests link those; libquorvane-table.so (QUORVANE_SHARED_LIBRARY) is made of the same object
# files, so the two cannot differ, and a program may link the archives into a shared object of
# its own.

# Visibility: every engine source is compiled with hidden visibility and with this umbrella of
# the shipped headers forced in ahead of it. What those headers declare gets default visibility
# and is exported by the shared library; every other symbol stays inside it. The headers need no
# markup, so the exported set is exactly what the headers promise. The version script then keeps
# the shared library's table to the engine's own names, in their mangled form (the standard
# library's template instances that a public type drags along stay local: a program makes its
# own), and gives them the version node of the ABI.
set(QUORVANE_EXPORTED_API_HEADER ${PROJECT_BINARY_DIR}/generated/quorvane_exported_api.h)
set(umbrella "// Generated: every shipped engine header, declared with default visibility.\n")
string(APPEND umbrella "#pragma GCC visibility push(default)\n")
foreach(header ${QUORVANE_SHIPPED_HEADERS})
  string(APPEND umbrella "#include \"${header}\"\n")
endforeach()
string(APPEND umbrella "#pragma GCC visibility pop\n")
file(CONFIGURE OUTPUT ${QUORVANE_EXPORTED_API_HEADER} CONTENT "${umbrella}")

foreach(target ${QUORVANE_ENGINE_TARGETS})
  string(REGEX REPLACE "^quorvane_" "" name ${target})
  if(name STREQUAL "table")
    set(name table_static)
  endif()
  add_library(Quorvane::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${target} PRIVATE "SHELL:-include ${QUORVANE_EXPORTED_API_HEADER}")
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
endforeach()

if(QUORVANE_SHARED_LIBRARY)
  # libquorvane-table.so.<QUORVANE_TABLE_SOVERSION>: the whole engine, base included, in one
  # library. The SONAME changes only when the ABI breaks (docs/table-engine.md, "ABI").
  set(objects)
  foreach(target ${QUORVANE_ENGINE_TARGETS})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND objects $<TARGET_OBJECTS:${target}>)
    endif()
  endforeach()
  set(version_script ${PROJECT_BINARY_DIR}/generated/quorvane-table.map)
  file(CONFIGURE OUTPUT ${version_script} CONTENT [[
QUORVANE_TABLE_@QUORVANE_TABLE_SOVERSION@ {
  global:
    _ZN8quorvane*; _ZNK8quorvane*; _ZNR8quorvane*; _ZNO8quorvane*; _ZNKR8quorvane*;
    _ZNKO8quorvane*; _ZTVN8quorvane*; _ZTIN8quorvane*; _ZTSN8quorvane*; _ZTTN8quorvane*;
    _ZGVN8quorvane*; _ZThn*_N8quorvane*; _ZTv*_N8quorvane*;
  local: *;
};
]] @ONLY)
  add_library(quorvane_table_shared SHARED ${objects})
  set_target_properties(quorvane_table_shared PROPERTIES
    OUTPUT_NAME quorvane-table EXPORT_NAME table_shared
    VERSION ${PROJECT_VERSION} SOVERSION ${QUORVANE_TABLE_SOVERSION}
    LINK_DEPENDS ${version_script})
  target_link_options(quorvane_table_shared PRIVATE LINKER:--version-script=${version_script})
  if(NOT QUORVANE_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    # Every symbol the library uses is resolved at its link (the sanitizers' runtimes are linked
    # into programs only, so a sanitized library cannot be).
    target_link_options(quorvane_table_shared PRIVATE LINKER:-z,defs)
  endif()
  target_compile_features(quorvane_table_shared INTERFACE cxx_std_20)
  target_include_directories(quorvane_table_shared INTERFACE
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(quorvane_table_shared INTERFACE $<BUILD_INTERFACE:quorvane_public_include>)
  add_library(Quorvane::table_shared ALIAS quorvane_table_shared)
endif()

# Quorvane::table, what programs link: the shared library where this tree builds one as the
# project's choice (BUILD_SHARED_LIBS), the static archives otherwise.
if(QUORVANE_SHARED_LIBRARY AND BUILD_SHARED_LIBS)
  add_library(Quorvane::table ALIAS quorvane_table_shared)
else()
  add_library(Quorvane::table ALIAS quorvane_table)
endif()
