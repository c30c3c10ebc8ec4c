# Installation and the Debian package.
#
#   cmake --install build --prefix ~/.local      # or /usr/local, /usr
#   cd build && cpack -G DEB                      # korvel-cps_<version>-1_<arch>.deb
#
# Installs the three programs with what a desktop needs to offer them: the
# menu entry, icons, the data file type, AppStream metainfo, manual pages,
# bash completion for korvel-cli and a udev rule for USB programming cables.
# Every destination is relative, so `--prefix` moves the whole tree.

include(GNUInstallDirs)

set(KORVEL_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
# The desktop entry, metainfo and MIME package are named after this id.
set(KORVEL_APP_ID org.korvel.cps)
set(KORVEL_UDEV_RULES_DIR "lib/udev/rules.d"
    CACHE STRING "Where the udev rule is installed, relative to the prefix (or absolute)")
set(KORVEL_BASH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
    CACHE STRING "Where bash completion scripts are installed, relative to the prefix (or absolute)")
set(KORVEL_PACKAGE_MAINTAINER "Korvel CPS maintainers <maintainers@korvel-cps.invalid>"
    CACHE STRING "Maintainer field of the Debian package and its changelog")

# The windowed program answers --version with the project version, as korvel-cli does.
target_compile_definitions(korvel-cps PRIVATE KORVEL_VERSION="${PROJECT_VERSION}")

# Directories created by the install are 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS korvel-cps korvel-cli korvel-radiosim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${KORVEL_DIST_DIR}/${KORVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORVEL_DIST_DIR}/${KORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KORVEL_DIST_DIR}/${KORVEL_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KORVEL_APP_ID}.xml)
# PNG sizes are rendered once from the SVG and committed (dist/icons/render.sh).
install(DIRECTORY ${KORVEL_DIST_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(FILES ${KORVEL_DIST_DIR}/completion/korvel-cli DESTINATION ${KORVEL_BASH_COMPLETION_DIR})
install(FILES ${KORVEL_DIST_DIR}/udev/70-korvel-cables.rules DESTINATION ${KORVEL_UDEV_RULES_DIR})

# Manual pages and the package changelog are installed compressed, as Debian
# expects; gzip -n keeps the output free of names and times.
find_program(KORVEL_GZIP gzip)
set(korvel_dist_out ${PROJECT_BINARY_DIR}/dist)
set(korvel_docdir ${CMAKE_INSTALL_DATADIR}/doc/korvel-cps)
set(KORVEL_CHANGELOG_DATE "Sat, 12 Dec 2026 12:00:00 +0000")
configure_file(${KORVEL_DIST_DIR}/debian/changelog.in ${korvel_dist_out}/changelog @ONLY)

set(korvel_man_pages korvel-cps.1 korvel-cli.1 korvel-radiosim.1)
set(korvel_compressed)
foreach(file IN LISTS korvel_man_pages ITEMS changelog)
  if(file STREQUAL "changelog")
    set(source ${korvel_dist_out}/changelog)
  else()
    set(source ${KORVEL_DIST_DIR}/man/${file})
  endif()
  if(KORVEL_GZIP)
    add_custom_command(OUTPUT ${korvel_dist_out}/${file}.gz
                       COMMAND ${KORVEL_GZIP} -9nc ${source} > ${korvel_dist_out}/${file}.gz
                       DEPENDS ${source}
                       COMMENT "Compressing ${file}"
                       VERBATIM)
    list(APPEND korvel_compressed ${korvel_dist_out}/${file}.gz)
  endif()
endforeach()
add_custom_target(korvel_dist_files ALL DEPENDS ${korvel_compressed})

if(KORVEL_GZIP)
  foreach(page IN LISTS korvel_man_pages)
    install(FILES ${korvel_dist_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  install(FILES ${korvel_dist_out}/changelog.gz DESTINATION ${korvel_docdir} RENAME changelog.Debian.gz)
else()
  foreach(page IN LISTS korvel_man_pages)
    install(FILES ${KORVEL_DIST_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
endif()
install(FILES ${KORVEL_DIST_DIR}/debian/copyright DESTINATION ${korvel_docdir})

# The Debian package. Library dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel-cps)
set(CPACK_PACKAGE_VENDOR "Korvel CPS developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KORVEL_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is in Chinese: a CJK font shows it properly.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
file(READ ${KORVEL_DIST_DIR}/debian/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
include(CPack)
