# dungeon_library(NAME SOURCES ... DEPS ...): one static library per engine piece or game subsystem.
# Headers are included from the repository root ("platform/core/GameObject.h").
function(dungeon_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# dungeon_test(NAME SOURCES ... DEPS ...): one GoogleTest program per suite folder.
# Tests run headless: no display, no sound device.
function(dungeon_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestEnvironment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform_core GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    DUNGEON_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    DUNGEON_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
