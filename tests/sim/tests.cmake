# Runner layer: grimhollow-sim on a fixture pack and on the real pack (level replays);
# levelshot, which draws whole levels, in the drawing layer.
# The level replays run on the real pack that cmake/Pack.cmake builds.
if(DEFINED GRIMHOLLOW_PACK)
  set(SIM_PACK_FILE ${GRIMHOLLOW_PACK})
else()
  set(SIM_PACK_FILE ${CMAKE_BINARY_DIR}/Grimhollow.scd)
endif()

file(GLOB SIM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(SIM_TEST_SOURCES AND TARGET grimhollow-sim AND TARGET levelshot)
  add_executable(tests_sim ${SIM_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/../support/TestSupport.cpp)
  target_include_directories(tests_sim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(tests_sim PRIVATE grimhollow_core GTest::gtest GTest::gtest_main)
  target_compile_definitions(tests_sim PRIVATE
    GRIMHOLLOW_BINARY_DIR="${CMAKE_BINARY_DIR}"
    GRIMHOLLOW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GRIMHOLLOW_SIM_PATH="$<TARGET_FILE:grimhollow-sim>"
    GRIMHOLLOW_PACK_PATH="${SIM_PACK_FILE}"
    GRIMHOLLOW_LEVELSHOT_PATH="$<TARGET_FILE:levelshot>"
    GRIMHOLLOW_GAME_PATH="$<TARGET_FILE:Grimhollow>")
  add_dependencies(tests_sim grimhollow-sim levelshot Grimhollow)
  if(TARGET grimhollow_pack)
    add_dependencies(tests_sim grimhollow_pack)
  endif()
  gtest_discover_tests(tests_sim
    TEST_FILTER "-Drawing*"
    PROPERTIES LABELS runner
    DISCOVERY_TIMEOUT 60)
  # levelshot draws with the game's renderer: it needs a display (xvfb-run).
  gtest_discover_tests(tests_sim
    TEST_FILTER "Drawing*"
    TEST_SUFFIX ".drawing"
    PROPERTIES LABELS drawing
    DISCOVERY_TIMEOUT 60)
endif()

# Plays every level again with tools/replaygen and rewrites the replays; run it after a change
# to a level, the menu, the intro or the game's rules:  cmake --build <dir> --target replays
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND TARGET grimhollow-sim)
  add_custom_target(replays
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/replaygen/replaygen.py
            --sim $<TARGET_FILE:grimhollow-sim> --pack ${SIM_PACK_FILE}
            --out ${CMAKE_CURRENT_LIST_DIR}/replays --game --readme ${CMAKE_SOURCE_DIR}/README.md
    DEPENDS grimhollow-sim
    USES_TERMINAL
    VERBATIM)
  if(TARGET grimhollow_pack)
    add_dependencies(replays grimhollow_pack)
  endif()
endif()
