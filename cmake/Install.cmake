# The install tree and the Debian package.
#   cmake --install BUILD --prefix /usr      the program, its content, the desktop entry, icons,
#                                            AppStream metadata and the manual page
#   (cd BUILD && cpack -G DEB)               panelworks_VERSION_ARCH.deb
include(GNUInstallDirs)

set(PW_APP_ID com.panelworks.Panelworks)
set(PW_GENERATED ${CMAKE_BINARY_DIR}/generated)
string(TIMESTAMP PW_RELEASE_DATE "%Y-%m-%d" UTC)

install(TARGETS panelworks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds this folder beside itself: <prefix>/bin/../share/panelworks.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/panelworks)
install(FILES packaging/${PW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The releases of the metadata are the versions of the changelog, newest first; the newest is
# the project's own version.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md PW_CHANGELOG_HEADINGS REGEX "^## ")
set(PW_RELEASES "")
foreach(heading ${PW_CHANGELOG_HEADINGS})
  if(NOT heading MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9-]+)\\)")
    message(FATAL_ERROR "CHANGELOG.md: the heading \"${heading}\" is not \"## VERSION (YYYY-MM-DD)\"")
  endif()
  if(NOT PW_RELEASES AND NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "CHANGELOG.md: its newest version is ${CMAKE_MATCH_1}, the project's is ${PROJECT_VERSION}")
  endif()
  string(APPEND PW_RELEASES "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>\n")
endforeach()
configure_file(packaging/${PW_APP_ID}.metainfo.xml.in ${PW_GENERATED}/${PW_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PW_GENERATED}/${PW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icons are drawn by the program from the game's own art, at the sizes launchers look for.
set(PW_ICON_SIZES 16 24 32 48 64 128 256 512)
set(PW_ICONS "")
foreach(size ${PW_ICON_SIZES})
  set(icon ${PW_GENERATED}/icons/${size}x${size}/${PW_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PW_GENERATED}/icons/${size}x${size}
    COMMAND panelworks art art/icon.json --content ${CMAKE_SOURCE_DIR}/packaging --size ${size} --out ${icon}
    DEPENDS panelworks ${CMAKE_SOURCE_DIR}/packaging/art/icon.json
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND PW_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page is written from the usage that --help prints, so the two never differ.
set(PW_MANPAGE ${PW_GENERATED}/panelworks.6)
add_custom_command(OUTPUT ${PW_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:panelworks> -DOUT=${PW_MANPAGE} -DVERSION=${PROJECT_VERSION}
    -DDATE=${PW_RELEASE_DATE} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS panelworks ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page" VERBATIM)
add_custom_target(pw_install_files ALL DEPENDS ${PW_ICONS} ${PW_MANPAGE})
install(FILES ${PW_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME panelworks)
set(CPACK_PACKAGE_VENDOR "Panelworks")
set(CPACK_PACKAGE_CONTACT "Panelworks <games@panelworks.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "comic strip narrative game")
set(CPACK_PACKAGE_DESCRIPTION "Panelworks tells its story as a strip of comic panels the player steps through: bubbles type their text with voice sounds, props are dragged, shaken and thrown, and many scenes hold a mini-game.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/packaging/copyright)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links are found by dpkg-shlibdeps; the font and Mesa's drivers are
# opened at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://panelworks.com/")
include(CPack)

# The package is built, installed into a root of its own, played and removed by a test.
if(PW_BUILD_TESTS)
  add_test(NAME Install.DebianPackage COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package-test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.DebianPackage PROPERTIES TIMEOUT 300)
endif()
