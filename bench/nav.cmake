dungeon_bench(bench_nav SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nav_bench.cpp DEPS platform_nav)
