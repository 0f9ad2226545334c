# The resource pack Grimhollow.scd beside the executable, built from assets/.
# Directory order: the atlas, the sounds (their order gives the sound ids), the music,
# sequences, decors, texts, levels. Each step reruns only when its own sources change.
set(GRIMHOLLOW_ASSETS ${CMAKE_SOURCE_DIR}/assets)
set(GRIMHOLLOW_PACK_DIR ${CMAKE_BINARY_DIR}/pack)
set(GRIMHOLLOW_PACK ${CMAKE_BINARY_DIR}/Grimhollow.scd)
set(GRIMHOLLOW_FONT ${GRIMHOLLOW_ASSETS}/font/TerminusBold1251.txt)

file(GLOB GRIMHOLLOW_SPRITE_SOURCES CONFIGURE_DEPENDS ${GRIMHOLLOW_ASSETS}/sprites/*.spr)
list(SORT GRIMHOLLOW_SPRITE_SOURCES)

add_custom_command(
  OUTPUT ${GRIMHOLLOW_PACK_DIR}/MegaTex.png ${GRIMHOLLOW_PACK_DIR}/MegaTex.atl
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIMHOLLOW_PACK_DIR}
  COMMAND assetgen atlas ${GRIMHOLLOW_ASSETS}/sprites ${GRIMHOLLOW_FONT}
          ${GRIMHOLLOW_PACK_DIR}/MegaTex.png ${GRIMHOLLOW_PACK_DIR}/MegaTex.atl
  DEPENDS assetgen ${GRIMHOLLOW_SPRITE_SOURCES} ${GRIMHOLLOW_FONT}
  COMMENT "Building the sprite atlas"
  VERBATIM)

# Sounds.cmake adds the commands that synthesize the WAV files and lists them, in sound-id
# order, in GRIMHOLLOW_SOUND_FILES.
set(GRIMHOLLOW_SOUND_FILES "")
include(${CMAKE_CURRENT_LIST_DIR}/Sounds.cmake OPTIONAL)

# Music.cmake writes the tracks and lists them in GRIMHOLLOW_MUSIC_FILES.
set(GRIMHOLLOW_MUSIC_FILES "")
include(${CMAKE_CURRENT_LIST_DIR}/Music.cmake OPTIONAL)

set(GRIMHOLLOW_TEXT_SOURCES "")
foreach(pattern seq/*.seq dec/*.dec text/*.txt levels/Level*)
  file(GLOB found CONFIGURE_DEPENDS ${GRIMHOLLOW_ASSETS}/${pattern})
  list(SORT found)
  list(APPEND GRIMHOLLOW_TEXT_SOURCES ${found})
endforeach()

set(GRIMHOLLOW_PACK_FILES
  ${GRIMHOLLOW_PACK_DIR}/MegaTex.png ${GRIMHOLLOW_PACK_DIR}/MegaTex.atl
  ${GRIMHOLLOW_SOUND_FILES}
  ${GRIMHOLLOW_MUSIC_FILES}
  ${GRIMHOLLOW_TEXT_SOURCES})

add_custom_command(
  OUTPUT ${GRIMHOLLOW_PACK}
  COMMAND assetgen pack ${GRIMHOLLOW_PACK} ${GRIMHOLLOW_PACK_FILES}
  DEPENDS assetgen ${GRIMHOLLOW_PACK_FILES}
  COMMENT "Packing Grimhollow.scd"
  VERBATIM)

add_custom_target(grimhollow_pack ALL DEPENDS ${GRIMHOLLOW_PACK})

# The pack's inputs in order, one a line: the reproducibility test packs them again.
list(JOIN GRIMHOLLOW_PACK_FILES "\n" GRIMHOLLOW_PACK_LIST)
file(GENERATE OUTPUT ${GRIMHOLLOW_PACK_DIR}/PackFiles.txt CONTENT "${GRIMHOLLOW_PACK_LIST}\n")

# The contact sheet of the atlas, on request: cmake --build <dir> --target contact_sheet
add_custom_target(contact_sheet
  COMMAND assetgen sheet ${GRIMHOLLOW_PACK_DIR}/MegaTex.png ${GRIMHOLLOW_PACK_DIR}/MegaTex.atl
          ${CMAKE_BINARY_DIR}/ContactSheet.png
  DEPENDS ${GRIMHOLLOW_PACK_DIR}/MegaTex.png ${GRIMHOLLOW_PACK_DIR}/MegaTex.atl
  VERBATIM)
