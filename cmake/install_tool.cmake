# What `cmake --install` puts in place for the tool, all in the install component `tool`:
# the executable, its manual page (gzip-compressed, as Debian wants it) and its documents.
# The Debian package (tools/make-deb) is made from this component alone.
include(GNUInstallDirs)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)

# -n keeps the name and time out of the gzip header, so equal pages compress to equal bytes.
set(QUORVANE_MAN_PAGE ${PROJECT_SOURCE_DIR}/docs/quorvane.1)
set(QUORVANE_MAN_PAGE_GZ ${PROJECT_BINARY_DIR}/man/quorvane.1.gz)
add_custom_command(
  OUTPUT ${QUORVANE_MAN_PAGE_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${QUORVANE_MAN_PAGE} ${QUORVANE_MAN_PAGE_GZ}
  DEPENDS ${QUORVANE_MAN_PAGE}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(quorvane_man_page ALL DEPENDS ${QUORVANE_MAN_PAGE_GZ})
install(FILES ${QUORVANE_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES.md
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT tool)

if(QUORVANE_TESTS)
  # The page must render without a single message, style hints included.
  add_test(NAME quorvane_man_page_lint COMMAND mandoc -T lint ${QUORVANE_MAN_PAGE})
endif()

# quorvane_deb: the Debian package of the component above, quorvane_<version>_<arch>.deb in the
# build folder (tools/make-deb; `make package` builds it and prints its path).
find_program(QUORVANE_DPKG dpkg)
if(QUORVANE_DPKG)
  execute_process(COMMAND ${QUORVANE_DPKG} --print-architecture
                  OUTPUT_VARIABLE default_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(QUORVANE_DEB_ARCH ${default_arch} CACHE STRING
      "Debian architecture of the package (the toolchain's, not necessarily the build machine's)")
  add_custom_target(quorvane_deb
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/make-deb ${PROJECT_BINARY_DIR}
            ${PROJECT_VERSION} ${QUORVANE_DEB_ARCH} ${PROJECT_BINARY_DIR}
    COMMENT "Packaging quorvane ${PROJECT_VERSION} for ${QUORVANE_DEB_ARCH}"
    VERBATIM)
  add_dependencies(quorvane_deb quorvane quorvane_man_page)
endif()
