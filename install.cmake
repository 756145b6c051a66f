# Installing the three programs, their manual pages and the documentation,
# and the Debian package made from them (cpack -G DEB in the build folder).

include(GNUInstallDirs)

set(installedPrograms dxf2dat)
if(BUILD_COMPANIONS)
  list(APPEND installedPrograms dxfprep dat2svg)
endif()

# OPTIONAL: a build of one program alone (--target dxf2dat) installs what it
# built instead of stopping at the first program it did not.
foreach(program IN LISTS installedPrograms)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          OPTIONAL)
endforeach()

# The manual pages name the folder the documentation is installed in, and
# only the install knows it: `cmake --install --prefix` and the Debian
# package choose the prefix then. So each page of man/ is made into the
# build folder at install time, @CMAKE_INSTALL_FULL_DOCDIR@ replaced by the
# folder as roff spells it (a minus sign, not a hyphen, where a name has
# one, so that a path copied from the page still works).
set(madePages ${PROJECT_BINARY_DIR}/man)
install(CODE "set(pageSources [[${PROJECT_SOURCE_DIR}/man]])
set(madePages [[${madePages}]])
set(pages [[${installedPrograms}]])
set(docDir [[${CMAKE_INSTALL_DOCDIR}]])")
install(CODE [[
  if(NOT IS_ABSOLUTE "${docDir}")
    set(docDir "${CMAKE_INSTALL_PREFIX}/${docDir}")
  endif()
  string(REPLACE "\\" "\\e" CMAKE_INSTALL_FULL_DOCDIR "${docDir}")
  string(REPLACE "-" "\\-" CMAKE_INSTALL_FULL_DOCDIR
         "${CMAKE_INSTALL_FULL_DOCDIR}")
  foreach(page IN LISTS pages)
    configure_file("${pageSources}/${page}.1" "${madePages}/${page}.1" @ONLY)
  endforeach()
]])
foreach(program IN LISTS installedPrograms)
  install(FILES ${madePages}/${program}.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY doc/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
install(FILES examples/bracket.dxf
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dxf2dat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converts ASCII DXF drawings into DAT files of L, A and C records")
set(CPACK_PACKAGE_DESCRIPTION
    "dxf2dat turns the LINE, ARC, CIRCLE and POLYLINE entities of an ASCII\n\
DXF drawing into a DAT file of numbered records for the drawing system of\n\
cutting machines. dxfprep prepares drawings from current CAD programs for\n\
it, and dat2svg draws a DAT file and checks what the machine will cut.")
set(CPACK_PACKAGE_CONTACT "dxf2dat developers <dxf2dat@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's dependencies are worked out from the programs' libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
