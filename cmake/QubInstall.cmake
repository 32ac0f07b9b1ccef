# Installation (cmake --install) and the Debian package (cpack -G DEB).
# The program folder goes whole to LIBDIR/qubmp, since the player finds its skins, manual and
# updater beside its executable; BINDIR gets links to the programs. The desktop files name the
# application by its id, QUB_APP_ID. An installed copy carries the file "installed", which makes
# the player keep its own files in the user's folders even when the folder could be written.
include(GNUInstallDirs)

set(QUB_APP_ID io.github.qubmp.qubmp)
set(QUB_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/qubmp)
set(QUB_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS QUBmp update qubtool RUNTIME DESTINATION ${QUB_PROGRAM_DIR})
install(FILES ${QUB_DIST_DIR}/update.ini ${QUB_DIST_DIR}/説明書.htm
        ${QUB_PACKAGING_DIR}/installed DESTINATION ${QUB_PROGRAM_DIR})
# The sample skin's font and its licence are Debian's fonts-dseg (a dependency of the package):
# an installed copy links to them instead of carrying copies.
install(DIRECTORY ${QUB_DIST_DIR}/skin ${QUB_DIST_DIR}/manual DESTINATION ${QUB_PROGRAM_DIR}
        PATTERN DSEG7Classic-Bold.ttf EXCLUDE PATTERN DSEG7Classic-LICENSE.txt EXCLUDE)

# Links in BINDIR, relative so the tree works under any prefix and when unpacked elsewhere.
file(RELATIVE_PATH QUB_BIN_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${QUB_PROGRAM_DIR})
set(QUB_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${QUB_LINK_DIR})
file(CREATE_LINK ${QUB_BIN_TO_PROGRAM}/QUBmp ${QUB_LINK_DIR}/qubmp SYMBOLIC)
file(CREATE_LINK ${QUB_BIN_TO_PROGRAM}/qubtool ${QUB_LINK_DIR}/qubtool SYMBOLIC)
install(FILES ${QUB_LINK_DIR}/qubmp ${QUB_LINK_DIR}/qubtool DESTINATION ${CMAKE_INSTALL_BINDIR})
set(QUB_SAMPLE_SKIN_DIR ${QUB_PROGRAM_DIR}/skin/sample)
file(RELATIVE_PATH QUB_SAMPLE_TO_ROOT /${QUB_SAMPLE_SKIN_DIR} /)
file(MAKE_DIRECTORY ${QUB_LINK_DIR}/sample)
file(CREATE_LINK ${QUB_SAMPLE_TO_ROOT}${CMAKE_INSTALL_DATADIR}/fonts/truetype/dseg/DSEG7Classic-Bold.ttf
     ${QUB_LINK_DIR}/sample/DSEG7Classic-Bold.ttf SYMBOLIC)
file(CREATE_LINK ${QUB_SAMPLE_TO_ROOT}${CMAKE_INSTALL_DATADIR}/doc/fonts-dseg/copyright
     ${QUB_LINK_DIR}/sample/DSEG7Classic-LICENSE.txt SYMBOLIC)
install(FILES ${QUB_LINK_DIR}/sample/DSEG7Classic-Bold.ttf
        ${QUB_LINK_DIR}/sample/DSEG7Classic-LICENSE.txt DESTINATION ${QUB_SAMPLE_SKIN_DIR})

# Manual pages, the changelog and the copyright file, compressed as Debian asks (gzip -9n: no
# name or time stamp inside, so the same files give the same package).
set(QUB_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)
set(QUB_COMPRESSED_DOCS)
foreach(source man/qubmp.1 man/qubtool.1 changelog)
  get_filename_component(name ${source} NAME)
  set(gz ${QUB_DOC_BUILD_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUB_PACKAGING_DIR}/${source} ${QUB_DOC_BUILD_DIR}/${name}
    COMMAND gzip -9nf ${QUB_DOC_BUILD_DIR}/${name}
    DEPENDS ${QUB_PACKAGING_DIR}/${source}
    VERBATIM)
  list(APPEND QUB_COMPRESSED_DOCS ${gz})
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${QUB_COMPRESSED_DOCS})
install(FILES ${QUB_DOC_BUILD_DIR}/qubmp.1.gz ${QUB_DOC_BUILD_DIR}/qubtool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUB_DOC_BUILD_DIR}/changelog.gz ${QUB_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qubmp)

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
# The program folder carries the largest as QUBmp.png: the icon of the entries the player writes
# (file associations, the desktop launcher), which must show wherever the folder is.
set(QUB_PROGRAM_ICON ${QUB_DIST_DIR}/QUBmp.png)
add_custom_command(
  OUTPUT ${QUB_PROGRAM_ICON}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUB_ICON_DIR}/256/${QUB_APP_ID}.png ${QUB_PROGRAM_ICON}
  DEPENDS ${QUB_ICON_DIR}/256/${QUB_APP_ID}.png
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${QUB_ICONS} ${QUB_PROGRAM_ICON})
install(FILES ${QUB_PROGRAM_ICON} DESTINATION ${QUB_PROGRAM_DIR})
install(FILES ${QUB_ICON_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUB_APP_ID}.svg)

# The Debian package: shared libraries found by dpkg-shlibdeps, and what the player loads at
# run time besides them: decoders, the MIDI soundfont, the sound output, fonts, Qt's platform
# plugins and Japanese texts.
set(CPACK_PACKAGE_NAME qubmp)
set(CPACK_PACKAGE_VERSION 2.00)
set(CPACK_PACKAGE_CONTACT "QUBmp developers <qubmp@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinnable media player with a mascot character")
# The extended description, one line of the package's description per line here.
set(CPACK_PACKAGE_DESCRIPTION
    "QUBmp plays sound, MIDI and video files from a small borderless window in
which a mascot character reacts to what is playing; skins decide everything
visible. Its interface is in Japanese.

It plays WAVE, MIDI, MPEG, MP3, Ogg Vorbis, AVI, WMA/WMV, AU/AIFF/SND and
QuickTime files through GStreamer, keeps a playlist, shows tags and karaoke
lyrics, tells the time and installs skin packages for the user.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, \
gstreamer1.0-plugins-ugly, gstreamer1.0-libav, gstreamer1.0-pulseaudio | gstreamer1.0-alsa, \
timgm6mb-soundfont | fluid-soundfont-gm, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-dseg, \
qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
include(CPack)
