dungeon_bench(bench_routines SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/routine_bench.cpp DEPS platform_core)
