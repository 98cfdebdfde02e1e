# What `cmake --install` puts in place and `cpack -G DEB` packs: the reader, qbtool,
# the desktop entry, the book MIME types, the icon and the manual pages.
include(GNUInstallDirs)

set(QB_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS qbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QB_PACKAGING}/qbtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(QB_WITH_QT)
  install(TARGETS qbreader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${QB_PACKAGING}/qbreader.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${QB_PACKAGING}/qbreader.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${QB_PACKAGING}/karu-ebook-reader.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

  set(QB_ICON_SIZES 16 22 24 32 48 64 128 256)
  set(QB_ICON_FOLDER ${CMAKE_BINARY_DIR}/icons)
  add_executable(render_icon ${QB_PACKAGING}/render_icon.cpp)
  target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
  add_custom_command(
    OUTPUT ${QB_ICON_FOLDER}/48x48/qbreader.png
    COMMAND render_icon ${QB_PACKAGING}/icons/qbreader.svg ${QB_ICON_FOLDER} ${QB_ICON_SIZES}
    DEPENDS render_icon ${QB_PACKAGING}/icons/qbreader.svg
    COMMENT "Drawing the icon at its fixed sizes")
  add_custom_target(qb_icons ALL DEPENDS ${QB_ICON_FOLDER}/48x48/qbreader.png)
  foreach(size IN LISTS QB_ICON_SIZES)
    install(FILES ${QB_ICON_FOLDER}/${size}x${size}/qbreader.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${QB_PACKAGING}/icons/qbreader.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The Debian package. The desktop's caches (MIME types, applications, icons) are
# refreshed by the triggers of the packages that own them, so it needs no scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karu-ebook-reader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Karu Software")
set(CPACK_PACKAGE_CONTACT "Karu eBook Reader developers <reader@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for books published with Quillbox")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows Quillbox books (.qbp publications and .qbx notebooks) with their navigator, links, history, bookmarks, search and printing; qbtool inspects and exports them from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found among the linked libraries: the window system and
# picture format plug-ins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")
include(CPack)
