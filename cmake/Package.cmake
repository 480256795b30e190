# Install rules and CPack settings of the two things scripts/package makes:
#  - the Debian package (component "desktop"): the programs on the PATH, the
#    menu entry and its icon, the help file the per-user program folder is
#    laid out with, and the man pages;
#  - the portable archive (component "portable"): a program folder to unpack
#    and run, the programs beside the help file, MASTER/ and PROJECTS/.
include(GNUInstallDirs)
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_help ${PROJECT_SOURCE_DIR}/resources/help2.dat)

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(_man ${CMAKE_BINARY_DIR}/man)
# fenwarp-cli's man page is its --help; both pages and the changelog are
# compressed without a time stamp, so that the package is reproducible.
add_custom_command(
  OUTPUT ${_man}/fenwarp-cli.1.gz ${_man}/fenwarp.1.gz ${_man}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
          --name=gateway\ configuration\ tool\ for\ batch\ and\ automated\ use
          --output=${_man}/fenwarp-cli.1 $<TARGET_FILE:fenwarp-cli>
  COMMAND ${GZIP} -9nf ${_man}/fenwarp-cli.1
  COMMAND ${GZIP} -9nc ${_packaging}/fenwarp.1 > ${_man}/fenwarp.1.gz
  COMMAND ${GZIP} -9nc ${_packaging}/changelog.Debian > ${_man}/changelog.Debian.gz
  DEPENDS fenwarp-cli ${_packaging}/fenwarp.1 ${_packaging}/changelog.Debian
  COMMENT "Writing the man pages")
add_custom_target(package_docs ALL DEPENDS ${_man}/fenwarp-cli.1.gz)

install(TARGETS fenwarp fenwarp-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
install(FILES ${_help} DESTINATION ${CMAKE_INSTALL_DATADIR}/fenwarp COMPONENT desktop)
install(FILES ${_packaging}/fenwarp.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT desktop)
install(FILES ${_packaging}/fenwarp.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT desktop)
install(FILES ${_man}/fenwarp.1.gz ${_man}/fenwarp-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT desktop)
install(FILES ${_packaging}/copyright ${_man}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT desktop)

install(TARGETS fenwarp fenwarp-cli RUNTIME DESTINATION . COMPONENT portable)
install(FILES ${_help} DESTINATION . COMPONENT portable)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/MASTER\"
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/PROJECTS\")"
        COMPONENT portable)

set(CPACK_PACKAGE_NAME fenwarp)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <fenwarp@velmora.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool of the KR40583 CANopen gateway")
set(CPACK_PACKAGE_DESCRIPTION
    "Fenwarp configures the KR40583 two-port CANopen gateway: a project of six XML
documents describes how the gateway translates traffic between its two
networks; the desktop program edits it in dialogs, exports and imports its
tables as CSV and workbooks, compiles it into the gateway's configuration
banks and patches them into the firmware image. fenwarp-cli does the same
from the command line. Each user works in a program folder in the home
folder, ~/Fenwarp.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY fenwarp)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.example.com/fenwarp")

set(CPACK_FENWARP_ARCHIVE_NAME fenwarp-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
# The generator picks its component and layout in CPackLayout.cmake.
set(CPACK_FENWARP_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackLayout.cmake)
set(CPACK_GENERATOR "DEB;TGZ")
include(CPack)
