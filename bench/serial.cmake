dungeon_bench(bench_serial
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SerialBench.cpp
  DEPS platform_serial)
target_compile_definitions(bench_serial PRIVATE NRBF_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
