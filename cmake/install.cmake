# Installing the game as a desktop game: the program, its desktop entry, the icons
# (drawn at build time by the game's own drawing code), the AppStream metadata and
# the manual page; and a Debian package made by CPack from the same rules.
include(GNUInstallDirs)

# The desktop entry, the icon and the metadata share this reverse-DNS name.
# example.org is reserved for examples, so the name can never be anyone else's.
set(VELDROX_APP_ID org.example.Veldrox)
set(VELDROX_RELEASE_DATE 2026-12-21)
set(VELDROX_MAINTAINER "Mara Quellen <mara.quellen@example.org>")
set(VELDROX_ICON_SIZES 16 24 32 48 64 128 256)

set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(INSTALL_FILES_DIR ${CMAKE_BINARY_DIR}/install-files)
find_program(GZIP_PROGRAM gzip REQUIRED)

# The changelog's newest entry must be this version, or the package would say two things.
file(STRINGS ${PACKAGING_DIR}/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^veldrox \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not begin with version ${PROJECT_VERSION}")
endif()

# ---- The icons ----
add_executable(veldrox-icons ${CMAKE_SOURCE_DIR}/tools/icons/main.cpp)
target_link_libraries(veldrox-icons PRIVATE veldrox_icon_lib veldrox_screens)
set(icon_files "")
foreach(size ${VELDROX_ICON_SIZES})
  list(APPEND icon_files ${INSTALL_FILES_DIR}/icons/${size}x${size}/apps/${VELDROX_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND veldrox-icons ${INSTALL_FILES_DIR}/icons ${VELDROX_APP_ID} ${VELDROX_ICON_SIZES}
  DEPENDS veldrox-icons
  COMMENT "Drawing the icons"
  VERBATIM)

# ---- The texts, with the version filled in, and the gzip'd ones ----
configure_file(${PACKAGING_DIR}/org.example.Veldrox.metainfo.xml.in
               ${INSTALL_FILES_DIR}/${VELDROX_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/veldrox.6.in ${INSTALL_FILES_DIR}/veldrox.6 @ONLY)
function(add_gzip output input)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${input} > ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()
add_gzip(${INSTALL_FILES_DIR}/veldrox.6.gz ${INSTALL_FILES_DIR}/veldrox.6)
add_gzip(${INSTALL_FILES_DIR}/changelog.gz ${PACKAGING_DIR}/debian/changelog)
add_custom_target(veldrox_install_files ALL
  DEPENDS ${icon_files} ${INSTALL_FILES_DIR}/veldrox.6.gz ${INSTALL_FILES_DIR}/changelog.gz)

# ---- What goes where ----
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS veldrox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PACKAGING_DIR}/org.example.Veldrox.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${VELDROX_APP_ID}.desktop)
foreach(size ${VELDROX_ICON_SIZES})
  install(FILES ${INSTALL_FILES_DIR}/icons/${size}x${size}/apps/${VELDROX_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${INSTALL_FILES_DIR}/${VELDROX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${INSTALL_FILES_DIR}/veldrox.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_DIR}/debian/copyright ${INSTALL_FILES_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- The Debian package: cpack in the build directory ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldrox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VELDROX developers")
set(CPACK_PACKAGE_CONTACT ${VELDROX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game of bouncing balls, lasers and walls")
# No semicolon in it: CMake would take it for a list separator.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Balls of nine kinds bounce around the playfield. Your gun fires lasers that\n"
       "grow from both ends and turn into walls when both ends reach something solid.\n"
       "A ball that touches a growing laser costs a life. Fill 80 % of the field to\n"
       "clear the level. Played with the mouse, with the sound of the PC speaker.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELDROX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The program moves to /usr/games in the package.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian_layout.cmake)
set(CPACK_VELDROX_STRIP ${CMAKE_STRIP})
include(CPack)
