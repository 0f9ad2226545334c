# The soundtrack: every song source in assets/music written into an .xm module by musicgen.
# GRIMHOLLOW_MUSIC_FILES lists the modules in name order.
include_guard(GLOBAL)

file(GLOB GRIMHOLLOW_MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.txt)
list(SORT GRIMHOLLOW_MUSIC_SOURCES)
set(GRIMHOLLOW_MUSIC_DIR ${CMAKE_BINARY_DIR}/music)
file(MAKE_DIRECTORY ${GRIMHOLLOW_MUSIC_DIR})

set(GRIMHOLLOW_MUSIC_FILES)
foreach(source IN LISTS GRIMHOLLOW_MUSIC_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(module ${GRIMHOLLOW_MUSIC_DIR}/${name}.xm)
  add_custom_command(
    OUTPUT ${module}
    COMMAND musicgen ${source} ${module}
    DEPENDS musicgen ${source}
    COMMENT "Writing the track ${name}.xm"
    VERBATIM)
  list(APPEND GRIMHOLLOW_MUSIC_FILES ${module})
endforeach()

add_custom_target(grimhollow_music ALL DEPENDS ${GRIMHOLLOW_MUSIC_FILES})
