# The browser build (build-web/, made by ./web.sh or ./test.sh) in headless Chromium.
foreach(name browser bad_input editor touch quick_click shared)
  add_test(NAME web.${name}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_node_test.sh ${name}_test.js ${CMAKE_SOURCE_DIR}/build-web
            ${CMAKE_BINARY_DIR}/artefacts)
  set_tests_properties(web.${name} PROPERTIES LABELS web TIMEOUT 300)
endforeach()
