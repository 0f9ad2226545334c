# The browser build (build-web/, made by ./web.sh or ./test.sh) in headless Chromium.
add_test(NAME web.browser
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_browser_test.sh ${CMAKE_SOURCE_DIR}/build-web ${CMAKE_BINARY_DIR}/artefacts)
set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 300)
