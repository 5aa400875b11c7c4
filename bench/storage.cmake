dungeon_bench(bench_storage SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StorageBench.cpp DEPS platform_storage)
