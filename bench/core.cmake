dungeon_bench(bench_core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/world_bench.cpp DEPS platform_core)
