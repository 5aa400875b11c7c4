dungeon_bench(bench_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RenderBench.cpp DEPS platform_render)
