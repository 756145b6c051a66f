# Installing the three programs, their manual pages and the documentation,
# and the Debian package made from them (cpack -G DEB in the build folder).

include(GNUInstallDirs)

foreach(program dxf2dat dxfprep dat2svg)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  if(EXISTS ${PROJECT_SOURCE_DIR}/man/${program}.1)
    install(FILES man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
