# Installs the engine (component "engine"): the shipped header copies under include/quorvane/
# (the public headers and the internal ones they need), the static libraries of
# QUORVANE_ENGINE_TARGETS, the shared library libquorvane-table.so where it is built, the CMake
# package Quorvane (Quorvane::table) and quorvane-table.pc. Nothing of the tool is part of it.
include(CMakePackageConfigHelpers)

set(QUORVANE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)
set(package_build_dir ${PROJECT_BINARY_DIR}/package)

foreach(header ${QUORVANE_SHIPPED_HEADERS})
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${QUORVANE_PUBLIC_INCLUDE_DIR}/quorvane/${header}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvane/${dir} COMPONENT engine)
endforeach()

# Two export sets, so that the package can offer both and a user can pick the static one:
# QuorvaneStaticTargets (Quorvane::table_static and the libraries it is built from) and
# QuorvaneSharedTargets (Quorvane::table_shared). QuorvaneConfig.cmake makes Quorvane::table.
install(TARGETS ${QUORVANE_ENGINE_TARGETS} EXPORT QuorvaneStaticTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine)
install(EXPORT QuorvaneStaticTargets NAMESPACE Quorvane::
  DESTINATION ${QUORVANE_PACKAGE_DIR} COMPONENT engine)
if(TARGET quorvane_table_shared)
  install(TARGETS quorvane_table_shared EXPORT QuorvaneSharedTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine NAMELINK_COMPONENT engine)
  install(EXPORT QuorvaneSharedTargets NAMESPACE Quorvane::
    DESTINATION ${QUORVANE_PACKAGE_DIR} COMPONENT engine)
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvaneConfig.cmake.in
  ${package_build_dir}/QuorvaneConfig.cmake INSTALL_DESTINATION ${QUORVANE_PACKAGE_DIR})
# A program built against N.x builds against any later N.y; a new major version may break it.
write_basic_package_version_file(${package_build_dir}/QuorvaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${package_build_dir}/QuorvaneConfig.cmake
              ${package_build_dir}/QuorvaneConfigVersion.cmake
  DESTINATION ${QUORVANE_PACKAGE_DIR} COMPONENT engine)

# pkg-config: the shared library where it is built, else the static ones, users first as a static
# link needs them. No -std flag: the headers need C++20 and say so when compiled as less, while a
# flag here would override a newer standard the program chose.
if(TARGET quorvane_table_shared)
  set(QUORVANE_PC_LIBS "-lquorvane-table")
else()
  set(pc_libs)
  foreach(target ${QUORVANE_ENGINE_TARGETS})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(PREPEND pc_libs "-l${target}")
    endif()
  endforeach()
  list(JOIN pc_libs " " QUORVANE_PC_LIBS)
endif()
# The prefix is the one installed to (`cmake --install --prefix` included), written plainly so
# that pkg-config recognises /usr/include and the system's library folder and leaves them out:
# the file is completed when it is installed.
set(QUORVANE_PC_PREFIX "@QUORVANE_PC_PREFIX@")
configure_file(${PROJECT_SOURCE_DIR}/cmake/quorvane-table.pc.in
  ${package_build_dir}/quorvane-table.pc.in @ONLY)
install(CODE "
  set(QUORVANE_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${package_build_dir}/quorvane-table.pc.in\"
                 \"${package_build_dir}/quorvane-table.pc\" @ONLY)"
  COMPONENT engine)
install(FILES ${package_build_dir}/quorvane-table.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT engine)

# The libraries carry the Unicode tables, so the licences go with them.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT engine)
