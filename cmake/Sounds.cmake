# The game's sounds, rendered from the recipes in assets/sounds by our synthesizer.
# GRIMHOLLOW_SOUND_FILES lists the WAV files in the order the pack stores them, which is
# also the order of the sound table's ids.
include_guard(GLOBAL)

set(GRIMHOLLOW_SOUND_NAMES
  Shot Dryfire Reload Jump Land Step HeartGet SpiderAttack BoneThrow EnemyDeath
  PlayerDeath MenuDoors DoorOpen Impact Radio1 Radio2 Title "Truck(Loop)")

set(GRIMHOLLOW_SOUND_DIR ${CMAKE_BINARY_DIR}/sounds)
file(MAKE_DIRECTORY ${GRIMHOLLOW_SOUND_DIR})

set(GRIMHOLLOW_SOUND_FILES)
foreach(name IN LISTS GRIMHOLLOW_SOUND_NAMES)
  set(recipe ${CMAKE_SOURCE_DIR}/assets/sounds/${name}.txt)
  set(wav ${GRIMHOLLOW_SOUND_DIR}/${name}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND sfxgen ${recipe} ${wav}
    DEPENDS sfxgen ${recipe}
    COMMENT "Synthesizing ${name}.wav"
    VERBATIM)
  list(APPEND GRIMHOLLOW_SOUND_FILES ${wav})
endforeach()

add_custom_target(grimhollow_sounds ALL DEPENDS ${GRIMHOLLOW_SOUND_FILES})
