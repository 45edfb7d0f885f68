# Installs the game in the usual layout and describes its Debian package:
#   bin/wumpets                                    the game
#   share/wumpets/Resources/                       pictures, sounds and levels (the game looks here
#                                                  from bin/, see ResourceFiles::ChooseRoot)
#   share/applications/<id>.desktop                the menu entry
#   share/metainfo/<id>.metainfo.xml               the software-centre description
#   share/icons/hicolor/512x512/apps/<id>.png      the icon
include(GNUInstallDirs)

set(WUMPETS_APP_ID net.wumpets.Wumpets)
set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS wumpets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/Resources DESTINATION ${CMAKE_INSTALL_DATADIR}/wumpets
  COMPONENT game)
install(FILES ${packaging_dir}/${WUMPETS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
configure_file(${packaging_dir}/${WUMPETS_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/${WUMPETS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${WUMPETS_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
# The happy Wumpet of the dialogues, drawn at 512 x 512 by the asset build.
install(FILES ${CMAKE_BINARY_DIR}/assets/Resources/UI/Dialogue/WumpetHappy.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps RENAME ${WUMPETS_APP_ID}.png COMPONENT game)

set(CPACK_PACKAGE_NAME wumpets)
set(CPACK_PACKAGE_VENDOR "The Wumpets developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programming puzzle game for children")
set(CPACK_PACKAGE_DESCRIPTION "Draw a path of steps for each Wumpet, press Play and watch them bring\nevery lost soul home: 36 puzzle levels that teach planning and programming.")
set(CPACK_PACKAGE_CONTACT "The Wumpets developers <wumpets@localhost>")
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from dpkg-shlibdeps; the font and the opener are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL and libepoxy open the GL libraries at run time, so the library scan cannot see them; the voices the
# speech library reads are data files, not linked either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, libgl1, libegl1, libgl1-mesa-dri, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
