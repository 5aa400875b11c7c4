dungeon_bench(bench_messages SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/message_bench.cpp DEPS platform_core)
