# The tools' tests also exercise the synthesizer and the pack checker directly, and read
# the sounds rendered into the build tree.
if(TARGET tests_tools)
  target_sources(tests_tools PRIVATE
    ${CMAKE_SOURCE_DIR}/tools/sfxgen/Synth.cpp
    ${CMAKE_SOURCE_DIR}/tools/musicgen/Song.cpp
    ${CMAKE_SOURCE_DIR}/tools/scdlint/Lint.cpp)
  target_compile_definitions(tests_tools PRIVATE GRIMHOLLOW_SCDLINT_PATH="$<TARGET_FILE:scdlint>")
  add_dependencies(tests_tools scdlint)
  # The tools' tests run the tools themselves.
  foreach(tool scdpack assetgen)
    if(TARGET ${tool})
      add_dependencies(tests_tools ${tool})
    endif()
  endforeach()
  if(TARGET grimhollow_sounds)
    add_dependencies(tests_tools grimhollow_sounds)
  endif()
  if(TARGET grimhollow_music)
    add_dependencies(tests_tools grimhollow_music)
  endif()
endif()

# Runner layer: the real pack, as built, has nothing for scdlint to report.
add_test(NAME scdlint.real_pack COMMAND scdlint ${CMAKE_BINARY_DIR}/Grimhollow.scd)
set_tests_properties(scdlint.real_pack PROPERTIES LABELS runner)

# The built-pack tests read the pack and rerun assetgen on the same sources.
if(TARGET tests_tools AND TARGET grimhollow_pack)
  add_dependencies(tests_tools grimhollow_pack assetgen fontconv)
endif()
