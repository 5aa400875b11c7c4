dungeon_bench(bench_social SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SocialBench.cpp DEPS platform_social)
