dungeon_bench(bench_transform SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TransformBench.cpp
  DEPS platform_core)
