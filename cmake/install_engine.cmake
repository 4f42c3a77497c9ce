# Installs the engine (component "engine"): the shipped header copies under include/quorvane/
# (the public headers and the internal ones they need), the libraries of
# QUORVANE_ENGINE_TARGETS, the CMake package Quorvane (Quorvane::table) and quorvane-table.pc.
# Nothing of the tool is part of it.
include(CMakePackageConfigHelpers)

set(QUORVANE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)
set(package_build_dir ${PROJECT_BINARY_DIR}/package)

foreach(header ${QUORVANE_SHIPPED_HEADERS})
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${QUORVANE_PUBLIC_INCLUDE_DIR}/quorvane/${header}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvane/${dir} COMPONENT engine)
endforeach()

install(TARGETS ${QUORVANE_ENGINE_TARGETS} EXPORT QuorvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine NAMELINK_COMPONENT engine
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT engine)
install(EXPORT QuorvaneTargets NAMESPACE Quorvane::
  DESTINATION ${QUORVANE_PACKAGE_DIR} COMPONENT engine)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvaneConfig.cmake.in
  ${package_build_dir}/QuorvaneConfig.cmake INSTALL_DESTINATION ${QUORVANE_PACKAGE_DIR})
# A 1.x program builds against any later 1.y; a new major version may break it.
write_basic_package_version_file(${package_build_dir}/QuorvaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${package_build_dir}/QuorvaneConfig.cmake
              ${package_build_dir}/QuorvaneConfigVersion.cmake
  DESTINATION ${QUORVANE_PACKAGE_DIR} COMPONENT engine)

# pkg-config: the prefix is found from the .pc file's own place, so that the installed tree works
# wherever `cmake --install --prefix` put it. Libraries are listed users first, as a static link
# needs them.
set(pc_libs)
foreach(target ${QUORVANE_ENGINE_TARGETS})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(output_name ${target} OUTPUT_NAME)
    if(NOT output_name)
      set(output_name ${target})
    endif()
    list(PREPEND pc_libs "-l${output_name}")
  endif()
endforeach()
list(JOIN pc_libs " " QUORVANE_PC_LIBS)
file(RELATIVE_PATH QUORVANE_PC_PREFIX_FROM_PCDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QUORVANE_PC_PREFIX_FROM_PCDIR "${QUORVANE_PC_PREFIX_FROM_PCDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/quorvane-table.pc.in
  ${package_build_dir}/quorvane-table.pc @ONLY)
install(FILES ${package_build_dir}/quorvane-table.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT engine)

# The static libraries carry the Unicode tables, so the licences go with them.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT engine)
