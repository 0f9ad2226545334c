# The real executable under an X server (Xvfb), driven by xdotool.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME e2e.window
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_e2e.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.window PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
# The same on an X server of its own under a window manager, with frames and placement.
add_test(NAME e2e.window_openbox
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_e2e.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts
          --openbox)
set_tests_properties(e2e.window_openbox PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
add_test(NAME e2e.game_flow
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/game_flow.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.game_flow PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
add_test(NAME e2e.demo
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/demo_e2e.py $<TARGET_FILE:Grimhollow>
          $<TARGET_FILE:grimhollow-sim> $<TARGET_FILE_DIR:Grimhollow>/Grimhollow.scd ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.demo PROPERTIES LABELS e2e TIMEOUT 400 RESOURCE_LOCK x-display)
foreach(name command_line install display)
  add_test(NAME e2e.${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${name}_e2e.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts)
  set_tests_properties(e2e.${name} PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
endforeach()
add_test(NAME e2e.settings
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/settings_e2e.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.settings PROPERTIES LABELS e2e TIMEOUT 600 RESOURCE_LOCK x-display)
add_test(NAME e2e.options
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/options_e2e.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.options PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display
  ENVIRONMENT GRIMHOLLOW_SIM=$<TARGET_FILE:grimhollow-sim>)
# Without a display the game says so and ends; it needs no X server of its own.
add_test(NAME e2e.no_display
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/no_display.py $<TARGET_FILE:Grimhollow>)
set_tests_properties(e2e.no_display PROPERTIES LABELS e2e TIMEOUT 120)
add_test(NAME e2e.editor
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/editor_e2e.py $<TARGET_FILE:Grimhollow>
          $<TARGET_FILE:grimhollow-sim> ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.editor PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
# Presses shorter than a tick under a window manager, and progress kept through a SIGKILL.
add_test(NAME e2e.quick_input
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/quick_input_e2e.py $<TARGET_FILE:Grimhollow>
          $<TARGET_FILE:grimhollow-sim> $<TARGET_FILE_DIR:Grimhollow>/Grimhollow.scd ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.quick_input PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
# The menu's theme in the game's own output (SDL's disk audio driver), and silence at Music=0.
add_test(NAME e2e.music
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/music_e2e.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.music PROPERTIES LABELS e2e TIMEOUT 120 RESOURCE_LOCK x-display)
# The editor's tools (a pool, copy and paste, save, play test) under a window manager.
add_test(NAME e2e.editor_tools
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/editor_tools_e2e.py $<TARGET_FILE:Grimhollow>
          ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.editor_tools PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
# A shared level exported in the editor, imported by another player and played from the Levels screen.
add_test(NAME e2e.shared
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/shared_e2e.py $<TARGET_FILE:Grimhollow> ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(e2e.shared PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display)
