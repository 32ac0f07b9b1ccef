# Program code spells out every text conversion; tests may use plain literals.
function(qub_strict target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                               QT_NO_URL_CAST_FROM_STRING)
endfunction()

# qub_library(name SOURCES... [LINK libs...]): a static library of one subsystem folder.
function(qub_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  qub_strict(${name})
endfunction()

# qub_test(name SOURCES... LINK libs... [GUI] [XVFB] [LABELS l...] [TIMEOUT s])
# A GoogleTest executable run by CTest. GUI tests run on Qt's offscreen platform;
# XVFB tests use the real X server that the test run started (DISPLAY is inherited).
function(qub_test name)
  cmake_parse_arguments(ARG "GUI;XVFB" "TIMEOUT" "SOURCES;LINK;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock qub_testmain)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The program reports its threads' stacks shortly before CTest's timeout would kill it.
  set(env "QUB_DIST_DIR=${QUB_DIST_DIR}" "QUB_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
          "QUB_TEST_TIMEOUT=${ARG_TIMEOUT}")
  if(ARG_XVFB)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT}
                                          LABELS "${ARG_LABELS}")
endfunction()
