# Read by cpack once per generator: the Debian package holds the "desktop"
# component under /usr, the archive the "portable" program folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_FENWARP_BUILD_DIR};fenwarp;desktop;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_FENWARP_BUILD_DIR};fenwarp;portable;/")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_FENWARP_ARCHIVE_NAME}")
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
