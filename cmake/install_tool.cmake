# What `cmake --install` puts in place for the tool, all in the install component `tool`:
# the executable, its manual page (gzip-compressed, as Debian wants it) and its documents.
include(GNUInstallDirs)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)

# The page's footer names the version: .Os gains it here, so the source cannot fall behind the
# changelog. -n keeps the name and time out of the gzip header, so equal pages compress to equal
# bytes.
set(QUORVANE_MAN_PAGE ${PROJECT_SOURCE_DIR}/docs/quorvane.1)
set(QUORVANE_MAN_PAGE_VERSIONED ${PROJECT_BINARY_DIR}/man/quorvane.1)
set(QUORVANE_MAN_PAGE_GZ ${PROJECT_BINARY_DIR}/man/quorvane.1.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVANE_MAN_PAGE})
file(READ ${QUORVANE_MAN_PAGE} page)
string(REGEX REPLACE "\n\\.Os Quorvane\n" "\n.Os Quorvane ${PROJECT_VERSION}\n" page "${page}")
set(old_page "")
if(EXISTS ${QUORVANE_MAN_PAGE_VERSIONED})
  file(READ ${QUORVANE_MAN_PAGE_VERSIONED} old_page)
endif()
if(NOT old_page STREQUAL page)
  file(WRITE ${QUORVANE_MAN_PAGE_VERSIONED} "${page}")
endif()
add_custom_command(
  OUTPUT ${QUORVANE_MAN_PAGE_GZ}
  COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${QUORVANE_MAN_PAGE_VERSIONED} ${QUORVANE_MAN_PAGE_GZ}
  DEPENDS ${QUORVANE_MAN_PAGE_VERSIONED}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(quorvane_man_page ALL DEPENDS ${QUORVANE_MAN_PAGE_GZ})
install(FILES ${QUORVANE_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES.md
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT tool)

if(QUORVANE_TESTS)
  # The page must render without a single message, style hints included, but one: mandoc would
  # rather take the operating system's name from the machine, while groff, which man uses on
  # Debian, prints "BSD" for an empty .Os.
  add_test(NAME quorvane_man_page_lint
    COMMAND sh -c "out=$(mandoc -T lint \"$0\" 2>&1 | grep -v 'STYLE: operating system explicitly specified'); [ -z \"$out\" ] || { echo \"$out\"; exit 1; }"
            ${QUORVANE_MAN_PAGE})
endif()
