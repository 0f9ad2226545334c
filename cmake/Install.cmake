# Installing the game into the usual prefix layout, and the .deb made from it by CPack:
#   bin/Grimhollow, share/games/grimhollow/Grimhollow.scd, share/applications/,
#   share/icons/hicolor/NxN/apps/, share/metainfo/, share/man/man6/, and share/mime/packages/ for
#   the .grimlevel files of shared levels.
include(GNUInstallDirs)

set(GRIMHOLLOW_APP_ID org.grimhollow.Grimhollow)
set(GRIMHOLLOW_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/grimhollow)
set(GRIMHOLLOW_ICON_SIZES 16 32 48 64 128 256)
set(GRIMHOLLOW_DIST ${CMAKE_SOURCE_DIR}/dist)
set(GRIMHOLLOW_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

# The installed game looks for its pack relative to its own folder, so the installed tree
# can be moved (the .deb installs it under /usr).
file(RELATIVE_PATH GRIMHOLLOW_INSTALLED_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${GRIMHOLLOW_DATA_DIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/PackSearch.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             GRIMHOLLOW_INSTALLED_DATA="${GRIMHOLLOW_INSTALLED_DATA}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/CommandLine.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             GRIMHOLLOW_VERSION="${PROJECT_VERSION}")

# The icon: the hero's radio portrait, drawn by the sprite builder at every size.
set(GRIMHOLLOW_ICON_FILES "")
foreach(size ${GRIMHOLLOW_ICON_SIZES})
  list(APPEND GRIMHOLLOW_ICON_FILES ${GRIMHOLLOW_DIST_OUT}/grimhollow-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${GRIMHOLLOW_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIMHOLLOW_DIST_OUT}
  COMMAND assetgen icon ${GRIMHOLLOW_ASSETS}/sprites ${GRIMHOLLOW_FONT} Bunch ${GRIMHOLLOW_DIST_OUT}
          ${GRIMHOLLOW_ICON_SIZES}
  DEPENDS assetgen ${GRIMHOLLOW_SPRITE_SOURCES} ${GRIMHOLLOW_FONT}
  COMMENT "Drawing the application icon"
  VERBATIM)

configure_file(${GRIMHOLLOW_DIST}/Grimhollow.6 ${GRIMHOLLOW_DIST_OUT}/Grimhollow.6 @ONLY)
configure_file(${GRIMHOLLOW_DIST}/${GRIMHOLLOW_APP_ID}.metainfo.xml
               ${GRIMHOLLOW_DIST_OUT}/${GRIMHOLLOW_APP_ID}.metainfo.xml @ONLY)
configure_file(${GRIMHOLLOW_DIST}/changelog ${GRIMHOLLOW_DIST_OUT}/changelog @ONLY)
# Debian wants man pages and changelogs compressed, without a time stamp in them.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
foreach(file Grimhollow.6 changelog)
  add_custom_command(
    OUTPUT ${GRIMHOLLOW_DIST_OUT}/${file}.gz
    COMMAND ${GZIP_EXECUTABLE} -9nkf ${GRIMHOLLOW_DIST_OUT}/${file}
    DEPENDS ${GRIMHOLLOW_DIST_OUT}/${file}
    VERBATIM)
endforeach()
add_custom_target(grimhollow_dist ALL DEPENDS ${GRIMHOLLOW_ICON_FILES}
                  ${GRIMHOLLOW_DIST_OUT}/Grimhollow.6.gz ${GRIMHOLLOW_DIST_OUT}/changelog.gz)

# A prefix that cannot be written to fails here with a plain message, before any file is
# copied, rather than halfway through.
install(CODE "
  set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(probe \"\${prefix}/.grimhollow-install-probe\")
  execute_process(COMMAND \"\${CMAKE_COMMAND}\" -E make_directory \"\${prefix}\" RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    execute_process(COMMAND \"\${CMAKE_COMMAND}\" -E touch \"\${probe}\" RESULT_VARIABLE failed ERROR_QUIET)
  endif()
  file(REMOVE \"\${probe}\")
  if(failed)
    message(FATAL_ERROR \"Cannot install Grimhollow into \${prefix}: the folder cannot be written to. \"
                        \"Choose another prefix (cmake --install build --prefix ~/.local) or install with sudo.\")
  endif()")

install(TARGETS Grimhollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${GRIMHOLLOW_PACK} DESTINATION ${GRIMHOLLOW_DATA_DIR})
install(FILES ${GRIMHOLLOW_DIST}/${GRIMHOLLOW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GRIMHOLLOW_DIST}/grimhollow.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${GRIMHOLLOW_DIST_OUT}/${GRIMHOLLOW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GRIMHOLLOW_DIST_OUT}/Grimhollow.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${GRIMHOLLOW_ICON_SIZES})
  install(FILES ${GRIMHOLLOW_DIST_OUT}/grimhollow-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME grimhollow.png)
endforeach()
install(FILES ${GRIMHOLLOW_DIST}/copyright ${GRIMHOLLOW_DIST_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/grimhollow)
install(FILES ${GRIMHOLLOW_DIST}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME grimhollow)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grimhollow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Grimhollow developers <dev@grimhollow.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling shotgun platformer in a haunted hollow")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A single-player 2D action platformer. The hero walks, jumps and drops
through one-way platforms, aims with the mouse and fires five-pellet shots
from an eight-shell magazine at spiders, skeletons and ghosts. Collect
every heart of a level to open its exit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
