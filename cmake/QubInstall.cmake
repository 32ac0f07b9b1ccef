# Installation (cmake --install) and the Debian package (cpack -G DEB).
# The program folder goes whole to LIBDIR/qubmp, since the player finds its skins, manual and
# updater beside its executable; BINDIR gets links to the programs. The desktop files name the
# application by its id, QUB_APP_ID. An installed copy carries the file "installed", which makes
# the player keep its own files in the user's folders even when the folder could be written.
include(GNUInstallDirs)

set(QUB_APP_ID io.github.qubmp.QUBmp)
set(QUB_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/qubmp)
set(QUB_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS QUBmp update qubtool RUNTIME DESTINATION ${QUB_PROGRAM_DIR})
install(FILES ${QUB_DIST_DIR}/update.ini ${QUB_DIST_DIR}/説明書.htm
        ${QUB_PACKAGING_DIR}/installed DESTINATION ${QUB_PROGRAM_DIR})
install(DIRECTORY ${QUB_DIST_DIR}/skin ${QUB_DIST_DIR}/manual DESTINATION ${QUB_PROGRAM_DIR})

# Links in BINDIR, relative so the tree works under any prefix and when unpacked elsewhere.
file(RELATIVE_PATH QUB_BIN_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${QUB_PROGRAM_DIR})
set(QUB_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${QUB_LINK_DIR})
file(CREATE_LINK ${QUB_BIN_TO_PROGRAM}/QUBmp ${QUB_LINK_DIR}/qubmp SYMBOLIC)
file(CREATE_LINK ${QUB_BIN_TO_PROGRAM}/qubtool ${QUB_LINK_DIR}/qubtool SYMBOLIC)
install(FILES ${QUB_LINK_DIR}/qubmp ${QUB_LINK_DIR}/qubtool DESTINATION ${CMAKE_INSTALL_BINDIR})

# Desktop entry, MIME definitions of skins and skin packages, AppStream metainfo.
install(FILES ${QUB_PACKAGING_DIR}/${QUB_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUB_PACKAGING_DIR}/${QUB_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${QUB_APP_ID}.xml)
install(FILES ${QUB_PACKAGING_DIR}/${QUB_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons at the standard sizes, drawn from the default skin's icon, and the SVG itself.
set(QUB_ICON_SOURCE ${PROJECT_SOURCE_DIR}/assets/default/icon.svg)
set(QUB_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(QUB_ICONS)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${QUB_ICON_DIR}/${size}/${QUB_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUB_ICON_DIR}/${size}
    COMMAND ${QUB_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QUB_ICON_SOURCE}
    DEPENDS ${QUB_ICON_SOURCE}
    COMMENT "Drawing the ${size}px icon"
    VERBATIM)
  list(APPEND QUB_ICONS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${QUB_ICONS})
install(FILES ${QUB_ICON_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUB_APP_ID}.svg)

# The Debian package: shared libraries found by dpkg-shlibdeps, and what the player loads at
# run time besides them: decoders, the MIDI soundfont, the sound output, fonts, Qt's platform
# plugins and Japanese texts.
set(CPACK_PACKAGE_NAME qubmp)
set(CPACK_PACKAGE_VERSION 2.00)
set(CPACK_PACKAGE_CONTACT "QUBmp developers <qubmp@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinnable media player with a mascot character")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, \
gstreamer1.0-plugins-ugly, gstreamer1.0-libav, gstreamer1.0-pulseaudio | gstreamer1.0-alsa, \
timgm6mb-soundfont | fluid-soundfont-gm, fonts-ipafont-gothic, fonts-ipafont-mincho, \
qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
include(CPack)
